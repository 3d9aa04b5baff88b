#pragma once
// Where the scripted players stand: their kick-off places and their spots during play.
#include "World.h"

namespace fieldsim {

// The player's place for a kick-off, in its own half.
Vec kickOffSpot(Side side, int unum);
// The spot a player holds during play: its formation place moved with the ball.
Vec playSpot(const World& w, const Player& p);
// +1 for the team that attacks towards positive x (left), -1 for the other.
inline double attackSign(Side s) {
  return s == Side::Left ? 1.0 : -1.0;
}

}  // namespace fieldsim
