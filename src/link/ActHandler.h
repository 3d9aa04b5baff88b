#pragma once

#include <string>

#include "link/DatagramBatch.h"
#include "soccer/SoccerCommand.h"
#include "soccer/Time.h"

class Connection;
class ServerSettings;
class WorldModel;

// The only way the client's logic sends anything to the server: a text at once, a text with a
// pause of one simulation step before and after it (so that the server has answered before the
// caller goes on), or a command at once.
//
// It also keeps a player's per-cycle command queue (one primary command and up to 13 secondary
// ones), which a player's alarm signal drains once per cycle. A coach never fills it and never
// arms that alarm.
//
// One thread sends through one ActHandler: the coach's thread through the program's, the console
// thread through one of its own. SS is the program's server set and WM is read through its
// reader-side accessors.
class ActHandler {
 public:
  static constexpr int kMaxCommands = 14;

  // Every command illegal, no secondaries; makes this the process-wide ACT.
  ActHandler(Connection* c, WorldModel* wm, ServerSettings* ss);
  ~ActHandler();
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
  // Empties the queue, waits simulator_step milliseconds, sends, waits again.
  bool sendMessage(const char* msg);
  // False for an illegal command or one whose text is refused (nothing sent); else sends it.
  bool sendCommandDirect(SoccerCommand soc);
  // The command's text through sendMessage.
  bool sendCommand(SoccerCommand soc);

  // A primary command replaces the primary slot; a secondary one replaces the queued secondary
  // of its kind or is appended (at most 13). False for an illegal command or a full queue.
  bool putCommandInQueue(SoccerCommand soc);
  void emptyQueue();
  bool isQueueEmpty();
  SoccerCommand getPrimaryCommand();
  // Sends the queue as one message, at most once per cycle (see the .cpp).
  bool sendCommands();

 private:
  static constexpr int kMaxSecondaryCommands = kMaxCommands - 1;

  // Sends the texts an open batch holds.
  void sendHeld();
  // Sleeps the calling thread for one simulation step.
  void waitOneStep() const;
  // Appends the command's text to strMsg; false (with an error line) when it was refused.
  bool appendCommandText(SoccerCommand& soc, const char* strKind, std::string& strMsg);

  Connection* connection;
  ServerSettings* SS;
  WorldModel* WM;

  SoccerCommand m_queueOneCycleCommand;
  // The secondaries; the last slot only carries the primary to the world model with them.
  SoccerCommand m_queueMultipleCommands[kMaxCommands];
  int m_iMultipleCommands = 0;
  Time mTimeLastSent{-1, 0};

  int mBatchDepth = 0;
  DatagramBatch mHeld;
};

// The most recently constructed ActHandler (null when none lives); the alarm-signal handler
// sends through it.
extern ActHandler* ACT;

// The alarm-signal handler of a player: sends the queued commands through ACT.
void sigalarmHandler(int i);
