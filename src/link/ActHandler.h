#pragma once

#include <functional>
#include <utility>

#include "link/DatagramBatch.h"
#include "soccer/SoccerCommand.h"

class Connection;
class ServerSettings;

// The only way the client's logic sends anything to the server: a text at once, a text with a
// pause of one simulation step before and after it (so that the server has answered before the
// caller goes on), or a command at once. What every client sends goes through it; a player's
// per-cycle command queue is the player's own (src/player), which sends on the connection from
// its alarm and hooks itself to the waiting send here.
//
// One thread sends through one ActHandler: the coach's thread through the program's, the console
// thread through one of its own. SS is the program's server set (or a copy the sending thread
// owns), read for the simulation step and the command texts.
class ActHandler {
 public:
  ActHandler(Connection* c, ServerSettings* ss);
  ActHandler(const ActHandler&) = delete;
  ActHandler& operator=(const ActHandler&) = delete;

  // Sends msg as one datagram; the send result (true when an open batch takes it). msg is never
  // used as a format.
  bool sendMessageDirect(const char* msg);

  // Gathers what sendMessageDirect sends while it lives and sends it, in the same order, when
  // the outermost batch ends: the coach's loop opens one per pass, so the moves, play-mode
  // changes and (done) of a cycle reach the server together and it reads them in one wake-up
  // instead of one per datagram. Nothing else changes: each text is still a datagram of its
  // own. A batch that is full, or a waiting send (sendMessage), sends what is held first.
  class SendBatch {
   public:
    explicit SendBatch(ActHandler& act);
    ~SendBatch();
    SendBatch(const SendBatch&) = delete;
    SendBatch& operator=(const SendBatch&) = delete;

   private:
    ActHandler& mAct;
  };
  // Sends what an open batch holds, runs the waiting-send hook (a player empties its command
  // queue there), waits simulator_step milliseconds, sends, waits again.
  bool sendMessage(const char* msg);
  // False for an illegal command or one whose text is refused (nothing sent); else sends it.
  bool sendCommandDirect(SoccerCommand soc);
  // The command's text through sendMessage.
  bool sendCommand(SoccerCommand soc);

  // Start-up, on the thread that sends: what sendMessage does before its first pause (empty:
  // nothing, as for a coach). A player's command queue installs the emptying of its commands,
  // which the pauses would leave stale.
  void setWaitingSendHook(std::function<void()> hook) { mWaitingSendHook = std::move(hook); }

 private:
  // Sends the texts an open batch holds.
  void sendHeld();
  // Sleeps the calling thread for one simulation step.
  void waitOneStep() const;

  Connection* connection;
  ServerSettings* SS;
  std::function<void()> mWaitingSendHook;

  int mBatchDepth = 0;
  DatagramBatch mHeld;
};
