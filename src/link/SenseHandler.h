#pragma once

#include <atomic>

#include "link/DatagramSize.h"
#include "link/ReceivedDatagrams.h"
#include "soccer/SoccerTypes.h"
#include "worldmodel/CoachMessages.h"

class Connection;
class PlayerMessageHandler;
class ServerSettings;
class WorldModel;

// Receives every datagram the soccer server sends, recognises the message by its head, scans
// it and hands the result to the world model. Runs on the reception thread only.
//
// Server parameters: the reception thread must never write the ServerSettings object the rest
// of the program reads. Parameter messages are therefore written into the world model's
// reception-side copy of the server set (WorldModel::getServerSettingsForUpdate), which is also
// what every reception-side read of a server parameter (synch_mode, ...) uses, and are handed
// over with WorldModel::publishServerSettings once a message is applied. The `ssProgram` given
// to the constructor is the program's set, the one the world model was built with: it is read
// once, at construction, for the simulation step, and never written.
//
// The messages a server sends to players (see, sense_body, fullstate) are read here for every
// client; what only a player does with them (its body update, its teammates' messages, the
// alarm that times its commands) goes to a PlayerMessageHandler that a player's program
// installs. A coach installs none and never receives those messages; it installs no signal
// handler and arms no timer.
class SenseHandler {
 public:
  // Stores the pointers and takes the simulation step from ssProgram (for the log).
  SenseHandler(Connection* c, WorldModel* wm, ServerSettings* ssProgram);
  SenseHandler(const SenseHandler&) = delete;
  SenseHandler& operator=(const SenseHandler&) = delete;

  // Thread entry; p is the SenseHandler. Runs the reception loop; returns only when the loop
  // ends (a receive error, or stop).
  static void* sense_callback(void* p);

  // The reception loop: receive what the socket holds (one system call for all the datagrams
  // waiting) and dispatch each in arrival order. Ends on a receive error, or after the first
  // receive that returns once stop() was called (its datagrams are not handled).
  void handleMessagesFromServer();
  // Start-up, before the reception thread runs: the steps only a player takes (nullptr: none,
  // as for a coach). The handler must outlive the receiver's use of it.
  void setPlayerMessageHandler(PlayerMessageHandler* handler) { mPlayer = handler; }

  // Asks the loop to end: it checks the request after each receive, so the caller then shuts
  // the connection's receiving side (Connection::shutdownReceive), which makes the receive the
  // loop blocks in return at once and the loop end.
  void stop() { mStop = true; }

  // The kinds of message told apart by their heads, one row each in the table of message heads
  // (SenseHandler.cpp).
  enum MessageKindT {
    MSG_CHANGE_PLAYER_TYPE,
    MSG_CLANG,
    MSG_ERROR,
    MSG_FULLSTATE,
    MSG_HEAR,
    MSG_INIT,
    MSG_OK_CHECK_BALL,
    MSG_OK,
    MSG_PLAYER_PARAM,
    MSG_PLAYER_TYPE,
    MSG_SCORE,
    MSG_SEE,
    MSG_SEE_GLOBAL,
    MSG_SENSE_BODY,
    MSG_SERVER_PARAM,
    MSG_THINK,
    MSG_ILLEGAL  // a head the table does not hold
  };

  // The kind of a message by its head: the word after the opening parenthesis, matched whole
  // (followed by a blank, a parenthesis or the end of the text); for the answer to a check_ball,
  // the two words "ok check_ball". Pure: it only reads the text.
  static MessageKindT getMessageKind(const char* msg);
  // The head of a kind as the server writes it ("see_global"); nullptr for MSG_ILLEGAL.
  static const char* getMessageHead(MessageKindT kind);

  // Dispatch by the message's head to the handler of its row; a head the table does not hold is
  // reported as ignored. See the handlers for the results.
  bool analyzeMessage(char* msg);

  // The rows of the dispatch that take no handler of their own: a message that is only logged
  // (false), the server's error printed with the cycle and the player number (false), the
  // server's answers to commands (true), think (false), and the player's see and sense_body with
  // the full-state rules around their handlers.
  bool ignoreMessage(char* msg);
  bool handleError(char* msg);
  bool handleOk(char* msg);
  bool handleThink(char* msg);
  bool handleSee(char* msg);
  bool handleSenseBody(char* msg);

  // Coach-side handlers.
  bool analyzeInitMessage(char* msg);
  bool analyzeHearMessage(char* msg);
  bool analyzeSeeGlobalMessage(char* msg);
  bool analyzeChangePlayerTypeMessage(char* msg);
  bool analyzeCheckBall(char* msg);
  bool analyzeCoachMessage(char* msg);
  bool analyzePlayerMessage(int iTime, char* msg);

  // Parameter messages (SenseHandlerParams.cpp).
  bool readServerParam(const char* strParam, char* strMsg);
  bool analyzeServerParamMessage(char* strMsg);
  bool analyzePlayerParamMessage(char* strMsg);
  bool analyzePlayerTypeMessage(char* strMsg);

  // The heads a server sends to players (SenseHandlerPlayer.cpp); a player's handler hears of
  // each body and visual message taken.
  bool analyzeFullStateMessage(char* msg);
  bool analyzeSeeMessage(char* msg);
  bool analyzeSenseMessage(char* msg);

 private:
  // Writes the "ignored message" line for a message of an unknown kind.
  void reportIgnoredMessage(const char* msg) const;
  // Writes what reading a global view found wrong: the lines the log and the error stream
  // always had for a name the client does not know, and one line for objects left out.
  void reportGlobalViewFaults(const char* msg, const GlobalViewResult& result) const;
  // Parses one top-level element of a full-state message.
  void readFullStateElement(char** p, Time time);
  // Reads up to iMax numbers of an element's list into dValues, stopping at anything that is
  // not a number; returns how many were read. Unread entries keep their value.
  static int readValues(char** p, double* dValues, int iMax);

  Connection* connection;
  WorldModel* WM;
  PlayerMessageHandler* mPlayer = nullptr;
  ServerSettings* SS;  // the world model's reception-side copy, which parameter messages fill

  // Visual messages taken in the cycle of the last body message, and that cycle.
  int m_iSeeCounter = 0;
  int mLastSenseCycle = -1;
  // The simulation step in microseconds.
  int iSimStep;

  std::atomic<bool> mStop{false};
  // The receive buffers: what one receive took from the socket.
  ReceivedDatagrams mInbox;
  // The last global view read, kept so that no view is built anew each cycle.
  GlobalView mGlobalView;
};
