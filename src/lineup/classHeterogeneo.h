#pragma once

#include "lineup/FuzzySet.h"

// Fuzzy inference that rates one heterogeneous player type. The server trades the
// parameters of a type against each other in four pairs; for each pair the engine returns
// a score in [-1, 1]: negative when the first parameter of the pair is the better one,
// positive when the second is, 0 for a balanced type. No state is kept between calls.
void classHeterogeneoInferenceEngine(double _d_player_decay, double _d_inertia_moment,
                                     double _d_dash_power_rate, double _d_stamina_inc_max,
                                     double _d_kickable_margin, double _d_kick_rand,
                                     double _d_extra_stamina, double _d_effort,
                                     double* _d_trade_off_1, double* _d_trade_off_2,
                                     double* _d_trade_off_3, double* _d_trade_off_4);

namespace fuzzy {

// The five labels of an input variable, from worst to best.
struct InputVariable {
  MembershipFunction pPessimo;
  MembershipFunction pRuim;
  MembershipFunction pRegular;
  MembershipFunction pBom;
  MembershipFunction pOtimo;
};

// The five labels of a trade-off score, from the lowest position to the highest.
struct TradeOffVariable {
  MembershipFunction Type_XX;
  MembershipFunction Type_0X;
  MembershipFunction Type_00;
  MembershipFunction Type_0Y;
  MembershipFunction Type_YY;
};

// The label at position 0 (lowest) to 4 (highest) of a variable over [lo, hi]: five
// overlapping trapezoids spread evenly, the outer ones reaching beyond the universe.
MembershipFunction createLabelAt(double lo, double hi, int position);

TradeOffVariable createTP_trade_off();
InputVariable createTP_player_decay();
InputVariable createTP_inertia_moment();
InputVariable createTP_dash_power_rate();
InputVariable createTP_stamina_inc_max();
InputVariable createTP_kickable_margin();
InputVariable createTP_kick_rand();
InputVariable createTP_extra_stamina();
InputVariable createTP_effort();

// The four rule bases: two crisp inputs in, one output with five rated rules out.
FuzzyNumber RL_rule_trade_1(const FuzzyNumber& player_decay, const FuzzyNumber& inertia_moment);
FuzzyNumber RL_rule_trade_2(const FuzzyNumber& dash_power_rate, const FuzzyNumber& stamina_inc_max);
FuzzyNumber RL_rule_trade_3(const FuzzyNumber& kickable_margin, const FuzzyNumber& kick_rand);
FuzzyNumber RL_rule_trade_4(const FuzzyNumber& extra_stamina, const FuzzyNumber& effort);

}  // namespace fuzzy
