#pragma once

#include "link/PlayerMessageHandler.h"

class PlayerWorldModel;

// A player client's steps on the messages a server sends to players, for the message receiver
// (SenseHandler::setPlayerMessageHandler): the body update in full-state mode comes from the
// player's world model; a teammate's message is read here and stored in it; and the alarm that
// sends the player's queued commands (PlayerCommandQueue, sigalarmHandler) is installed here and
// armed after each body message, outside synchronous mode, at a fraction of the cycle:
//   - with normal views (normal width, high quality), which come twice in three cycles, the
//     fractions follow a three-cycle rhythm: wait_see_begin, then the late fraction (a view is
//     due late in the cycle), then wait_no_see; a view two cycles after the previous one (half
//     frequency, or after a narrow view) restarts the rhythm at its second step;
//   - with narrow views (one each cycle, late) the late fraction; with any other view
//     wait_no_see.
// The late fraction is the world model's (getFractionWaitSeeEndForUpdate: the client's
// wait_see_end, lowered when the player found the server missing its commands).
// Reception thread only; constructed at start-up, where it takes the simulation step from the
// program's server parameters.
class PlayerSenseHandler : public PlayerMessageHandler {
 public:
  // Installs the alarm-signal handler (installAlarmHandler): a timer armed without it would end
  // the process.
  explicit PlayerSenseHandler(PlayerWorldModel* wm);

  // Arms the alarm (setitimer, once) at the fraction of the rhythm; nothing in synchronous mode.
  void bodyMessageArrived(int iCycle) override;
  void seeMessageArrived(int iCycle) override;
  bool updateAfterSenseMessage() override;
  // "(hear TIME DIRECTION our SENDER "TEXT")" from a teammate (shirt 1..11): texts shorter than
  // 4 characters ("communication string too small") and messages more than 2 cycles older than
  // the current cycle ("communication string too old time: N cycles"), both logged at level
  // 600, are refused; the rest is stored (storePlayerMessage) with its time as the last hear
  // time. A message cut before its closing quote ends with the datagram.
  bool analyzePlayerMessage(int iTime, char* msg) override;

 private:
  // The fraction of the cycle at which the alarm of this body message goes off; moves the
  // rhythm on by one step.
  double nextAlarmFraction();

  PlayerWorldModel* WM;
  // The simulation step in microseconds.
  int iSimStep;
  // The step of the three-cycle rhythm, and the cycle of the last visual message taken.
  int iTriCounter = 0;
  int mLastSeeCycle = -1;
};
