#pragma once
// Play modes with the soccer server's words for them.
#include <string_view>

namespace fieldsim {

enum class PlayMode {
  BeforeKickOff,
  KickOffL,
  KickOffR,
  KickInL,
  KickInR,
  CornerKickL,
  CornerKickR,
  GoalKickL,
  GoalKickR,
  GoalL,
  GoalR,
  FreeKickFaultL,
  FreeKickFaultR,
  FreeKickL,
  FreeKickR,
  IndirectFreeKickR,
  IndirectFreeKickL,
  BackPassL,
  BackPassR,
  OffsideL,
  OffsideR,
  PlayOn,
  TimeOver,
  PenaltySetupL,
  PenaltySetupR,
  PenaltyReadyL,
  PenaltyReadyR,
  PenaltyTakenL,
  PenaltyTakenR,
  PlayOff,
};

std::string_view playModeWord(PlayMode m);
// False for a word that names no play mode a trainer may set.
bool playModeFromWord(std::string_view word, PlayMode& out);

enum class Side { Left, Right };
inline Side opposite(Side s) {
  return s == Side::Left ? Side::Right : Side::Left;
}
inline char sideLetter(Side s) {
  return s == Side::Left ? 'l' : 'r';
}

// The side that takes the restart of a set-play mode (kick-offs, kick-ins, corners, goal kicks,
// free kicks); false for play on and the modes nobody restarts from.
bool restartSide(PlayMode m, Side& out);

}  // namespace fieldsim
