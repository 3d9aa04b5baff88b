#pragma once

#include <mutex>

#include "soccer/SoccerCommand.h"
#include "soccer/SoccerTypes.h"
#include "soccer/Time.h"

class WorldState;

// The two values a player's threads hand to each other outside the picture, under a lock of
// their own: the times the reading thread stamped its queued commands with (for the reception
// thread's count of holes) and a view change the agent sent (which the reception thread's next
// update applies). The picture itself crosses through the world model's hand-over; these go the
// other way, from the reading thread to the reception thread, so they cannot ride on it.
//
// Which thread may call what: the reading thread shareQueuedCommandTimes; either thread
// setChangeViewCommand; the reception thread wasQueuedActionPerformed and
// takeChangeViewCommand. Each call takes the lock for its own copy only, and no call takes
// another lock while it holds this one, so it never waits on the world model's lock.
//
// The only such object of a player (PlayerWorldModel owns it); a coach never builds one.
class PlayerHandBack {
 public:
  PlayerHandBack() = default;
  PlayerHandBack(const PlayerHandBack&) = delete;
  PlayerHandBack& operator=(const PlayerHandBack&) = delete;

  // Reading thread: the queued commands as last stamped, one slot per command kind (their
  // kinds and times are copied).
  void shareQueuedCommandTimes(const SoccerCommand (&queued)[CMD_MAX_COMMANDS]);
  // Reception thread: false when a command queued one cycle before the last body message of
  // `recv` (its reception state) left its counter unchanged.
  bool wasQueuedActionPerformed(const WorldState& recv) const;

  // Either thread: the view change the next update applies (replacing one not yet taken).
  void setChangeViewCommand(SoccerCommand soc);
  // Reception thread: the view change set since the last call; an illegal command when none.
  SoccerCommand takeChangeViewCommand();

 private:
  mutable std::mutex mMutex;
  // Under mMutex: the time each command kind was last queued, and the waiting view change.
  Time mTimeQueued[CMD_MAX_COMMANDS];
  SoccerCommand mChangeView;
};
