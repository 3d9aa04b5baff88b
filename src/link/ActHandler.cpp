/*
 * Sends texts and commands to the server through a Connection: at once, held while a SendBatch is
 * open, or with a pause of one step before and after. Batches nest through a depth count, and only
 * the outermost SendBatch's destructor sends what is held. sendMessage sends the held texts before
 * its pauses.
 */
#include "link/ActHandler.h"

#include <poll.h>

#include "link/Connection.h"
#include "runtime/Logger.h"
#include "runtime/ServerSettings.h"

ActHandler::ActHandler(Connection* c, ServerSettings* ss) : connection(c), SS(ss) {}

// ---------------------------------------------------------------- sending texts

bool ActHandler::sendMessageDirect(const char* msg) {
  bool bSent = true;
  if (mBatchDepth == 0) {
    bSent = connection->sendMessage(msg);
  } else if (!mHeld.add(msg)) {
    sendHeld();
    if (!mHeld.add(msg)) bSent = connection->sendMessage(msg);  // longer than a whole batch
  }
  Log.logFromSignal(2, " send message to server directly: %s", msg);
  return bSent;
}

ActHandler::SendBatch::SendBatch(ActHandler& act) : mAct(act) {
  ++mAct.mBatchDepth;
}

ActHandler::SendBatch::~SendBatch() {
  if (--mAct.mBatchDepth == 0) mAct.sendHeld();
}

void ActHandler::sendHeld() {
  if (mHeld.empty()) return;
  connection->sendMessages(mHeld);
  mHeld.clear();
}

bool ActHandler::sendMessage(const char* msg) {
  // Held texts go out before the pauses, so they are not delayed two steps and still reach the
  // server ahead of msg.
  sendHeld();
  if (mWaitingSendHook) mWaitingSendHook();
  waitOneStep();
  bool bSent = connection->sendMessage(msg);
  Log.logFromSignal(2, " send message to server and wait: %s", msg);
  waitOneStep();
  return bSent;
}

bool ActHandler::sendCommandDirect(SoccerCommand soc) {
  if (soc.isIllegal()) return false;
  char strCommand[SoccerCommand::kMaxCommandText];
  soc.getCommandString(strCommand, SS);
  if (strCommand[0] == '\0') return false;
  return sendMessageDirect(strCommand);
}

bool ActHandler::sendCommand(SoccerCommand soc) {
  char strCommand[SoccerCommand::kMaxCommandText];
  soc.getCommandString(strCommand, SS);
  return sendMessage(strCommand);
}

void ActHandler::waitOneStep() const {
  // With no descriptors, poll only sleeps for the given number of milliseconds.
  poll(nullptr, 0, SS->getSimulatorStep());
}
