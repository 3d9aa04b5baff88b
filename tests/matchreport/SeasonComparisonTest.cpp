#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "matchreport/SeasonComparison.h"
#include "support/XmlCheck.h"

namespace {

// A statistics line against `opp` ending gf : ga.
std::string statisticsLine(int gf, int ga, const std::string& opp = "Opp") {
  std::ostringstream os;
  os << opp << "\tS\t5999\t5842\t0.2\t0.5\t0.2\t0.04\t0.03\t0.03\t0.5\t0.1\t0.4\t" << gf << "\t"
     << ga << "\t" << gf - ga << "\n";
  return os.str();
}

struct Score {
  int gf, ga;
};

ConfigurationSeason seasonOf(const std::string& strFile, const std::vector<Score>& scores) {
  std::string strText;
  for (Score s : scores) strText += statisticsLine(s.gf, s.ga);
  ConfigurationSeasonRead read =
      readConfigurationSeasonText(strFile, strText, std::nullopt, std::nullopt);
  EXPECT_TRUE(read.ok()) << read.strError;
  return read.ok() ? *read.season : ConfigurationSeason{};
}

// Matches won 1:0, drawn 0:0 or lost 0:1, one letter each, "WL DD" (spaces ignored).
ConfigurationSeason seasonOf(const std::string& strFile, const char* results) {
  std::vector<Score> scores;
  for (const char* p = results; *p; ++p)
    if (*p != ' ')
      scores.push_back(*p == 'W' ? Score{1, 0} : *p == 'D' ? Score{0, 0} : Score{0, 1});
  return seasonOf(strFile, scores);
}

// Whether `word` stands in `text` as a word of its own (not inside "provenance").
bool holdsWord(const std::string& text, const std::string& word) {
  auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    if ((at == 0 || !isLetter(text[at - 1])) &&
        (at + word.size() == text.size() || !isLetter(text[at + word.size()])))
      return true;
  return false;
}

// Every figure finite, save the Elo ends, which may be infinite but not undefined.
void expectDefined(const SeasonComparison& c) {
  for (double d : {c.dLlr, c.dM0, c.dM1, c.dMeanD, c.dVarianceD, c.dScoreA, c.dScoreB,
                   c.dCentreScore, c.dEloDifference, c.dLos, c.dWinRateDifference,
                   c.winRateInterval.dLow, c.winRateInterval.dHigh, c.dGoalDifferenceDifference})
    EXPECT_TRUE(std::isfinite(d)) << d;
  EXPECT_FALSE(std::isnan(c.eloInterval.dLow));
  EXPECT_FALSE(std::isnan(c.eloInterval.dHigh));
  EXPECT_GT(c.dVarianceD, 0);
  for (double v : c.llrWalk) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(support::xmlFault(comparisonChartSvg(c), "svg"), "");
}

TEST(SeasonComparisonWorked, TwoPairsGiveTheFiguresComputedByHand) {
  // A: 1:0 0:1 | 1:1 0:0 (pair scores 1, 1); B: 2:0 1:0 | 3:1 2:2 (2, 3/2); d = +1, +1/2.
  const ConfigurationSeason a = seasonOf("a.tsv", {{1, 0}, {0, 1}, {1, 1}, {0, 0}});
  const ConfigurationSeason b = seasonOf("b.tsv", {{2, 0}, {1, 0}, {3, 1}, {2, 2}});
  const SeasonComparison c = compareSeasons(a, b, GsprtBounds{});
  ASSERT_TRUE(c.ok()) << c.strError;
  EXPECT_EQ(c.iPairsUsed, 2);
  EXPECT_EQ(c.a.iWins, 1);
  EXPECT_EQ(c.a.iDraws, 2);
  EXPECT_EQ(c.b.iWins, 3);
  EXPECT_EQ(c.b.iLosses, 0);
  EXPECT_DOUBLE_EQ(c.a.dMeanScore, 0.5);
  // The imaginary pair: d's mean 1.5 / 3 = 0.5, its variance (0.25 + 17.25 / 9) / 3 = 0.72222;
  // A's score (2 + 1) / 3 / 2 = 1/2, B's (3.5 + 1) / 3 / 2 = 3/4, the level 5/8.
  EXPECT_NEAR(c.dMeanD, 0.5, 1e-12);
  EXPECT_NEAR(c.dVarianceD, 0.7222222222, 1e-9);
  EXPECT_NEAR(c.dCentreScore, 0.625, 1e-12);
  // e_c = 400 log10(0.625 / 0.375) = 88.74; m1 = 2 (s(91.24) - s(86.24)) = 0.0134915.
  EXPECT_EQ(c.dM0, 0);
  EXPECT_NEAR(c.dM1, 0.0134915203, 1e-9);
  // LLR = 0.0134915 (2 * 0.5 - 0.0134915) / (2 * 0.72222 / 2) = 0.0184285.
  EXPECT_NEAR(c.dLlr, 0.0184285374, 1e-9);
  EXPECT_NEAR(c.dLowerBound, std::log(0.05 / 0.95), 1e-12);
  EXPECT_NEAR(c.dUpperBound, std::log(0.95 / 0.05), 1e-12);
  EXPECT_EQ(c.verdict, GsprtVerdict::kContinue);
  EXPECT_EQ(c.pairsStillNeeded, 318);  // 2 * 2.9444 / 0.0184285 - 2 = 317.55
  // The Elo difference whose m is 0.5 about the level 5/8, and those of 0.5 -+ 1.96 sqrt(0.3611).
  EXPECT_NEAR(c.dEloDifference, 189.010225, 1e-5);
  EXPECT_NEAR(c.eloInterval.dLow, -260.757271, 1e-5);
  EXPECT_NEAR(c.eloInterval.dHigh, 883.085814, 1e-5);
  EXPECT_NEAR(c.dLos, 0.797309722, 1e-8);  // Phi(0.5 / 0.60093)
  // Wins match by match: both 1, B only 2, A only 0, neither 1 (the Newcombe case worked in
  // the statistics' tests).
  EXPECT_DOUBLE_EQ(c.dWinRateDifference, 0.5);
  EXPECT_NEAR(c.winRateInterval.dLow, -0.0188741, 1e-6);
  EXPECT_NEAR(c.winRateInterval.dHigh, 0.7360355, 1e-6);
  // Goal differences {1, -1, 0, 0} and {2, 1, 2, 0} (the Welch case worked there).
  EXPECT_DOUBLE_EQ(c.dGoalDifferenceDifference, 1.25);
  ASSERT_TRUE(c.goalDifferenceInterval.has_value());
  EXPECT_NEAR(c.goalDifferenceInterval->dLow, -0.2988332, 1e-6);
  EXPECT_NEAR(c.dWelchDegreesOfFreedom, 5.854054, 1e-6);
  // (1.64485 + 0.84162)^2 * 0.72222 / 0.0134915^2 = 24531.3.
  EXPECT_EQ(c.planPairs, 24532);
}

TEST(SeasonComparisonWorked, ThreePairsUnderBoundsOfTheirOwnWalkAsComputedByHand) {
  // A: D L | L L | W D (pair scores 1/2, 0, 3/2); B: D D | W L | W W (1, 1, 2).
  const ConfigurationSeason a = seasonOf("a.tsv", "DL LL WD");
  const ConfigurationSeason b = seasonOf("b.tsv", "DD WL WW");
  GsprtBounds bounds;
  bounds.elo0 = -10;
  bounds.elo1 = 10;
  bounds.alpha = 0.1;
  bounds.beta = 0.2;
  bounds.planElo = 20;
  const SeasonComparison c = compareSeasons(a, b, bounds);
  ASSERT_TRUE(c.ok()) << c.strError;
  // d = +1/2, +1, +1/2: mean 2 / 4 = 0.5; A's score (2 + 1) / 4 / 2 = 3/8, B's 5/8: level 1/2,
  // where m(+-10) = +-2 (s(5) - s(-5)) = +-0.0287803.
  EXPECT_NEAR(c.dCentreScore, 0.5, 1e-12);
  EXPECT_NEAR(c.dM0, -0.0287803268, 1e-9);
  EXPECT_NEAR(c.dM1, 0.0287803268, 1e-9);
  // Squares about 0.5: two pairs at 0.5 add 0, one at 1 adds 0.25; the imaginary pair adds
  // (15 + 9 * 0.25) / 9 = 1.9167: (0.25 + 1.9167) / 4 = 0.54167.
  EXPECT_NEAR(c.dVarianceD, 0.5416666667, 1e-9);
  ASSERT_EQ(c.llrWalk.size(), 3u);
  EXPECT_NEAR(c.llrWalk[0], 0.0158124982, 1e-9);
  EXPECT_NEAR(c.llrWalk[1], 0.0747191232, 1e-9);
  EXPECT_NEAR(c.llrWalk[2], 0.1593987332, 1e-9);  // 0.05756 * 1 / (2 * 0.54167 / 3)
  EXPECT_NEAR(c.dLowerBound, -1.5040774, 1e-7);   // ln(0.2 / 0.9)
  EXPECT_NEAR(c.dUpperBound, 2.0794415, 1e-7);    // ln(0.8 / 0.1)
  EXPECT_EQ(c.pairsStillNeeded, 37);              // 3 * 2.0794 / 0.1594 - 3 = 36.14
  EXPECT_NEAR(c.dEloDifference, 177.478999693, 1e-6);
  EXPECT_EQ(c.dPlanElo, 20);
  EXPECT_EQ(c.planPairs, 1012);  // 6.1826 * 0.54167 / (2 (s(10) - s(-10)))^2 = 1011.3
}

TEST(SeasonComparisonDegenerate, SeasonsWithoutVarietyGiveASensibleVerdictAndNoUndefinedFigure) {
  struct Case {
    const char* strName;
    std::string a, b;
    GsprtVerdict verdict;
    int iVerdictPair;  // 0 while the test continues
  };
  auto repeat = [](const char* pair, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += pair;
    return s;
  };
  const Case cases[] = {
      {"one pair of draws", "DD", "DD", GsprtVerdict::kContinue, 0},
      {"one pair, B won both and A lost both", "LL", "WW", GsprtVerdict::kContinue, 0},
      // Every pair alike: the imaginary pair's variance fades as 1/(n + 1), so enough identical
      // pairs say H0 (no difference of 5 Elo) ...
      {"40 pairs of draws", repeat("DD", 40), repeat("DD", 40), GsprtVerdict::kContinue, 0},
      {"300 pairs of draws", repeat("DD", 300), repeat("DD", 300), GsprtVerdict::kAcceptH0, 218},
      // ... and B ahead in every pair says H1.
      {"A lost every match, B won every one", repeat("LL", 30), repeat("WW", 30),
       GsprtVerdict::kAcceptH1, 24},
      {"d = +1 in every pair", repeat("LL", 60), repeat("WL", 60), GsprtVerdict::kAcceptH1, 27},
      // Both lost every match: at a score of 0 no Elo difference moves the score, nothing tells
      // them apart.
      {"both lost every match", repeat("LL", 200), repeat("LL", 200), GsprtVerdict::kContinue, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.strName);
    const SeasonComparison c =
        compareSeasons(seasonOf("a.tsv", k.a.c_str()), seasonOf("b.tsv", k.b.c_str()), {});
    ASSERT_TRUE(c.ok()) << c.strError;
    EXPECT_EQ(c.verdict, k.verdict);
    EXPECT_EQ(c.iVerdictPair, k.iVerdictPair);
    expectDefined(c);
    std::ostringstream table;
    writeComparisonTable(table, c);
    EXPECT_FALSE(holdsWord(table.str(), "nan")) << table.str();
  }
}

TEST(SeasonComparisonVerdict, IsWhereTheWalkFirstCrossedABoundThoughLaterPairsTurnIt) {
  // B ahead in the first 30 pairs (H1 at pair 24, as in the degenerate seasons), A in the 30
  // after them: the walk falls back below the H1 bound, the sequential verdict stays.
  std::string a, b;
  for (int i = 0; i < 30; ++i) a += "LL", b += "WW";
  for (int i = 0; i < 30; ++i) a += "WW", b += "LL";
  const SeasonComparison c =
      compareSeasons(seasonOf("a.tsv", a.c_str()), seasonOf("b.tsv", b.c_str()), {});
  ASSERT_TRUE(c.ok()) << c.strError;
  EXPECT_EQ(c.verdict, GsprtVerdict::kAcceptH1);
  EXPECT_EQ(c.iVerdictPair, 24);
  EXPECT_LT(c.dLlr, c.dUpperBound);
  EXPECT_FALSE(c.pairsStillNeeded.has_value());
  std::ostringstream table;
  writeComparisonTable(table, c);
  EXPECT_NE(table.str().find("\nverdict: H1 accepted at pair 24 of 60: B is better than A\n"),
            std::string::npos)
      << table.str();
}

// Sequential runs of simulated seasons: each match a win, draw or loss drawn with the side's
// chances; the verdict of a run is where its walk first crossed a bound.
struct SimulatedSide {
  double dWin, dDraw;
};

ConfigurationSeason simulatedSeason(const char* strFile, SimulatedSide side, int iPairs,
                                    std::mt19937& random) {
  ConfigurationSeason season;
  season.strFile = strFile;
  season.matches.reserve(2 * iPairs);
  for (int i = 0; i < 2 * iPairs; ++i) {
    const double u = (random() + 0.5) / 4294967296.0;
    MatchLine m;
    m.strOpponent = "Opp";
    m.iCycles = m.iPlayOn = 6000;
    m.iGoalsFor = u < side.dWin ? 1 : 0;
    m.iGoalsAgainst = u >= side.dWin + side.dDraw ? 1 : 0;
    season.matches.push_back(m);
  }
  return season;
}

// The share of runs that accepted H1.
double acceptedH1(SimulatedSide a, SimulatedSide b, const GsprtBounds& bounds, int iRuns,
                  std::mt19937& random) {
  int iAccepted = 0;
  for (int r = 0; r < iRuns; ++r) {
    const SeasonComparison c = compareSeasons(simulatedSeason("a", a, 1500, random),
                                              simulatedSeason("b", b, 1500, random), bounds);
    iAccepted += c.verdict == GsprtVerdict::kAcceptH1;
  }
  return double(iAccepted) / iRuns;
}

TEST(SeasonComparisonSimulation, HoldsItsErrorRatesOverManySequentialRuns) {
  std::mt19937 random(20261217);
  GsprtBounds bounds;
  bounds.elo1 = 40;  // a difference a few hundred pairs find, to keep the runs short
  const int iRuns = 400;
  const double dSlack = 3 * std::sqrt(0.05 * 0.95 / iRuns);  // three standard errors
  // Draws 30%; equal sides score 1/2; B 40 Elo above A about that level: s(+-20).
  const SimulatedSide even{0.35, 0.30};
  const double dLow = 1 / (1 + std::pow(10.0, 20.0 / 400)), dHigh = 1 - dLow;
  const SimulatedSide below{dLow - 0.15, 0.30}, above{dHigh - 0.15, 0.30};
  EXPECT_LE(acceptedH1(even, even, bounds, iRuns, random), bounds.alpha + dSlack);
  EXPECT_GE(acceptedH1(below, above, bounds, iRuns, random), 1 - bounds.beta - dSlack);
}

}  // namespace
