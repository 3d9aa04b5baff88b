#pragma once

#include "geometry/VecPosition.h"
#include "lab/MessagingQueue.h"
#include "soccer/SoccerTypes.h"

class WorldModel;

// The experiment field: turns "put this player (or the ball) at this point" into a trainer
// move command and queues it. Nothing is sent here and the world model is only read (the two
// team names); the run loop sends the queue at the end of its step. Coordinates go out
// unchanged, in the server's global field coordinates.
class CampoExperimento {
 public:
  explicit CampoExperimento(WorldModel* wm = nullptr) : mWm(wm) {}

  void setWorldModel(WorldModel* wm) { mWm = wm; }

  // "(move (player TEAM SHIRT) X Y [0 [0.0 0.0]])": the own team's name for a teammate, the
  // opponent team's otherwise (a non-player gets the opponent name and shirt -1).
  void PosicionaJogador(ObjectT player, VecPosition pos);
  // "(move (ball) X Y [0 [0.0 0.0]])".
  void PosicionaBola(VecPosition pos);
  // "(move (player TEAM SHIRT) X Y BODY 0 0)": placed, turned to the body direction and at rest.
  void PosicionaJogador(ObjectT player, VecPosition pos, AngDeg angBody);
  // "(move (ball) X Y VX VY)": placed and set moving with that velocity.
  void PosicionaBola(VecPosition pos, VecPosition vel);
  // "(change_mode MODE)", queued with the moves, so it reaches the server after those of the
  // same step and before the run loop's own play-mode changes.
  void MudaModoDeJogo(const char* strPlayMode);

  // The moves queued so far (the run loop sends them from here, every cycle, without a copy).
  const MessagingQueue& MessageQueue() const { return mQueue; }

 private:
  WorldModel* mWm;
  MessagingQueue mQueue;
};
