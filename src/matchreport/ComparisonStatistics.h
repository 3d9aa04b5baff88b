#pragma once

#include <array>
#include <optional>

// The figures the comparison of two seasons is built from, as functions of counts: the Elo
// curve, the normal and Student quantiles, the paired and the Welch intervals, and the GSPRT's
// log-likelihood ratio over per-pair score differences. Pure and total: every function returns
// a defined value (or an empty optional) for every input it is documented for, and none divides
// by zero.

// The standard normal quantiles the comparison uses: one-sided 95% and 80%.
constexpr double kZ95OneSided = 1.6448536269514722;
constexpr double kZ80OneSided = 0.8416212335729143;

// The expected score of a side that is `dElo` plain Elo stronger: 1 / (1 + 10^(-elo/400)).
double scoreOfElo(double dElo);
// Its inverse, 400 log10(s / (1 - s)): -infinity at s <= 0, +infinity at s >= 1.
double eloOfScore(double dScore);

// P(Z <= x) for a standard normal Z.
double normalCdf(double x);
// The quantile of Student's t with `dDegrees` > 0 degrees of freedom at probability p in (0, 1).
double studentQuantile(double p, double dDegrees);

struct IntervalEnds {
  double dLow = 0;
  double dHigh = 0;
};

// The difference of two shares observed on the same n paired items (item i: whether the first
// and whether the second succeeded), pFirst - pSecond, with Newcombe's hybrid score interval
// for paired data (his method 10): the Wilson intervals of the two shares combined with the phi
// correlation of the pairs' 2x2 table (0 when a margin is empty). n > 0.
struct PairedShareCounts {
  int iBoth = 0;        // both succeeded
  int iFirstOnly = 0;   // the first only
  int iSecondOnly = 0;  // the second only
  int iNeither = 0;
};
IntervalEnds newcombePairedInterval(const PairedShareCounts& counts, double dZ);

// Welch's interval of the difference of two means (second minus first) from each sample's size
// (at least 2), mean and sample variance. Equal to the point when both variances are 0; the
// degrees of freedom are then reported as 0.
struct WelchResult {
  double dDifference = 0;
  IntervalEnds interval;
  double dDegrees = 0;
};
WelchResult welchInterval(int nFirst, double dMeanFirst, double dVarianceFirst, int nSecond,
                          double dMeanSecond, double dVarianceSecond, double dConfidence);

// The nine values of a per-pair score difference, -2 to +2 in steps of one half, and the five
// pair scores, 0 to 2.
constexpr int kDifferenceCells = 9;
constexpr int kPairScoreCells = 5;
constexpr double differenceOfCell(int i) {
  return -2 + 0.5 * i;
}
constexpr double pairScoreOfCell(int i) {
  return 0.5 * i;
}

// Counts of a season's per-pair figures, kept as they grow pair by pair.
struct PairCounts {
  std::array<int, kDifferenceCells> difference{};  // d = score(B) - score(A)
  std::array<int, kPairScoreCells> scoreA{};
  std::array<int, kPairScoreCells> scoreB{};
  int iPairs = 0;
  // Adds one pair; the scores are multiples of one half in [0, 2].
  void add(double dPairScoreA, double dPairScoreB);
};

// The regularised moments: `dPseudoPairs` imaginary pairs spread evenly over the cells of each
// distribution (nine of d, five of each configuration's pair score).
struct PairMoments {
  double dScoreA = 0;       // A's mean score per match
  double dScoreB = 0;       // B's
  double dCentreScore = 0;  // their mean, the level the Elo curve is taken at
  double dMeanD = 0;        // mean of d per pair
  double dVarianceD = 0;    // variance of d per pair (of the regularised frequencies)
};
PairMoments pairMoments(const PairCounts& counts, double dPseudoPairs);

// The mean of d for B `dElo` plain Elo above A, the two placed symmetrically about the level
// e_c = eloOfScore(dCentreScore): 2 (s(e_c + elo/2) - s(e_c - elo/2)), in (-2, 2).
double meanDifferenceOfElo(double dCentreScore, double dElo);
// Its inverse: the Elo difference whose mean of d is `dMeanD` (infinite at or beyond +-2).
double eloOfMeanDifference(double dCentreScore, double dMeanD);

// Van den Bergh's GSPRT approximation, (m1 - m0)(2 m - m0 - m1) / (2 v), with v the variance
// of d per pair over the number of pairs. iPairs > 0, dVarianceD > 0.
double gsprtLlr(double dM0, double dM1, double dMeanD, double dVarianceD, int iPairs);

// The pairs still needed to reach the bound the LLR is heading for, at its present rate (the
// LLR grows in proportion to the pairs at fixed frequencies); empty when it is 0 or the figure
// is beyond any season.
std::optional<long> pairsStillNeeded(double dLlr, int iPairs, double dLower, double dUpper);

// The pairs per configuration of a fixed-size one-sided test of a mean difference `dDelta`
// (alpha 0.05, power 0.8): (z_0.95 + z_0.8)^2 sigma^2 / delta^2, rounded up; empty for a
// difference of 0.
std::optional<long> fixedSizePairs(double dDelta, double dVarianceD);
