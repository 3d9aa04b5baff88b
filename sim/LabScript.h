#pragma once
// The players' reactions in the trainer's laboratory. After the trainer has placed players and
// ball and the play is on: the player within kicking distance of a resting ball passes to the
// teammate its kick direction points to, hard enough to reach it; the opponent nearest to the
// pass line runs to cut it; the receiver stops a ball that reaches it. Everybody else stands.
//
// A holder with no teammate in its kick direction, in a scene the trainer set and no pass has
// played yet, keeps the ball `kHoldCycles` cycles (the trainer may still be placing the scene)
// and then starts an attack (`LabAttack`: shots, dribbles, through passes, defenders, goalie).
// A direct pass always finds its receiver at once, so it never starts one.
#include "LabAttack.h"
#include "World.h"

namespace fieldsim {

class LabScript {
 public:
  // One cycle of decisions while the play is on; what the referee must answer.
  LabCall playOnCycle(World& w);
  // The trainer changed the scene (moved something, changed the play mode): forget the pass,
  // the attack and the holding.
  void reset() {
    pass_ = Pass{};
    attack_.stop();
    played_ = attacked_ = false;
    holder_ = -1;
    held_ = 0;
  }

  bool passInFlight() const { return pass_.active; }
  bool attackUnderWay() const { return attack_.active(); }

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
  LabAttack attack_;
  bool played_ = false;    // a pass or an attack has been played in this scene
  bool attacked_ = false;  // an attack has
  int holder_ = -1;        // who holds a resting ball without a pass to play, and how long
  int held_ = 0;
};

constexpr int kHoldCycles = 3;

// The teammate that a kick from `kicker` in the direction of the ball points to, or -1.
int passReceiver(const World& w, int kicker);

}  // namespace fieldsim
