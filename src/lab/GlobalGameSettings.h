#pragma once

#include "lab/MessagingQueue.h"

// Queues the trainer's play-mode and stamina commands of one laboratory step; the run loop
// sends them after the step's moves.
class GlobalGameSettings {
 public:
  // "(change_mode play_on)"
  void GameModePlayOn();
  // "(change_mode free_kick_l)"
  void GameModeFreeKickLeft();
  // "(recover)": every player's stamina is restored.
  void RecoverStamina();

  MessagingQueue& MessageQueue() { return mQueue; }
  const MessagingQueue& MessageQueue() const { return mQueue; }

 private:
  MessagingQueue mQueue;
};
