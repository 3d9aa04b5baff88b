#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "lineup/FuzzySet.h"
#include "lineup/classHeterogeneo.h"

using namespace fuzzy;

namespace {

constexpr double kAbout = 1e-4;
constexpr double kExact = 1e-12;

struct TradeOffCase {
  std::string name;
  double playerDecay;
  double inertiaMoment;
  std::array<double, 5> degrees;  // activation of rules 1 to 5
  double tradeOff;
  double tolerance;
};

double inertiaCorner(int corner) {
  return createTP_inertia_moment().pPessimo.param[corner];
}
double decayBestCorner(int corner) {
  return createTP_player_decay().pOtimo.param[corner];
}

}  // namespace

// Rule base 1 (player_decay against inertia_moment) on the cases that show how the
// rules fire and what the defuzzified score becomes.
TEST(FuzzyTradeOff, RuleActivationAndScore) {
  const std::vector<TradeOffCase> cases = {
      {"decay best, inertia worst: rule 1 only", 0.5, 7.5, {1, 0, 0, 0, 0}, -0.8210, kAbout},
      {"decay worst, inertia best: rule 5 only", 0.3, 2.5, {0, 0, 0, 0, 1}, 0.8210, kAbout},
      {"both regular: rule 3 only", 0.4, 5.0, {0, 0, 1, 0, 0}, 0.0, kExact},
      {"decay good, inertia bad: rule 2 only", 0.45, 6.0, {0, 1, 0, 0, 0}, -0.4286, kAbout},
      {"decay outside its labels: nothing fires", 0.2, 5.0, {0, 0, 0, 0, 0}, 0.0, kExact},
      {"both at their best: nothing fires", 0.5, 2.5, {0, 0, 0, 0, 0}, 0.0, kExact},
      {"corner b has membership 1",
       decayBestCorner(1),
       inertiaCorner(1),
       {1, 0, 0, 0, 0},
       -0.8210,
       kAbout},
      {"corner a has membership 0",
       decayBestCorner(0),
       inertiaCorner(1),
       {0, 0, 0, 0, 0},
       0.0,
       kExact},
      {"corner d has membership 0",
       decayBestCorner(3),
       inertiaCorner(1),
       {0, 0, 0, 0, 0},
       0.0,
       kExact},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FuzzyNumber out =
        RL_rule_trade_1(createCrispNumber(c.playerDecay), createCrispNumber(c.inertiaMoment));
    ASSERT_EQ(out.length, 5);
    for (int k = 0; k < 5; k++)
      EXPECT_NEAR(out.degree[k], c.degrees[k], kExact) << "rule " << k + 1;
    EXPECT_NEAR(OP_operators_Heterogeneo_Defuz(out), c.tradeOff, c.tolerance);

    double t1 = 99, t2 = 99, t3 = 99, t4 = 99;
    classHeterogeneoInferenceEngine(c.playerDecay, c.inertiaMoment, 0.0058, 46.2, 0.7, 0.1, 75, 0.9,
                                    &t1, &t2, &t3, &t4);
    EXPECT_NEAR(t1, c.tradeOff, c.tolerance);
  }
}

TEST(FuzzyTradeOff, TrapezoidMembership) {
  const MembershipFunction mf = createMF_xfl_trapezoid(0, 10, 10 / 255.0, 1, 3, 6, 10);
  const std::vector<std::pair<double, double>> cases = {
      {0.5, 0.0}, {1.0, 0.0}, {2.0, 0.5},  {3.0, 1.0},  {4.5, 1.0},
      {6.0, 1.0}, {8.0, 0.5}, {10.0, 0.0}, {10.5, 0.0},
  };
  for (const auto& [x, expected] : cases)
    EXPECT_DOUBLE_EQ(MF_xfl_trapezoid_equal(mf, x), expected) << x;
}

TEST(FuzzyTradeOff, LabelsSpreadOverTheUniverse) {
  const InputVariable decay = createTP_player_decay();
  const std::array<double, 4> pessimo = {0.285714, 0.3, 0.328571, 0.342857};
  const std::array<double, 4> otimo = {0.457143, 0.471429, 0.5, 0.514286};
  for (int i = 0; i < 4; i++) {
    EXPECT_NEAR(decay.pPessimo.param[i], pessimo[i], 1e-6);
    EXPECT_NEAR(decay.pOtimo.param[i], otimo[i], 1e-6);
  }
  EXPECT_DOUBLE_EQ(decay.pRegular.step, (0.5 - 0.3) / 255);

  // Where the lowest value is the best one, the worst label sits at the top.
  const InputVariable kickRand = createTP_kick_rand();
  EXPECT_NEAR(kickRand.pOtimo.param[1], 0.0, 1e-12);
  EXPECT_NEAR(kickRand.pPessimo.param[2], 0.2, 1e-12);

  const TradeOffVariable out = createTP_trade_off();
  const std::array<std::array<double, 4>, 3> expected = {{
      {-8 / 7.0, -1, -5 / 7.0, -4 / 7.0},
      {-2 / 7.0, -1 / 7.0, 1 / 7.0, 2 / 7.0},
      {4 / 7.0, 5 / 7.0, 1, 8 / 7.0},
  }};
  const std::array<const MembershipFunction*, 3> labels = {&out.Type_XX, &out.Type_00,
                                                           &out.Type_YY};
  for (int l = 0; l < 3; l++)
    for (int i = 0; i < 4; i++) EXPECT_NEAR(labels[l]->param[i], expected[l][i], 1e-12);
}

// Each pair is routed to its own rule base and output, with the orientation of each
// parameter: at one extreme all four scores are negative, at the other all positive.
TEST(FuzzyTradeOff, EngineRoutesEveryPair) {
  double t[4];
  classHeterogeneoInferenceEngine(0.5, 7.5, 0.0068, 40.2, 0.8, 0.2, 100, 0.8, &t[0], &t[1], &t[2],
                                  &t[3]);
  for (double v : t) EXPECT_NEAR(v, -0.8210, kAbout);
  classHeterogeneoInferenceEngine(0.3, 2.5, 0.0048, 52.2, 0.6, 0.0, 50, 1.0, &t[0], &t[1], &t[2],
                                  &t[3]);
  for (double v : t) EXPECT_NEAR(v, 0.8210, kAbout);

  // Only the third pair leaves the balance: only the third score moves.
  classHeterogeneoInferenceEngine(0.4, 5.0, 0.0058, 46.2, 0.8, 0.2, 75, 0.9, &t[0], &t[1], &t[2],
                                  &t[3]);
  EXPECT_NEAR(t[0], 0, kExact);
  EXPECT_NEAR(t[1], 0, kExact);
  EXPECT_NEAR(t[2], -0.8210, kAbout);
  EXPECT_NEAR(t[3], 0, kExact);
}

TEST(FuzzyTradeOff, DefuzzificationFallsBackToTheMidpoint) {
  FuzzyNumber reversed = createFuzzyNumber(5, 2, createOutputOperators());
  for (int k = 0; k < 5; k++) {
    reversed.degree[k] = 1;
    reversed.conc[k] = createMF_xfl_trapezoid(3, 1, 0.1, 0, 1, 2, 3);
  }
  EXPECT_DOUBLE_EQ(OP_operators_Heterogeneo_Defuz(reversed), 2.0);

  FuzzyNumber none = createFuzzyNumber(0, 2, createOutputOperators());
  EXPECT_DOUBLE_EQ(OP_operators_Heterogeneo_Defuz(none), 0.0);
}

// Matching one rule-base output against the trade-off labels.
TEST(FuzzyTradeOff, MatchingAnOutputAgainstALabel) {
  const FuzzyNumber balanced = RL_rule_trade_1(createCrispNumber(0.4), createCrispNumber(5.0));
  const TradeOffVariable out = createTP_trade_off();
  EXPECT_DOUBLE_EQ(_isEqual(out.Type_00, balanced), 1.0);
  EXPECT_DOUBLE_EQ(_isEqual(out.Type_YY, balanced), 0.0);
  EXPECT_NEAR(_isEqual(out.Type_0Y, balanced), 0.5, 0.03);  // the crossing, on the sample grid

  const FuzzyNumber empty = createFuzzyNumber(0, 2, createOutputOperators());
  EXPECT_DOUBLE_EQ(_isEqual(out.Type_00, empty), 0.0);
}

namespace {

// Points worth rating on a variable: every corner of its labels and the points between
// neighbouring corners, the edges of its universe, values beyond it, and values no label
// can take (infinities, not a number).
std::vector<double> pointsOf(const InputVariable& v) {
  std::vector<double> corners;
  for (const MembershipFunction* label : {&v.pPessimo, &v.pRuim, &v.pRegular, &v.pBom, &v.pOtimo})
    corners.insert(corners.end(), label->param.begin(), label->param.end());
  std::sort(corners.begin(), corners.end());
  std::vector<double> points = corners;
  for (std::size_t i = 1; i < corners.size(); i++)
    points.push_back(corners[i - 1] + (corners[i] - corners[i - 1]) / 3);
  const double lo = v.pPessimo.min;
  const double hi = v.pPessimo.max;
  points.insert(
      points.end(),
      {lo, hi, lo - (hi - lo), hi + (hi - lo), 0.0, std::numeric_limits<double>::infinity(),
       -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()});
  return points;
}

bool sameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// The engine computes its scores with tables built once; each must be, to the last bit, what
// the rule base and the defuzzification give (the line-up search depends on the exact values:
// its roulette and its choice of the best compare sums of them).
TEST(FuzzyTradeOff, EngineScoresAreExactlyThoseOfTheRuleBases) {
  using RuleBase = FuzzyNumber (*)(const FuzzyNumber&, const FuzzyNumber&);
  struct Pair {
    std::string name;
    InputVariable x, y;
    RuleBase rules;
  };
  const std::vector<Pair> pairs = {
      {"player_decay, inertia_moment", createTP_player_decay(), createTP_inertia_moment(),
       RL_rule_trade_1},
      {"dash_power_rate, stamina_inc_max", createTP_dash_power_rate(), createTP_stamina_inc_max(),
       RL_rule_trade_2},
      {"kickable_margin, kick_rand", createTP_kickable_margin(), createTP_kick_rand(),
       RL_rule_trade_3},
      {"extra_stamina, effort", createTP_extra_stamina(), createTP_effort(), RL_rule_trade_4},
  };
  std::vector<std::vector<double>> points;  // x and y points of each pair, in turn
  for (const Pair& p : pairs) {
    points.push_back(pointsOf(p.x));
    points.push_back(pointsOf(p.y));
  }
  // Every pair walks the grid of its own points at once: grid cell (i, j) takes the i-th point
  // of each pair's first variable and the j-th of its second.
  const std::size_t rows = points[0].size();
  int mismatches = 0;
  for (std::size_t i = 0; i < rows; i++) {
    for (std::size_t j = 0; j < rows; j++) {
      double in[8];
      for (int v = 0; v < 8; v++) in[v] = points[v][(v % 2 == 0 ? i : j) % points[v].size()];
      double t[4];
      classHeterogeneoInferenceEngine(in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7], &t[0],
                                      &t[1], &t[2], &t[3]);
      for (int k = 0; k < 4; k++) {
        const double expected = OP_operators_Heterogeneo_Defuz(
            pairs[k].rules(createCrispNumber(in[2 * k]), createCrispNumber(in[2 * k + 1])));
        if (!sameBits(t[k], expected) && ++mismatches <= 5)
          ADD_FAILURE() << pairs[k].name << " at (" << in[2 * k] << ", " << in[2 * k + 1]
                        << "): engine " << t[k] << ", rule base " << expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}
