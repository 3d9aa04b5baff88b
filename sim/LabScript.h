#pragma once
// The players' reactions in the trainer's laboratory. After the trainer has placed players and
// ball and the play is on: the player within kicking distance of a resting ball passes to the
// teammate its kick direction points to, hard enough to reach it; the opponent nearest to the
// pass line runs to cut it; the receiver stops a ball that reaches it. Everybody else stands.
#include "World.h"

namespace fieldsim {

class LabScript {
 public:
  // One cycle of decisions while the play is on.
  void playOnCycle(World& w);
  // The trainer changed the scene (moved something, changed the play mode): forget the pass.
  void reset() { pass_ = Pass{}; }

  bool passInFlight() const { return pass_.active; }

 private:
  struct Pass {
    bool active = false;
    int kicker = -1, receiver = -1, interceptor = -1;
    int cycles = 0;
    int reactionDelay = 0;
    Vec lastBall;  // where the ball was at the start of the last cycle
  };

  void startPass(World& w, int kicker);
  void followPass(World& w);

  Pass pass_;
};

// The teammate that a kick from `kicker` in the direction of the ball points to, or -1.
int passReceiver(const World& w, int kicker);

}  // namespace fieldsim
