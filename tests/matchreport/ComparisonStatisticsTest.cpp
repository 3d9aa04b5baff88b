#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "matchreport/ComparisonStatistics.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

TEST(EloCurve, MapsEloToScoreAndBackWithInfiniteEndsOutsideTheScores) {
  EXPECT_DOUBLE_EQ(scoreOfElo(0), 0.5);
  EXPECT_DOUBLE_EQ(scoreOfElo(400), 10.0 / 11);  // 1 / (1 + 1/10)
  EXPECT_DOUBLE_EQ(scoreOfElo(-400), 1.0 / 11);
  for (double elo : {-700.0, -5.0, 0.0, 5.0, 123.4})
    EXPECT_NEAR(eloOfScore(scoreOfElo(elo)), elo, 1e-9);
  EXPECT_EQ(eloOfScore(0), -kInf);
  EXPECT_EQ(eloOfScore(1), kInf);
  EXPECT_EQ(eloOfScore(1.5), kInf);
  // The mean of d per pair about the pooled level: two matches, each s(e_c + E/2) - s(e_c - E/2).
  EXPECT_NEAR(meanDifferenceOfElo(0.5, 5), 2 * (scoreOfElo(2.5) - scoreOfElo(-2.5)), 1e-15);
  EXPECT_NEAR(meanDifferenceOfElo(0.5, 5), 0.0143909085, 1e-10);
  // At the level of 10/11 (+400 Elo) B 800 Elo above A scores s(800) = 100/101 per match and A
  // s(0) = 1/2.
  EXPECT_NEAR(meanDifferenceOfElo(10.0 / 11, 800), 2 * (100.0 / 101 - 0.5), 1e-12);
  EXPECT_EQ(meanDifferenceOfElo(0.3, 0), 0);
  for (double centre : {0.001, 0.3, 0.5, 0.97})
    for (double elo : {-900.0, -42.0, 0.0, 5.0, 1500.0})
      EXPECT_NEAR(eloOfMeanDifference(centre, meanDifferenceOfElo(centre, elo)), elo,
                  1e-9 * (1 + std::fabs(elo)))
          << centre << " " << elo;
  EXPECT_EQ(eloOfMeanDifference(0.5, 2), kInf);
  EXPECT_EQ(eloOfMeanDifference(0.5, -2.5), -kInf);
}

TEST(Quantiles, StudentTendsToTheNormalAndMatchesTabulatedValues) {
  struct Case {
    double dDegrees, dQuantile;
  };
  // Two-sided 95% points of Student's t, as tabulated.
  for (Case c : {Case{1, 12.7062047}, Case{2, 4.3026527}, Case{5.854054, 2.4617756},
                 Case{10, 2.2281389}, Case{30, 2.0422725}, Case{1e9, 1.9599640}})
    EXPECT_NEAR(studentQuantile(0.975, c.dDegrees), c.dQuantile, 2e-6) << c.dDegrees;
  EXPECT_NEAR(studentQuantile(0.025, 10), -2.2281389, 2e-6);
  EXPECT_NEAR(normalCdf(1.959964), 0.975, 1e-7);
  EXPECT_NEAR(normalCdf(-kZ95OneSided), 0.05, 1e-12);
  EXPECT_NEAR(normalCdf(kZ80OneSided), 0.8, 1e-12);
}

TEST(NewcombeInterval, CombinesTheWilsonIntervalsWithThePairsCorrelation) {
  struct Case {
    PairedShareCounts counts;
    double dLow, dHigh;
  };
  const Case cases[] = {
      // 60/100 against 40/100 with a table of no correlation (phi 0): the interval of two
      // independent shares, Wilson [0.5020, 0.6906] and [0.3094, 0.4980]:
      // 0.2 - sqrt(0.0980^2 + 0.0980^2) = 0.0614, 0.2 + sqrt(0.0906^2 + 0.0906^2) = 0.3281.
      {{24, 36, 16, 24}, 0.0614107, 0.3281259},
      // 3/4 against 1/4, phi = (1*1 - 2*0) / sqrt(3*1*1*3) = 1/3: Wilson [0.3006, 0.9544] and
      // [0.0456, 0.6994]; 0.5 - sqrt(0.4494^2 - 2/3*0.4494*0.4494 + 0.4494^2) = -0.0189.
      {{1, 2, 0, 1}, -0.0188741, 0.7360355},
      // Both shares 0 of 6: the difference 0, Wilson [0, 0.3903] each, phi 0 (empty margins).
      {{0, 0, 0, 6}, -0.3903343, 0.3903343},
  };
  for (const Case& c : cases) {
    const IntervalEnds ends = newcombePairedInterval(c.counts, 1.959964);
    EXPECT_NEAR(ends.dLow, c.dLow, 1e-6);
    EXPECT_NEAR(ends.dHigh, c.dHigh, 1e-6);
  }
}

TEST(WelchInterval, UsesTheSatterthwaiteDegreesAndCollapsesWithoutVariance) {
  // Goal differences {1, -1, 0, 0} (mean 0, variance 2/3) and {2, 1, 2, 0} (mean 1.25,
  // variance 11/12): standard error sqrt(2/3/4 + 11/12/4) = 0.62915; degrees
  // 0.39583^2 / ((1/6)^2/3 + (11/48)^2/3) = 5.854; t = 2.46178; 1.25 -+ 1.54883.
  const WelchResult welch = welchInterval(4, 0, 2.0 / 3, 4, 1.25, 11.0 / 12, 0.95);
  EXPECT_DOUBLE_EQ(welch.dDifference, 1.25);
  EXPECT_NEAR(welch.dDegrees, 5.854054, 1e-6);
  EXPECT_NEAR(welch.interval.dLow, -0.2988332, 1e-6);
  EXPECT_NEAR(welch.interval.dHigh, 2.7988332, 1e-6);
  const WelchResult still = welchInterval(2, 1, 0, 2, 3, 0, 0.95);
  EXPECT_DOUBLE_EQ(still.interval.dLow, 2);
  EXPECT_DOUBLE_EQ(still.interval.dHigh, 2);
  EXPECT_EQ(still.dDegrees, 0);
}

TEST(PairMoments, SpreadOneImaginaryPairOverTheCellsSoThatNoVarianceIsZero) {
  PairCounts counts;
  counts.add(1, 2);    // d = +1
  counts.add(1, 1.5);  // d = +1/2
  const PairMoments m = pairMoments(counts, 1);
  // 1/9 of a pair on each of d's nine values, -2 to +2: total 3; the values are symmetric
  // about 0, so the sum stays 1.5: mean 0.5. Squares: (1 - 0.5)^2 + (0.5 - 0.5)^2 and
  // 1/9 * (sum of x^2 = 15, plus 9 * 0.5^2) = 1.9167; (0.25 + 1.9167) / 3 = 0.72222.
  EXPECT_NEAR(m.dMeanD, 0.5, 1e-15);
  EXPECT_NEAR(m.dVarianceD, 0.25 / 3 + 17.25 / 27, 1e-15);
  // 1/5 of a pair on each pair score 0 to 2: A (2 + 1) / 3 pairs = 1 a pair, 1/2 a match;
  // B (3.5 + 1) / 3 = 1.5 a pair, 3/4 a match; the level is their mean, 5/8.
  EXPECT_NEAR(m.dScoreA, 0.5, 1e-15);
  EXPECT_NEAR(m.dScoreB, 0.75, 1e-15);
  EXPECT_NEAR(m.dCentreScore, 0.625, 1e-15);
  PairCounts alike;
  for (int i = 0; i < 50; ++i) alike.add(1, 1);
  const PairMoments still = pairMoments(alike, 1);
  EXPECT_NEAR(still.dMeanD, 0, 1e-15);
  EXPECT_NEAR(still.dVarianceD, 15.0 / 9 / 51, 1e-15);  // the imaginary pair's alone
}

TEST(Planning, PairsStillNeededFollowTheRateAndTheFixedSizeFormulaRoundsUp) {
  // LLR 1 after 10 pairs heading for 2.944: 10 * 2.944 - 10 = 19.44, 20 more.
  EXPECT_EQ(pairsStillNeeded(1, 10, -2.944, 2.944), 20);
  EXPECT_EQ(pairsStillNeeded(-2, 10, -2.944, 2.944), 5);  // 14.72 - 10, rounded up
  EXPECT_FALSE(pairsStillNeeded(0, 10, -2.944, 2.944).has_value());
  EXPECT_FALSE(pairsStillNeeded(1e-300, 10, -2.944, 2.944).has_value());
  // (1.64485 + 0.84162)^2 * 0.5 / 0.1^2 = 309.1, 310 pairs.
  EXPECT_EQ(fixedSizePairs(0.1, 0.5), 310);
  EXPECT_EQ(fixedSizePairs(-0.1, 0.5), 310);
  EXPECT_FALSE(fixedSizePairs(0, 0.5).has_value());
}

}  // namespace
