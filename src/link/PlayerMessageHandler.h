#pragma once

// The steps only a player client takes on the messages a server sends to players: installed in
// the message receiver (SenseHandler::setPlayerMessageHandler) by a player's program, never by a
// coach's. The receiver reads the see, sense_body and full-state heads itself for every client
// (their texts, times and the full state's objects into the world model); it calls these entry
// points for the rest. Without one installed, a teammate's message is refused, a body message
// arms no alarm, and a body message in full-state mode updates nothing further. All run on the
// reception thread, inside the handled message's UpdateBatch.
class PlayerMessageHandler {
 public:
  virtual ~PlayerMessageHandler() = default;

  // A body message in full-state mode, after the receiver stored its text and time: the
  // player's body update from it. Its result is not the message's.
  virtual bool updateAfterSenseMessage() = 0;
  // The fraction of a cycle after a body message at which the alarm sends the queued commands
  // when a visual message is due late in the cycle (the client's wait_see_end, or lower when the
  // player found the server missing its commands).
  virtual double getFractionWaitSeeEndForUpdate() const = 0;
  // A message heard from a player, "(hear TIME DIRECTION SENDER "TEXT")", heard at iTime; the
  // receiver calls it for a client with a player number only. True when a teammate's message
  // was stored.
  virtual bool analyzePlayerMessage(int iTime, char* msg) = 0;
};
