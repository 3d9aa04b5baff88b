#include "lineup/classHeterogeneo.h"

#include <cstddef>
#include <vector>

namespace fuzzy {
namespace {

constexpr int kLabels = 5;
constexpr double kSamplesPerUniverse = 255.0;

// Builds the five labels of an input whose best label lies at the highest position
// (`bestAtTop`) or at the lowest one.
InputVariable createInput(double lo, double hi, bool bestAtTop) {
  MembershipFunction byPosition[kLabels];
  for (int i = 0; i < kLabels; i++) byPosition[i] = createLabelAt(lo, hi, i);
  auto rank = [bestAtTop](int fromWorst) {
    return bestAtTop ? fromWorst : kLabels - 1 - fromWorst;
  };
  InputVariable v;
  v.pPessimo = byPosition[rank(0)];
  v.pRuim = byPosition[rank(1)];
  v.pRegular = byPosition[rank(2)];
  v.pBom = byPosition[rank(3)];
  v.pOtimo = byPosition[rank(4)];
  return v;
}

// The rules shared by every rule base: the better the first input and the worse the
// second, the lower the trade-off score.
struct Rule {
  MembershipFunction InputVariable::*ifX;
  MembershipFunction InputVariable::*ifY;
  MembershipFunction TradeOffVariable::*then;
};
constexpr Rule kRules[kLabels] = {
    {&InputVariable::pOtimo, &InputVariable::pPessimo, &TradeOffVariable::Type_XX},
    {&InputVariable::pBom, &InputVariable::pRuim, &TradeOffVariable::Type_0X},
    {&InputVariable::pRegular, &InputVariable::pRegular, &TradeOffVariable::Type_00},
    {&InputVariable::pRuim, &InputVariable::pBom, &TradeOffVariable::Type_0Y},
    {&InputVariable::pPessimo, &InputVariable::pOtimo, &TradeOffVariable::Type_YY},
};

FuzzyNumber evaluateRules(const InputVariable& vx, const FuzzyNumber& x, const InputVariable& vy,
                          const FuzzyNumber& y) {
  const TradeOffVariable out = createTP_trade_off();
  FuzzyNumber result = createFuzzyNumber(kLabels, 2, createOutputOperators());
  result.input[0] = x.crispvalue;
  result.input[1] = y.crispvalue;
  for (int k = 0; k < kLabels; k++) {
    const Rule& rule = kRules[k];
    result.degree[k] = result.op.fcand(_isEqual(vx.*rule.ifX, x), _isEqual(vy.*rule.ifY, y));
    result.conc[k] = out.*rule.then;
  }
  return result;
}

// The engine's rating of one pair, the same arithmetic as the rule base and the
// defuzzification above in the same order, with every constant part built once: the labels
// of the inputs, and the points the centre of gravity samples with each conclusion's
// membership at each of them. (The operators are written out: And and Imp are the lesser
// value, Also the greater, each as `a < b ? a : b` or `a > b ? a : b`, so that not-a-number
// inputs take the same course.)
class PairRater {
 public:
  PairRater() : mOut(createTP_trade_off()) {
    const MembershipFunction& universe = mOut.*kRules[0].then;
    mLo = universe.min;
    mHi = universe.max;
    if (mHi < mLo) return;  // no sample: the midpoint, as the defuzzification gives it
    for (double x = mLo; x <= mHi; x += universe.step) mPoints.push_back(x);
    for (int k = 0; k < kLabels; k++) {
      const MembershipFunction& label = mOut.*kRules[k].then;
      for (double x : mPoints) mMembership[k].push_back(label.compute_eq(label, x));
    }
  }

  double rate(const InputVariable& vx, double x, const InputVariable& vy, double y) const {
    double degree[kLabels];
    for (int k = 0; k < kLabels; k++) {
      const MembershipFunction& ifX = vx.*kRules[k].ifX;
      const MembershipFunction& ifY = vy.*kRules[k].ifY;
      degree[k] = lesser(ifX.compute_eq(ifX, x), ifY.compute_eq(ifY, y));
    }
    double num = 0.0;
    double denom = 0.0;
    const std::size_t count = mPoints.size();
    for (std::size_t j = 0; j < count; j++) {
      double m = lesser(degree[0], mMembership[0][j]);
      for (int k = 1; k < kLabels; k++) m = greater(m, lesser(degree[k], mMembership[k][j]));
      num += m * mPoints[j];
      denom += m;
    }
    if (denom == 0.0) return (mLo + mHi) * 0.5;
    return num / denom;
  }

 private:
  static double lesser(double a, double b) { return a < b ? a : b; }
  static double greater(double a, double b) { return a > b ? a : b; }

  TradeOffVariable mOut;
  double mLo = 0.0;
  double mHi = 0.0;
  std::vector<double> mPoints;
  std::vector<double> mMembership[kLabels];
};

// The engine's constant tables, built on first use.
struct EngineTables {
  PairRater rater;
  InputVariable playerDecay = createTP_player_decay();
  InputVariable inertiaMoment = createTP_inertia_moment();
  InputVariable dashPowerRate = createTP_dash_power_rate();
  InputVariable staminaIncMax = createTP_stamina_inc_max();
  InputVariable kickableMargin = createTP_kickable_margin();
  InputVariable kickRand = createTP_kick_rand();
  InputVariable extraStamina = createTP_extra_stamina();
  InputVariable effort = createTP_effort();
};

const EngineTables& engineTables() {
  static const EngineTables tables;
  return tables;
}

}  // namespace

MembershipFunction createLabelAt(double lo, double hi, int position) {
  const double w = hi - lo;
  const int i = position;
  return createMF_xfl_trapezoid(lo, hi, w / kSamplesPerUniverse, lo + (3 * i - 1) * w / 14.0,
                                lo + 3 * i * w / 14.0, lo + (3 * i + 2) * w / 14.0,
                                lo + (3 * i + 3) * w / 14.0);
}

TradeOffVariable createTP_trade_off() {
  TradeOffVariable v;
  v.Type_XX = createLabelAt(-1.0, 1.0, 0);
  v.Type_0X = createLabelAt(-1.0, 1.0, 1);
  v.Type_00 = createLabelAt(-1.0, 1.0, 2);
  v.Type_0Y = createLabelAt(-1.0, 1.0, 3);
  v.Type_YY = createLabelAt(-1.0, 1.0, 4);
  return v;
}

InputVariable createTP_player_decay() {
  return createInput(0.3, 0.5, true);
}
InputVariable createTP_inertia_moment() {
  return createInput(2.5, 7.5, false);
}
InputVariable createTP_dash_power_rate() {
  return createInput(0.0048, 0.0068, true);
}
InputVariable createTP_stamina_inc_max() {
  return createInput(40.2, 52.2, true);
}
InputVariable createTP_kickable_margin() {
  return createInput(0.6, 0.8, true);
}
InputVariable createTP_kick_rand() {
  return createInput(0.0, 0.2, false);
}
InputVariable createTP_extra_stamina() {
  return createInput(50.0, 100.0, true);
}
InputVariable createTP_effort() {
  return createInput(0.8, 1.0, true);
}

FuzzyNumber RL_rule_trade_1(const FuzzyNumber& player_decay, const FuzzyNumber& inertia_moment) {
  return evaluateRules(createTP_player_decay(), player_decay, createTP_inertia_moment(),
                       inertia_moment);
}

FuzzyNumber RL_rule_trade_2(const FuzzyNumber& dash_power_rate,
                            const FuzzyNumber& stamina_inc_max) {
  return evaluateRules(createTP_dash_power_rate(), dash_power_rate, createTP_stamina_inc_max(),
                       stamina_inc_max);
}

FuzzyNumber RL_rule_trade_3(const FuzzyNumber& kickable_margin, const FuzzyNumber& kick_rand) {
  return evaluateRules(createTP_kickable_margin(), kickable_margin, createTP_kick_rand(),
                       kick_rand);
}

FuzzyNumber RL_rule_trade_4(const FuzzyNumber& extra_stamina, const FuzzyNumber& effort) {
  return evaluateRules(createTP_extra_stamina(), extra_stamina, createTP_effort(), effort);
}

}  // namespace fuzzy

void classHeterogeneoInferenceEngine(double _d_player_decay, double _d_inertia_moment,
                                     double _d_dash_power_rate, double _d_stamina_inc_max,
                                     double _d_kickable_margin, double _d_kick_rand,
                                     double _d_extra_stamina, double _d_effort,
                                     double* _d_trade_off_1, double* _d_trade_off_2,
                                     double* _d_trade_off_3, double* _d_trade_off_4) {
  const fuzzy::EngineTables& t = fuzzy::engineTables();
  *_d_trade_off_1 =
      t.rater.rate(t.playerDecay, _d_player_decay, t.inertiaMoment, _d_inertia_moment);
  *_d_trade_off_2 =
      t.rater.rate(t.dashPowerRate, _d_dash_power_rate, t.staminaIncMax, _d_stamina_inc_max);
  *_d_trade_off_3 = t.rater.rate(t.kickableMargin, _d_kickable_margin, t.kickRand, _d_kick_rand);
  *_d_trade_off_4 = t.rater.rate(t.extraStamina, _d_extra_stamina, t.effort, _d_effort);
}
