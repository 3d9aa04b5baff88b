/*
 * Moves the queued-command times and a waiting view change between a player's threads under one
 * mutex. Each call copies values in or out while it holds the lock, and none calls out while
 * holding it.
 */
#include "player/PlayerHandBack.h"

#include "worldmodel/WorldState.h"

void PlayerHandBack::shareQueuedCommandTimes(const SoccerCommand (&queued)[CMD_MAX_COMMANDS]) {
  std::lock_guard<std::mutex> lock(mMutex);
  // Only the times are copied. Each call overwrites every slot, so the table always holds the
  // times of the latest stamping.
  for (int c = 0; c < CMD_MAX_COMMANDS; ++c) mTimeQueued[c] = queued[c].time;
}

bool PlayerHandBack::wasQueuedActionPerformed(const WorldState& recv) const {
  // The cycle is worked out before locking, so only the walk over the table happens under the
  // lock. With a body message at cycle 50, only commands stamped 49 are tested.
  const Time timeBefore = recv.timeLastSenseMessage - 1;
  std::lock_guard<std::mutex> lock(mMutex);
  for (int c = 0; c < CMD_MAX_COMMANDS; ++c)
    if (mTimeQueued[c] == timeBefore && !recv.performedCommands[c]) return false;
  return true;
}

void PlayerHandBack::setChangeViewCommand(SoccerCommand soc) {
  std::lock_guard<std::mutex> lock(mMutex);
  mChangeView = soc;
}

SoccerCommand PlayerHandBack::takeChangeViewCommand() {
  std::lock_guard<std::mutex> lock(mMutex);
  SoccerCommand soc = mChangeView;
  // Resetting to a default command means a second call before the next set returns an illegal
  // command, so one view change is applied only once.
  mChangeView = SoccerCommand();
  return soc;
}
