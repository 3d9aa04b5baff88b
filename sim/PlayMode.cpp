/*
 * Maps play modes to the server's words in both directions through one table, and tells which side
 * restarts a set play. Both lookups scan kWords linearly, so the table is the only place a word is
 * defined.
 */
#include "PlayMode.h"

namespace fieldsim {

namespace {
struct ModeWord {
  PlayMode mode;
  std::string_view word;
};
// Each enumerator appears once, so the two lookups are inverses for every listed mode.
constexpr ModeWord kWords[] = {
    {PlayMode::BeforeKickOff, "before_kick_off"},
    {PlayMode::KickOffL, "kick_off_l"},
    {PlayMode::KickOffR, "kick_off_r"},
    {PlayMode::KickInL, "kick_in_l"},
    {PlayMode::KickInR, "kick_in_r"},
    {PlayMode::CornerKickL, "corner_kick_l"},
    {PlayMode::CornerKickR, "corner_kick_r"},
    {PlayMode::GoalKickL, "goal_kick_l"},
    {PlayMode::GoalKickR, "goal_kick_r"},
    {PlayMode::GoalL, "goal_l"},
    {PlayMode::GoalR, "goal_r"},
    {PlayMode::FreeKickFaultL, "free_kick_fault_l"},
    {PlayMode::FreeKickFaultR, "free_kick_fault_r"},
    {PlayMode::FreeKickL, "free_kick_l"},
    {PlayMode::FreeKickR, "free_kick_r"},
    {PlayMode::IndirectFreeKickR, "indirect_free_kick_r"},
    {PlayMode::IndirectFreeKickL, "indirect_free_kick_l"},
    {PlayMode::BackPassL, "back_pass_l"},
    {PlayMode::BackPassR, "back_pass_r"},
    {PlayMode::OffsideL, "offside_l"},
    {PlayMode::OffsideR, "offside_r"},
    {PlayMode::PlayOn, "play_on"},
    {PlayMode::TimeOver, "time_over"},
    {PlayMode::PenaltySetupL, "penalty_setup_left"},
    {PlayMode::PenaltySetupR, "penalty_setup_right"},
    {PlayMode::PenaltyReadyL, "penalty_ready_left"},
    {PlayMode::PenaltyReadyR, "penalty_ready_right"},
    {PlayMode::PenaltyTakenL, "penalty_taken_left"},
    {PlayMode::PenaltyTakenR, "penalty_taken_right"},
    {PlayMode::PlayOff, "play_off"},
};
}  // namespace

std::string_view playModeWord(PlayMode m) {
  for (const auto& w : kWords)
    if (w.mode == m) return w.word;
  // Reached only for a value that is not in the table, such as an integer cast to PlayMode.
  return "play_off";
}

// Exact, case-sensitive match. Any listed word is accepted, including goal_l, time_over and the
// penalty modes.
bool playModeFromWord(std::string_view word, PlayMode& out) {
  for (const auto& w : kWords) {
    if (w.word == word) {
      out = w.mode;
      return true;
    }
  }
  return false;
}

bool restartSide(PlayMode m, Side& out) {
  switch (m) {
    case PlayMode::KickOffL:
    case PlayMode::KickInL:
    case PlayMode::CornerKickL:
    case PlayMode::GoalKickL:
    case PlayMode::FreeKickL:
    case PlayMode::IndirectFreeKickL:
    // A fault, back pass or offside by the right side gives the restart to the left, so offside_r
    // returns Left; the block below mirrors this for the right side.
    case PlayMode::FreeKickFaultR:
    case PlayMode::BackPassR:
    case PlayMode::OffsideR:
      out = Side::Left;
      return true;
    case PlayMode::KickOffR:
    case PlayMode::KickInR:
    case PlayMode::CornerKickR:
    case PlayMode::GoalKickR:
    case PlayMode::FreeKickR:
    case PlayMode::IndirectFreeKickR:
    case PlayMode::FreeKickFaultL:
    case PlayMode::BackPassL:
    case PlayMode::OffsideL:
      out = Side::Right;
      return true;
    // Goals, penalties, before_kick_off, time_over, play_on and play_off return false and leave
    // out unchanged.
    default:
      return false;
  }
}

}  // namespace fieldsim
