/*
 * Binds each ServerSettings member to its server parameter key and type tag in the GenericValues
 * base, and keeps the derived maximal kick distance in step with its three inputs. Key-based
 * writes through setValue and readValues go to the base and are followed by a recompute, as are
 * the typed setters of the three inputs. The constructor recomputes once after registering, so the
 * derived value also agrees with the defaults before anything is read.
 */
#include "runtime/ServerSettings.h"

// Keys are registered in the order the parameters are printed and saved.
ServerSettings::ServerSettings() : GenericValues("ServerSettings", 134) {
  // Each tag matches the member's declared type throughout this list: GENERIC_VALUE_BOOLEAN with
  // bool members, GENERIC_VALUE_INTEGER with int and GENERIC_VALUE_DOUBLE with double; a new
  // setting needs the same pairing and a key spelled as the server spells it.
  addSetting("back_passes", &bBackPasses, GENERIC_VALUE_BOOLEAN);
  addSetting("free_kick_faults", &bFreeKickFaults, GENERIC_VALUE_BOOLEAN);
  addSetting("max_goal_kicks", &iMaxGoalKicks, GENERIC_VALUE_INTEGER);
  // The key ends in "players" while the member and its getter end in Player; anything going by key
  // must use the key's spelling.
  addSetting("pen_coach_moves_players", &bPenCoachMovesPlayer, GENERIC_VALUE_BOOLEAN);
  addSetting("pen_random_winner", &bPenRandomWinner, GENERIC_VALUE_BOOLEAN);
  addSetting("ball_stuck_area", &dBallStuckArea, GENERIC_VALUE_DOUBLE);
  addSetting("recover_init", &dRecoverInit, GENERIC_VALUE_DOUBLE);
  addSetting("effort_init", &dEffortInit, GENERIC_VALUE_DOUBLE);
  addSetting("pen_before_setup_wait", &iPenBeforeSetupWait, GENERIC_VALUE_INTEGER);
  addSetting("pen_max_extra_kicks", &iPenMaxExtraKicks, GENERIC_VALUE_INTEGER);
  addSetting("pen_nr_kicks", &iPenNrKicks, GENERIC_VALUE_INTEGER);
  addSetting("pen_ready_wait", &iPenReadyWait, GENERIC_VALUE_INTEGER);
  addSetting("pen_setup_wait", &iPenSetupWait, GENERIC_VALUE_INTEGER);
  addSetting("pen_taken_wait", &iPenTakenWait, GENERIC_VALUE_INTEGER);
  addSetting("penalty_shoot_outs", &bPenaltyShootOuts, GENERIC_VALUE_BOOLEAN);
  addSetting("goal_width", &dGoalWidth, GENERIC_VALUE_DOUBLE);
  // player_size is the first input of dMaximalKickDist; a write through this key is followed by
  // the recompute in setValue.
  addSetting("player_size", &dPlayerSize, GENERIC_VALUE_DOUBLE);
  addSetting("player_decay", &dPlayerDecay, GENERIC_VALUE_DOUBLE);
  addSetting("player_rand", &dPlayerRand, GENERIC_VALUE_DOUBLE);
  addSetting("player_weight", &dPlayerWeight, GENERIC_VALUE_DOUBLE);
  addSetting("player_speed_max", &dPlayerSpeedMax, GENERIC_VALUE_DOUBLE);
  addSetting("player_accel_max", &dPlayerAccelMax, GENERIC_VALUE_DOUBLE);
  addSetting("stamina_max", &dStaminaMax, GENERIC_VALUE_DOUBLE);
  addSetting("stamina_inc_max", &dStaminaIncMax, GENERIC_VALUE_DOUBLE);
  addSetting("recover_dec_thr", &dRecoverDecThr, GENERIC_VALUE_DOUBLE);
  addSetting("recover_dec", &dRecoverDec, GENERIC_VALUE_DOUBLE);
  addSetting("recover_min", &dRecoverMin, GENERIC_VALUE_DOUBLE);
  addSetting("effort_dec_thr", &dEffortDecThr, GENERIC_VALUE_DOUBLE);
  addSetting("effort_dec", &dEffortDec, GENERIC_VALUE_DOUBLE);
  addSetting("effort_inc_thr", &dEffortIncThr, GENERIC_VALUE_DOUBLE);
  addSetting("effort_inc", &dEffortInc, GENERIC_VALUE_DOUBLE);
  addSetting("effort_min", &dEffortMin, GENERIC_VALUE_DOUBLE);
  addSetting("hear_max", &iHearMax, GENERIC_VALUE_INTEGER);
  addSetting("hear_inc", &iHearInc, GENERIC_VALUE_INTEGER);
  addSetting("hear_decay", &iHearDecay, GENERIC_VALUE_INTEGER);
  addSetting("inertia_moment", &dInertiaMoment, GENERIC_VALUE_DOUBLE);
  addSetting("sense_body_step", &iSenseBodyStep, GENERIC_VALUE_INTEGER);
  addSetting("catchable_area_l", &dCatchableAreaL, GENERIC_VALUE_DOUBLE);
  addSetting("catchable_area_w", &dCatchableAreaW, GENERIC_VALUE_DOUBLE);
  addSetting("catch_probability", &dCatchProbability, GENERIC_VALUE_DOUBLE);
  addSetting("catch_ban_cycle", &iCatchBanCycle, GENERIC_VALUE_INTEGER);
  addSetting("goalie_max_moves", &iGoalieMaxMoves, GENERIC_VALUE_INTEGER);
  // ball_size is the second input of dMaximalKickDist.
  addSetting("ball_size", &dBallSize, GENERIC_VALUE_DOUBLE);
  addSetting("ball_decay", &dBallDecay, GENERIC_VALUE_DOUBLE);
  addSetting("ball_rand", &dBallRand, GENERIC_VALUE_DOUBLE);
  addSetting("ball_weight", &dBallWeight, GENERIC_VALUE_DOUBLE);
  addSetting("ball_speed_max", &dBallSpeedMax, GENERIC_VALUE_DOUBLE);
  addSetting("ball_accel_max", &dBallAccelMax, GENERIC_VALUE_DOUBLE);
  addSetting("wind_force", &dWindForce, GENERIC_VALUE_DOUBLE);
  addSetting("wind_dir", &dWindDir, GENERIC_VALUE_DOUBLE);
  addSetting("wind_rand", &dWindRand, GENERIC_VALUE_DOUBLE);
  addSetting("wind_random", &bWindRandom, GENERIC_VALUE_BOOLEAN);
  // kickable_margin is the third input; with the defaults 0.7 + 0.3 + 0.085 the three give 1.085.
  addSetting("kickable_margin", &dKickableMargin, GENERIC_VALUE_DOUBLE);
  addSetting("ckick_margin", &dCkickMargin, GENERIC_VALUE_DOUBLE);
  addSetting("dash_power_rate", &dDashPowerRate, GENERIC_VALUE_DOUBLE);
  addSetting("kick_power_rate", &dKickPowerRate, GENERIC_VALUE_DOUBLE);
  addSetting("kick_rand", &dKickRand, GENERIC_VALUE_DOUBLE);
  addSetting("visible_angle", &dVisibleAngle, GENERIC_VALUE_DOUBLE);
  addSetting("audio_cut_dist", &dAudioCutDist, GENERIC_VALUE_DOUBLE);
  addSetting("quantize_step", &dQuantizeStep, GENERIC_VALUE_DOUBLE);
  addSetting("quantize_step_l", &dQuantizeStepL, GENERIC_VALUE_DOUBLE);
  // The power, moment and neck limits are registered as integers, unlike the double rates around
  // them, so they live in int members.
  addSetting("maxpower", &iMaxPower, GENERIC_VALUE_INTEGER);
  addSetting("minpower", &iMinPower, GENERIC_VALUE_INTEGER);
  addSetting("maxmoment", &iMaxMoment, GENERIC_VALUE_INTEGER);
  addSetting("minmoment", &iMinMoment, GENERIC_VALUE_INTEGER);
  addSetting("maxneckmoment", &iMaxNeckMoment, GENERIC_VALUE_INTEGER);
  addSetting("minneckmoment", &iMinNeckMoment, GENERIC_VALUE_INTEGER);
  addSetting("maxneckang", &iMaxNeckAng, GENERIC_VALUE_INTEGER);
  addSetting("minneckang", &iMinNeckAng, GENERIC_VALUE_INTEGER);
  // port, coach_port and olcoach_port are also in kLeftOutOfDigest, so the received values for
  // them never reach serverParamsHash, whatever is stored here.
  addSetting("port", &iPort, GENERIC_VALUE_INTEGER);
  addSetting("coach_port", &iCoachPort, GENERIC_VALUE_INTEGER);
  addSetting("olcoach_port", &iOlCoachPort, GENERIC_VALUE_INTEGER);
  addSetting("say_coach_cnt_max", &iSayCoachCntMax, GENERIC_VALUE_INTEGER);
  addSetting("say_coach_msg_size", &iSayCoachMsgSize, GENERIC_VALUE_INTEGER);
  addSetting("clang_win_size", &iClangWinSize, GENERIC_VALUE_INTEGER);
  addSetting("clang_define_win", &iClangDefineWin, GENERIC_VALUE_INTEGER);
  addSetting("clang_meta_win", &iClangMetaWin, GENERIC_VALUE_INTEGER);
  addSetting("clang_advice_win", &iClangAdviceWin, GENERIC_VALUE_INTEGER);
  addSetting("clang_info_win", &iClangInfoWin, GENERIC_VALUE_INTEGER);
  addSetting("clang_mess_delay", &iClangMessDelay, GENERIC_VALUE_INTEGER);
  addSetting("clang_mess_per_cycle", &iClangMessPerCycle, GENERIC_VALUE_INTEGER);
  addSetting("send_vi_step", &iSendViStep, GENERIC_VALUE_INTEGER);
  addSetting("simulator_step", &iSimulatorStep, GENERIC_VALUE_INTEGER);
  addSetting("send_step", &iSendStep, GENERIC_VALUE_INTEGER);
  addSetting("recv_step", &iRecvStep, GENERIC_VALUE_INTEGER);
  addSetting("half_time", &iHalfTime, GENERIC_VALUE_INTEGER);
  addSetting("drop_ball_time", &iDropBallTime, GENERIC_VALUE_INTEGER);
  addSetting("say_msg_size", &iSayMsgSize, GENERIC_VALUE_INTEGER);
  addSetting("use_offside", &bUseOffside, GENERIC_VALUE_BOOLEAN);
  addSetting("offside_active_area_size", &dOffsideActiveAreaSize, GENERIC_VALUE_DOUBLE);
  addSetting("forbid_kick_off_offside", &bForbidKickOffOffside, GENERIC_VALUE_BOOLEAN);
  addSetting("offside_kick_margin", &dOffsideKickMargin, GENERIC_VALUE_DOUBLE);
  addSetting("verbose", &bVerbose, GENERIC_VALUE_BOOLEAN);
  addSetting("log_times", &bLogTimes, GENERIC_VALUE_BOOLEAN);
  addSetting("synch_mode", &bSynchMode, GENERIC_VALUE_BOOLEAN);
  addSetting("fullstate_l", &bFullStateL, GENERIC_VALUE_BOOLEAN);
  addSetting("fullstate_r", &bFullStateR, GENERIC_VALUE_BOOLEAN);
  addSetting("pt_max", &iPtMax, GENERIC_VALUE_INTEGER);
  // random_seed is in kLeftOutOfDigest as well; serverFactsOf takes the seed from the received
  // pairs, not from this member.
  addSetting("random_seed", &iRandomSeed, GENERIC_VALUE_INTEGER);
  addSetting("player_types", &iPlayerTypes, GENERIC_VALUE_INTEGER);
  addSetting("subs_max", &iSubsMax, GENERIC_VALUE_INTEGER);
  addSetting("player_speed_max_delta_min", &dPlayerSpeedMaxDeltaMin, GENERIC_VALUE_DOUBLE);
  addSetting("player_speed_max_delta_max", &dPlayerSpeedMaxDeltaMax, GENERIC_VALUE_DOUBLE);
  addSetting("stamina_inc_max_delta_factor", &dStaminaIncMaxDeltaFactor, GENERIC_VALUE_DOUBLE);
  addSetting("player_decay_delta_min", &dPlayerDecayDeltaMin, GENERIC_VALUE_DOUBLE);
  addSetting("player_decay_delta_max", &dPlayerDecayDeltaMax, GENERIC_VALUE_DOUBLE);
  addSetting("inertia_moment_delta_factor", &dInertiaMomentDeltaFactor, GENERIC_VALUE_DOUBLE);
  addSetting("dash_power_rate_delta_min", &dDashPowerRateDeltaMin, GENERIC_VALUE_DOUBLE);
  addSetting("dash_power_rate_delta_max", &dDashPowerRateDeltaMax, GENERIC_VALUE_DOUBLE);
  addSetting("player_size_delta_factor", &dPlayerSizeDeltaFactor, GENERIC_VALUE_DOUBLE);
  addSetting("kickable_margin_delta_min", &dKickableMarginDeltaMin, GENERIC_VALUE_DOUBLE);
  addSetting("kickable_margin_delta_max", &dKickableMarginDeltaMax, GENERIC_VALUE_DOUBLE);
  addSetting("kick_rand_delta_factor", &dKickRandDeltaFactor, GENERIC_VALUE_DOUBLE);
  addSetting("extra_stamina_delta_min", &dExtraStaminaDeltaMin, GENERIC_VALUE_DOUBLE);
  addSetting("extra_stamina_delta_max", &dExtraStaminaDeltaMax, GENERIC_VALUE_DOUBLE);
  addSetting("effort_max_delta_factor", &dEffortMaxDeltaFactor, GENERIC_VALUE_DOUBLE);
  addSetting("effort_min_delta_factor", &dEffortMinDeltaFactor, GENERIC_VALUE_DOUBLE);
  // The new_ keys have members of their own, so setting new_dash_power_rate_delta_min leaves
  // dash_power_rate_delta_min untouched, and the reverse.
  addSetting("new_dash_power_rate_delta_min", &dNewDashPowerRateDeltaMin, GENERIC_VALUE_DOUBLE);
  addSetting("new_dash_power_rate_delta_max", &dNewDashPowerRateDeltaMax, GENERIC_VALUE_DOUBLE);
  addSetting("new_stamina_inc_max_delta_factor", &dNewStaminaIncMaxDeltaFactor,
             GENERIC_VALUE_DOUBLE);
  addSetting("pen_dist_x", &dPenDistX, GENERIC_VALUE_DOUBLE);
  addSetting("pen_max_goalie_dist_x", &dPenMaxGoalieDistX, GENERIC_VALUE_DOUBLE);
  addSetting("pen_allow_mult_kicks", &bPenAllowMultKicks, GENERIC_VALUE_BOOLEAN);
  addSetting("tackle_dist", &dTackleDist, GENERIC_VALUE_DOUBLE);
  addSetting("tackle_back_dist", &dTackleBackDist, GENERIC_VALUE_DOUBLE);
  addSetting("tackle_width", &dTackleWidth, GENERIC_VALUE_DOUBLE);
  addSetting("tackle_exponent", &dTackleExponent, GENERIC_VALUE_DOUBLE);
  addSetting("tackle_cycles", &iTackleCycles, GENERIC_VALUE_INTEGER);
  addSetting("tackle_power_rate", &dTacklePowerRate, GENERIC_VALUE_DOUBLE);
  addSetting("effort_max", &dEffortMax, GENERIC_VALUE_DOUBLE);
  addSetting("slow_down_factor", &iSlowDownFactor, GENERIC_VALUE_INTEGER);
  addSetting("visible_distance", &dVisibleDistance, GENERIC_VALUE_DOUBLE);
  addSetting("extra_stamina", &dExtraStamina, GENERIC_VALUE_DOUBLE);
  // Unlike every other key, this one is the member's name rather than a server parameter name.
  // Because setValue and readValues recompute right after writing, a value given under this key is
  // replaced at once by kickable_margin + player_size + ball_size; only setMaximalKickDist keeps
  // another value, and only until the next recompute.
  addSetting("dMaximalKickDist", &dMaximalKickDist, GENERIC_VALUE_DOUBLE);
  // Recomputing after the last registration makes the derived value follow the input defaults even
  // if one of their initializers changes; with the present defaults it yields 1.085, the same as
  // dMaximalKickDist's own initializer.
  recomputeMaximalKickDist();
}

// The recompute runs after every key, related to the kick distance or not, and whether or not the
// base accepted the value; the base's result is passed back unchanged.
bool ServerSettings::setValue(const char* strName, const char* strValue) {
  bool bResult = GenericValues::setValue(strName, strValue);
  recomputeMaximalKickDist();
  return bResult;
}

// A recompute after the whole file means the order of the three inputs within the file does not
// matter; it also runs when the base reports failure, so whatever values the base did store are
// reflected in the sum.
bool ServerSettings::readValues(const char* strFile, const char* strSeparator) {
  bool bResult = GenericValues::readValues(strFile, strSeparator);
  recomputeMaximalKickDist();
  return bResult;
}

// setPlayerSize(0.4) with the other defaults gives 0.7 + 0.4 + 0.085 = 1.185; zero or negative
// sizes are stored and summed as given.
bool ServerSettings::setPlayerSize(double dValue) {
  dPlayerSize = dValue;
  recomputeMaximalKickDist();
  return true;
}

// setBallSize(0.1) with the default player size and margin gives 0.7 + 0.3 + 0.1 = 1.1.
bool ServerSettings::setBallSize(double dValue) {
  dBallSize = dValue;
  recomputeMaximalKickDist();
  return true;
}

// setKickableMargin(1.0) with the default sizes gives 1.0 + 0.3 + 0.085 = 1.385.
bool ServerSettings::setKickableMargin(double dValue) {
  dKickableMargin = dValue;
  recomputeMaximalKickDist();
  return true;
}

// The farthest a ball can be from a player's centre and still be kicked.
void ServerSettings::recomputeMaximalKickDist() {
  // A plain sum with no clamping; it overwrites whatever setMaximalKickDist or the
  // dMaximalKickDist key had stored.
  dMaximalKickDist = dKickableMargin + dPlayerSize + dBallSize;
}
