#pragma once

#include <string>

#include "soccer/SoccerCommand.h"
#include "soccer/Time.h"

class ActHandler;
class Connection;
class PlayerWorldModel;
class ServerSettings;

// A player's per-cycle command queue: one primary command (kick, dash, turn, move, catch, ...)
// and up to 13 secondary ones (turn_neck, change_view, pointto, attentionto, ...), which the
// player's alarm (sigalarmHandler) sends once per cycle as one message on the connection, with
// the team message of the world model's communication string; the commands sent go to the
// world model's bookkeeping (PlayerWorldModel::processQueuedCommands).
//
// The reading thread fills the queue, and the alarm's handler sends it from whichever thread the
// signal interrupts (the queue keeps no lock: a signal handler may not wait for one). Built at
// start-up, it is the process-wide queue the alarm sends through (ALARM_QUEUE) until it is
// destroyed, and it empties itself before every waiting send of `act` (ActHandler::sendMessage,
// one queue per sender), whose pauses would leave its commands stale. SS is the program's server
// set, for the command texts. A coach never builds one.
class PlayerCommandQueue {
 public:
  // The queue and the commands of one message: 14 at most (CMD_MAX_COMMANDS kinds).
  static constexpr int kMaxCommands = 14;

  // Every command illegal, no secondaries; act may be null (no waiting send to hook into).
  PlayerCommandQueue(Connection* c, ActHandler* act, PlayerWorldModel* wm, ServerSettings* ss);
  ~PlayerCommandQueue();
  PlayerCommandQueue(const PlayerCommandQueue&) = delete;
  PlayerCommandQueue& operator=(const PlayerCommandQueue&) = delete;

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

  // Appends the command's text to strMsg; false (with an error line) when it was refused.
  bool appendCommandText(SoccerCommand& soc, const char* strKind, std::string& strMsg);

  Connection* connection;
  ActHandler* mAct;
  PlayerWorldModel* WM;
  ServerSettings* SS;

  SoccerCommand m_queueOneCycleCommand;
  // The secondaries; the last slot only carries the primary to the world model with them.
  SoccerCommand m_queueMultipleCommands[kMaxCommands];
  int m_iMultipleCommands = 0;
  Time mTimeLastSent{-1, 0};
};

// The most recently constructed PlayerCommandQueue (null when none lives); the alarm-signal
// handler sends through it.
extern PlayerCommandQueue* ALARM_QUEUE;

// The alarm-signal handler of a player: sends the queued commands through ALARM_QUEUE.
void sigalarmHandler(int i);
// Makes sigalarmHandler the handler of the alarm signal (interrupted system calls restarted).
// A player's side calls it before it arms the alarm; a coach never does.
void installAlarmHandler();
