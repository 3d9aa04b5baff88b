/*
 * Binds each PlayerSettings member to its text key and type tag through addSetting of the
 * GenericValues base. The defaults come from the members' initializers in the header, not from
 * here.
 */
#include "runtime/PlayerSettings.h"

// Keys are registered in the order the values are printed and saved.
PlayerSettings::PlayerSettings() : GenericValues("PlayerSettings", 30) {
  // The key is the name a parameter file uses, and it does not always follow the member name:
  // player_when_to_turn sets dPlayerWhenToTurnAngle, wait_no_see sets dFractionWaitNoSee and
  // shoot_risk_prob sets dShootRiskProbability.
  addSetting("player_conf_thr", &dPlayerConfThr, GENERIC_VALUE_DOUBLE);
  addSetting("player_high_conf_thr", &dPlayerHighConfThr, GENERIC_VALUE_DOUBLE);
  addSetting("ball_conf_thr", &dBallConfThr, GENERIC_VALUE_DOUBLE);
  addSetting("player_dist_tolerance", &dPlayerDistTolerance, GENERIC_VALUE_DOUBLE);
  addSetting("player_when_to_turn", &dPlayerWhenToTurnAngle, GENERIC_VALUE_DOUBLE);
  addSetting("player_when_to_kick", &dPlayerWhenToKick, GENERIC_VALUE_DOUBLE);
  // GENERIC_VALUE_INTEGER is used because this member is an int; every tag below matches the
  // declared type of its member, INTEGER for the int members and DOUBLE for the double ones.
  addSetting("player_when_to_intercept", &iPlayerWhenToIntercept, GENERIC_VALUE_INTEGER);
  addSetting("clear_ball_dist", &dClearBallDist, GENERIC_VALUE_DOUBLE);
  addSetting("clear_ball_opp_max_dist", &dClearBallOppMaxDist, GENERIC_VALUE_DOUBLE);
  addSetting("clear_ball_side_angle", &dClearBallToSideAngle, GENERIC_VALUE_DOUBLE);
  addSetting("cone_width", &dConeWidth, GENERIC_VALUE_DOUBLE);
  addSetting("pass_end_speed", &dPassEndSpeed, GENERIC_VALUE_DOUBLE);
  addSetting("fast_pass_end_speed", &dFastPassEndSpeed, GENERIC_VALUE_DOUBLE);
  addSetting("pass_extra_x", &dPassExtraX, GENERIC_VALUE_DOUBLE);
  addSetting("wait_no_see", &dFractionWaitNoSee, GENERIC_VALUE_DOUBLE);
  addSetting("wait_see_begin", &dFractionWaitSeeBegin, GENERIC_VALUE_DOUBLE);
  addSetting("wait_see_end", &dFractionWaitSeeEnd, GENERIC_VALUE_DOUBLE);
  addSetting("mark_distance", &dMarkDistance, GENERIC_VALUE_DOUBLE);
  addSetting("strat_area_radius", &dStratAreaRadius, GENERIC_VALUE_DOUBLE);
  addSetting("shoot_risk_prob", &dShootRiskProbability, GENERIC_VALUE_DOUBLE);
  addSetting("cycles_catch_wait", &iCyclesCatchWait, GENERIC_VALUE_INTEGER);
  addSetting("server_time_out", &iServerTimeOut, GENERIC_VALUE_INTEGER);
  addSetting("dribble_ang_thr", &dDribbleAngThr, GENERIC_VALUE_DOUBLE);
  addSetting("turn_with_ball_ang_thr", &dTurnWithBallAngThr, GENERIC_VALUE_DOUBLE);
  addSetting("turn_with_ball_freeze_thr", &dTurnWithBallFreezeThr, GENERIC_VALUE_DOUBLE);
  addSetting("initial_formation", &iInitialFormation, GENERIC_VALUE_INTEGER);
  addSetting("max_y_percentage", &dMaxYPercentage, GENERIC_VALUE_DOUBLE);
  addSetting("modo_teste", &iModoTeste, GENERIC_VALUE_INTEGER);
  addSetting("companheiro_passe_teste_X", &dCompanheiroPassTestX, GENERIC_VALUE_DOUBLE);
  // This is the last of 30 registrations, the same number the constructor passes to GenericValues;
  // adding or dropping a key changes that count.
  addSetting("companheiro_passe_teste_Y", &dCompanheiroPassTestY, GENERIC_VALUE_DOUBLE);
}
