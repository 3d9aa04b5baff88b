#pragma once

#include "soccer/SoccerTypes.h"

class WorldModel;

// The states of the direct-pass judge, in the order a pass goes through them.
enum StateT : int {
  stateINITIAL = 0,             // not yet looked at
  stateCOBRADOR = 1,            // the ball is with the kicker
  stateVALIDATE_PASS = 2,       // the ball has left the kicker: is it a pass?
  stateONGOING = 3,             // the pass is travelling
  stateVALIDATE_RECEPTION = 4,  // the ball reached the receiver or passed the target
  stateCORRECT = 5,             // final: correct pass
  stateINCORRECT = 6,           // final: incorrect pass
};

// What a judge needs to start watching: who kicks, who receives, and from which cycle.
class SM_ActivationData {
 public:
  SM_ActivationData(ObjectT cobrador, ObjectT recebedor, int initialCycle)
      : mInitialCycle(initialCycle), mCobrador(cobrador), mRecebedor(recebedor) {}

  int getInitialCycle() const { return mInitialCycle; }
  ObjectT getCobrador() const { return mCobrador; }
  ObjectT getRecebedor() const { return mRecebedor; }

 private:
  int mInitialCycle;
  ObjectT mCobrador;
  ObjectT mRecebedor;
};

// A judge that watches the field one cycle at a time.
class IF_StateMachine {
 public:
  virtual ~IF_StateMachine() = default;

  virtual bool isFinalState() = 0;
  virtual bool isActive() = 0;
  virtual void Activate(SM_ActivationData data) = 0;
  // One observation step; false when the scene became unusable.
  virtual bool run(WorldModel& wm) = 0;
  virtual StateT getState() = 0;
};
