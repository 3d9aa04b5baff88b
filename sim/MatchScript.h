#pragma once
// The scripted players of a match: the nearest player of each team goes for the ball, the
// others hold their spots, a player with the ball passes to an open teammate ahead or shoots
// near the goal; the other team intercepts.
#include "World.h"

namespace fieldsim {

// Lets the player who holds the ball play it: a shot near the opponent's goal, else a pass to
// an open teammate ahead, else a short dribble forward. False when the ball is out of reach.
bool playBall(World& w, Player& holder);

// The cycle's decisions while the ball is in play.
void playOnCycle(World& w);

// The cycle's decisions during a restart for `taker` side: its nearest player walks to the
// ball and, when `mayKick`, plays it; opponents keep the free-kick distance. True when the
// restart was taken this cycle.
bool restartCycle(World& w, Side taker, bool mayKick);

// Everybody walks back to the kick-off places (after a goal, before a kick-off).
void returnToKickOffCycle(World& w);

// Where and when, roughly, the player can reach the ball on its predicted path, looking at
// most `horizon` cycles ahead; `reached` is false when it cannot within them, and `point` is
// then the ball's place at the horizon.
struct BallReach {
  bool reached;
  int cycles;
  Vec point;
};
BallReach reachBall(const World& w, const Player& p, int horizon);

// Predicted position of the ball after `cycles` cycles without anyone touching it.
Vec predictBall(const World& w, int cycles);

}  // namespace fieldsim
