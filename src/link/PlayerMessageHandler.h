#pragma once

// The steps only a player client takes on the messages a server sends to players: installed in
// the message receiver (SenseHandler::setPlayerMessageHandler) by a player's program, never by a
// coach's. The receiver reads the see, sense_body and full-state heads itself for every client
// (their texts, times and the full state's objects into the world model); it calls these entry
// points for the rest. Without one installed, a teammate's message is refused, a body message
// arms no alarm (nor does anything install one), and a body message in full-state mode updates
// nothing further. All run on the reception thread, inside the handled message's UpdateBatch.
class PlayerMessageHandler {
 public:
  virtual ~PlayerMessageHandler() = default;

  // A body message of cycle iCycle arrived, before the receiver stores it; called for a client
  // with a player number only. The player times its commands from here (the alarm).
  virtual void bodyMessageArrived(int iCycle) = 0;
  // A visual message of cycle iCycle was taken: the cycle of the last body message, the first
  // visual message of that cycle. The rhythm of the views the alarm follows.
  virtual void seeMessageArrived(int iCycle) = 0;
  // A body message in full-state mode, after the receiver stored its text and time: the
  // player's body update from it. Its result is not the message's.
  virtual bool updateAfterSenseMessage() = 0;
  // A message heard from a player, "(hear TIME DIRECTION SENDER "TEXT")", heard at iTime; the
  // receiver calls it for a client with a player number only. True when a teammate's message
  // was stored.
  virtual bool analyzePlayerMessage(int iTime, char* msg) = 0;
};
