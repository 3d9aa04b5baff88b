/*
 * Builds the parameter lists sent to each client and renders them as S-expressions. serverParams
 * copies a fixed table in alphabetical order and overwrites the entries the command line decides,
 * so the table's key order is the order on the wire. playerParams builds its list directly from
 * the type ranges and the seed. paramMessage turns any list into one message, and
 * playerTypeMessage applies it to one drawn type.
 */
#include "ParamMessages.h"

#include <cmath>

#include "Format.h"

namespace fieldsim {

namespace {

// The server parameters in alphabetical order with this simulator's fixed values; the ones the
// command line decides are filled in by serverParams().
const ParamList kServerDefaults = {
    {"audio_cut_dist", "50"},
    {"auto_mode", "0"},
    {"back_passes", "1"},
    {"ball_accel_max", "2.7"},
    {"ball_decay", "0.94"},
    {"ball_rand", "0.05"},
    {"ball_size", "0.085"},
    {"ball_speed_max", "3"},
    {"ball_stuck_area", "3"},
    {"ball_weight", "0.2"},
    {"catch_ban_cycle", "5"},
    {"catch_probability", "1"},
    {"catchable_area_l", "1.2"},
    {"catchable_area_w", "1"},
    {"ckick_margin", "1"},
    {"clang_advice_win", "1"},
    {"clang_define_win", "1"},
    {"clang_del_win", "1"},
    {"clang_info_win", "1"},
    {"clang_mess_delay", "50"},
    {"clang_mess_per_cycle", "1"},
    {"clang_meta_win", "1"},
    {"clang_rule_win", "1"},
    {"clang_win_size", "300"},
    {"coach", "1"},
    {"coach_port", "6001"},
    {"coach_w_referee", "0"},
    {"connect_wait", "300"},
    {"control_radius", "2"},
    {"dash_power_rate", "0.006"},
    {"drop_ball_time", "100"},
    {"effort_dec", "0.005"},
    {"effort_dec_thr", "0.3"},
    {"effort_inc", "0.01"},
    {"effort_inc_thr", "0.6"},
    {"effort_init", "1"},
    {"effort_min", "0.6"},
    {"extra_stamina", "50"},
    {"forbid_kick_off_offside", "1"},
    {"free_kick_faults", "1"},
    {"freeform_send_period", "20"},
    {"freeform_wait_period", "600"},
    {"fullstate_l", "0"},
    {"fullstate_r", "0"},
    {"game_log_compression", "0"},
    {"game_log_dated", "1"},
    {"game_log_dir", "\"./\""},
    {"game_log_fixed", "0"},
    {"game_log_fixed_name", "\"fieldsim\""},
    {"game_log_version", "6"},
    {"game_logging", "0"},
    {"game_over_wait", "100"},
    {"goal_width", "14.02"},
    {"goalie_max_moves", "2"},
    {"half_time", "300"},
    {"hear_decay", "1"},
    {"hear_inc", "1"},
    {"hear_max", "1"},
    {"inertia_moment", "5"},
    {"keepaway", "0"},
    {"keepaway_length", "20"},
    {"keepaway_log_dated", "1"},
    {"keepaway_log_dir", "\"./\""},
    {"keepaway_log_fixed", "0"},
    {"keepaway_log_fixed_name", "\"fieldsim\""},
    {"keepaway_logging", "0"},
    {"keepaway_start", "-1"},
    {"keepaway_width", "20"},
    {"kick_off_wait", "100"},
    {"kick_power_rate", "0.027"},
    {"kick_rand", "0.1"},
    {"kick_rand_factor_l", "1"},
    {"kick_rand_factor_r", "1"},
    {"kickable_margin", "0.7"},
    {"landmark_file", "\"\""},
    {"log_date_format", "\"%Y%m%d%H%M%S-\""},
    {"log_times", "0"},
    {"max_back_tackle_power", "0"},
    {"max_goal_kicks", "3"},
    {"max_tackle_power", "100"},
    {"maxmoment", "180"},
    {"maxneckang", "90"},
    {"maxneckmoment", "180"},
    {"maxpower", "100"},
    {"minmoment", "-180"},
    {"minneckang", "-90"},
    {"minneckmoment", "-180"},
    {"minpower", "-100"},
    {"nr_extra_halfs", "2"},
    {"nr_normal_halfs", "2"},
    {"offside_active_area_size", "2.5"},
    {"offside_kick_margin", "9.15"},
    {"olcoach_port", "6002"},
    {"old_coach_hear", "0"},
    {"pen_allow_mult_kicks", "1"},
    {"pen_before_setup_wait", "10"},
    {"pen_coach_moves_players", "1"},
    {"pen_dist_x", "42.5"},
    {"pen_max_extra_kicks", "5"},
    {"pen_max_goalie_dist_x", "14"},
    {"pen_nr_kicks", "5"},
    {"pen_random_winner", "0"},
    {"pen_ready_wait", "10"},
    {"pen_setup_wait", "70"},
    {"pen_taken_wait", "150"},
    {"penalty_shoot_outs", "1"},
    {"player_accel_max", "1"},
    {"player_decay", "0.4"},
    {"player_rand", "0.1"},
    {"player_size", "0.3"},
    {"player_speed_max", "1.05"},
    {"player_speed_max_min", "0.75"},
    {"player_weight", "60"},
    {"point_to_ban", "5"},
    {"point_to_duration", "20"},
    {"port", "6000"},
    {"prand_factor_l", "1"},
    {"prand_factor_r", "1"},
    {"profile", "0"},
    {"proper_goal_kicks", "0"},
    {"quantize_step", "0.1"},
    {"quantize_step_l", "0.01"},
    {"record_messages", "0"},
    {"recover_dec", "0.002"},
    {"recover_dec_thr", "0.3"},
    {"recover_init", "1"},
    {"recover_min", "0.5"},
    {"recv_step", "10"},
    {"say_coach_cnt_max", "128"},
    {"say_coach_msg_size", "128"},
    {"say_msg_size", "10"},
    {"send_comms", "0"},
    {"send_step", "150"},
    {"send_vi_step", "100"},
    {"sense_body_step", "100"},
    {"simulator_step", "100"},
    {"slow_down_factor", "1"},
    {"slowness_on_top_for_left_team", "1"},
    {"slowness_on_top_for_right_team", "1"},
    {"stamina_inc_max", "45"},
    {"stamina_max", "8000"},
    {"start_goal_l", "0"},
    {"start_goal_r", "0"},
    {"stopped_ball_vel", "0.01"},
    {"synch_micro_sleep", "1"},
    {"synch_mode", "0"},
    {"synch_offset", "60"},
    {"synch_see_offset", "0"},
    {"tackle_back_dist", "0"},
    {"tackle_cycles", "10"},
    {"tackle_dist", "2"},
    {"tackle_exponent", "6"},
    {"tackle_power_rate", "0.027"},
    {"tackle_width", "1.25"},
    {"team_actuator_noise", "0"},
    {"team_l_start", "\"\""},
    {"team_r_start", "\"\""},
    {"text_log_compression", "0"},
    {"text_log_dated", "1"},
    {"text_log_dir", "\"./\""},
    {"text_log_fixed", "0"},
    {"text_log_fixed_name", "\"fieldsim\""},
    {"text_logging", "0"},
    {"use_offside", "1"},
    {"verbose", "0"},
    {"visible_angle", "90"},
    {"visible_distance", "3"},
    {"wind_ang", "0"},
    {"wind_dir", "0"},
    {"wind_force", "0"},
    {"wind_none", "0"},
    {"wind_rand", "0"},
    {"wind_random", "0"},
};

// Overwrites the value of each pair whose key matches and never appends, so a key absent from
// kServerDefaults is silently not sent; keeping every key in the table is what keeps the message
// alphabetical.
void set(ParamList& list, const std::string& key, const std::string& value) {
  for (auto& kv : list)
    if (kv.first == key) kv.second = value;
}

// Every numeric value in the player messages goes through paramNumber, the same text form
// PlayerTypes rounds drawn values through, so the numbers sent and the numbers the engine uses
// agree.
std::string num(double v) {
  return paramNumber(v);
}

}  // namespace

// The command line decides the ports, synch mode, the three step lengths (all set to the one
// simulator step), the half length and the kick-off wait. nr_extra_halfs and penalty_shoot_outs
// are announced as 0, replacing the table's 2 and 1.
ParamList serverParams(const SimConfig& cfg) {
  // A fresh copy on each call, so the shared table is never modified and the same cfg always gives
  // the same list.
  ParamList list = kServerDefaults;
  set(list, "coach_port", std::to_string(cfg.coachPort));
  set(list, "olcoach_port", std::to_string(cfg.olcoachPort));
  set(list, "synch_mode", cfg.synch ? "1" : "0");
  set(list, "simulator_step", std::to_string(cfg.stepMs));
  set(list, "send_vi_step", std::to_string(cfg.stepMs));
  set(list, "sense_body_step", std::to_string(cfg.stepMs));
  // half_time is in seconds; it is at least one so that no client divides by it as zero.
  long halfSeconds = std::lround(static_cast<double>(cfg.halfCycles) * cfg.stepMs / 1000.0);
  set(list, "half_time", std::to_string(halfSeconds < 1 ? 1 : halfSeconds));
  set(list, "kick_off_wait", std::to_string(cfg.kickoffWait));
  set(list, "nr_extra_halfs", "0");
  set(list, "penalty_shoot_outs", "0");
  return list;
}

// Keys are written out in alphabetical order by hand, so a new key must go at its sorted place.
// The dash_power_rate deltas are fixed at 0. subs_max is the same kSubsMax that Protocol checks
// substitutions against, and player_types is the number of types makePlayerTypes builds.
ParamList playerParams(const HeteroRanges& r, std::uint32_t seed) {
  return {
      {"allow_mult_default_type", "0"},
      {"dash_power_rate_delta_max", "0"},
      {"dash_power_rate_delta_min", "0"},
      {"effort_max_delta_factor", num(r.effortMaxDeltaFactor)},
      {"effort_min_delta_factor", num(r.effortMinDeltaFactor)},
      {"extra_stamina_delta_max", num(r.extraStaminaDeltaMax)},
      {"extra_stamina_delta_min", num(r.extraStaminaDeltaMin)},
      {"inertia_moment_delta_factor", num(r.inertiaMomentDeltaFactor)},
      {"kick_rand_delta_factor", num(r.kickRandDeltaFactor)},
      {"kickable_margin_delta_max", num(r.kickableMarginDeltaMax)},
      {"kickable_margin_delta_min", num(r.kickableMarginDeltaMin)},
      {"new_dash_power_rate_delta_max", num(r.newDashPowerRateDeltaMax)},
      {"new_dash_power_rate_delta_min", num(r.newDashPowerRateDeltaMin)},
      {"new_stamina_inc_max_delta_factor", num(r.newStaminaIncMaxDeltaFactor)},
      {"player_decay_delta_max", num(r.playerDecayDeltaMax)},
      {"player_decay_delta_min", num(r.playerDecayDeltaMin)},
      {"player_size_delta_factor", num(r.playerSizeDeltaFactor)},
      {"player_speed_max_delta_max", num(r.playerSpeedMaxDeltaMax)},
      {"player_speed_max_delta_min", num(r.playerSpeedMaxDeltaMin)},
      {"player_types", std::to_string(kPlayerTypes)},
      {"pt_max", std::to_string(kPtMax)},
      {"random_seed", std::to_string(seed)},
      {"stamina_inc_max_delta_factor", num(r.staminaIncMaxDeltaFactor)},
      {"subs_max", std::to_string(kSubsMax)},
  };
}

// Renders "(head (k1 v1)(k2 v2))", with one blank after the head and none between pairs; an empty
// list gives "(head )". Values are inserted as they stand, so text values such as game_log_dir
// carry their own quotes from the table.
std::string paramMessage(const std::string& head, const ParamList& list) {
  std::string out = "(" + head + " ";
  for (const auto& kv : list) {
    out += '(';
    out += kv.first;
    out += ' ';
    out += kv.second;
    out += ')';
  }
  out += ')';
  return out;
}

// Fields follow this fixed order with id first, not alphabetical order. Each value is the type's
// stored number, which for drawn types is already rounded, so the text matches what the engine
// uses.
std::string playerTypeMessage(const PlayerType& t) {
  return paramMessage("player_type", {
                                         {"id", std::to_string(t.id)},
                                         {"player_speed_max", num(t.playerSpeedMax)},
                                         {"stamina_inc_max", num(t.staminaIncMax)},
                                         {"player_decay", num(t.playerDecay)},
                                         {"inertia_moment", num(t.inertiaMoment)},
                                         {"dash_power_rate", num(t.dashPowerRate)},
                                         {"player_size", num(t.playerSize)},
                                         {"kickable_margin", num(t.kickableMargin)},
                                         {"kick_rand", num(t.kickRand)},
                                         {"extra_stamina", num(t.extraStamina)},
                                         {"effort_max", num(t.effortMax)},
                                         {"effort_min", num(t.effortMin)},
                                     });
}

}  // namespace fieldsim
