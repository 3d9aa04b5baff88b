#include "lineup/classHeterogeneo.h"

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
FuzzyNumber evaluateRules(const InputVariable& vx, const FuzzyNumber& x, const InputVariable& vy,
                          const FuzzyNumber& y) {
  const TradeOffVariable out = createTP_trade_off();
  FuzzyNumber result = createFuzzyNumber(kLabels, 2, createOutputOperators());
  result.input[0] = x.crispvalue;
  result.input[1] = y.crispvalue;
  struct Rule {
    const MembershipFunction& ifX;
    const MembershipFunction& ifY;
    const MembershipFunction& then;
  };
  const Rule rules[kLabels] = {
      {vx.pOtimo, vy.pPessimo, out.Type_XX},   {vx.pBom, vy.pRuim, out.Type_0X},
      {vx.pRegular, vy.pRegular, out.Type_00}, {vx.pRuim, vy.pBom, out.Type_0Y},
      {vx.pPessimo, vy.pOtimo, out.Type_YY},
  };
  for (int k = 0; k < kLabels; k++) {
    result.degree[k] = result.op.fcand(_isEqual(rules[k].ifX, x), _isEqual(rules[k].ifY, y));
    result.conc[k] = rules[k].then;
  }
  return result;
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
  using namespace fuzzy;
  const FuzzyNumber trade1 =
      RL_rule_trade_1(createCrispNumber(_d_player_decay), createCrispNumber(_d_inertia_moment));
  const FuzzyNumber trade2 =
      RL_rule_trade_2(createCrispNumber(_d_dash_power_rate), createCrispNumber(_d_stamina_inc_max));
  const FuzzyNumber trade3 =
      RL_rule_trade_3(createCrispNumber(_d_kickable_margin), createCrispNumber(_d_kick_rand));
  const FuzzyNumber trade4 =
      RL_rule_trade_4(createCrispNumber(_d_extra_stamina), createCrispNumber(_d_effort));
  *_d_trade_off_1 = OP_operators_Heterogeneo_Defuz(trade1);
  *_d_trade_off_2 = OP_operators_Heterogeneo_Defuz(trade2);
  *_d_trade_off_3 = OP_operators_Heterogeneo_Defuz(trade3);
  *_d_trade_off_4 = OP_operators_Heterogeneo_Defuz(trade4);
}
