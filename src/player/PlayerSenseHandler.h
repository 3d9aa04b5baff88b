#pragma once

#include "link/PlayerMessageHandler.h"

class PlayerWorldModel;

// A player client's steps on the messages a server sends to players, for the message receiver
// (SenseHandler::setPlayerMessageHandler): the body update in full-state mode and the alarm's
// late fraction come from the player's world model; a teammate's message is read here and
// stored in it. Reception thread only.
class PlayerSenseHandler : public PlayerMessageHandler {
 public:
  explicit PlayerSenseHandler(PlayerWorldModel* wm) : WM(wm) {}

  bool updateAfterSenseMessage() override;
  double getFractionWaitSeeEndForUpdate() const override;
  // "(hear TIME DIRECTION our SENDER "TEXT")" from a teammate (shirt 1..11): texts shorter than
  // 4 characters ("communication string too small") and messages more than 2 cycles older than
  // the current cycle ("communication string too old time: N cycles"), both logged at level
  // 600, are refused; the rest is stored (storePlayerMessage) with its time as the last hear
  // time. A message cut before its closing quote ends with the datagram.
  bool analyzePlayerMessage(int iTime, char* msg) override;

 private:
  PlayerWorldModel* WM;
};
