#include "link/ActHandler.h"

#include <poll.h>

#include <iostream>
#include <string>

#include "link/Connection.h"
#include "runtime/Logger.h"
#include "runtime/ServerSettings.h"
#include "worldmodel/ContextQueries.h"
#include "worldmodel/WorldModel.h"

ActHandler* ACT = nullptr;

namespace {

SoccerCommand illegalCommand() {
  return SoccerCommand(CMD_ILLEGAL, UnknownDoubleValue, UnknownDoubleValue, UnknownDoubleValue);
}

}  // namespace

ActHandler::ActHandler(Connection* c, WorldModel* wm, ServerSettings* ss)
    : connection(c), SS(ss), WM(wm) {
  emptyQueue();
  ACT = this;
}

ActHandler::~ActHandler() {
  if (ACT == this) ACT = nullptr;
}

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
  sendHeld();
  emptyQueue();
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
  poll(nullptr, 0, SS->getSimulatorStep());
}

// ---------------------------------------------------------------- the queue

bool ActHandler::putCommandInQueue(SoccerCommand soc) {
  if (soc.isIllegal()) return false;
  if (SoccerTypes::isPrimaryCommand(soc.commandType)) {
    m_queueOneCycleCommand = soc;
    return true;
  }

  bool bReplaced = false;
  for (int i = 0; i < m_iMultipleCommands; ++i) {
    if (m_queueMultipleCommands[i].commandType == soc.commandType) {
      m_queueMultipleCommands[i] = soc;
      bReplaced = true;
    }
  }
  if (bReplaced) return true;

  if (m_iMultipleCommands >= kMaxSecondaryCommands) {
    std::cerr << "(ActHandler::putCommandInQueue) too many commands" << std::endl;
    return false;
  }
  m_queueMultipleCommands[m_iMultipleCommands++] = soc;
  return true;
}

void ActHandler::emptyQueue() {
  m_queueOneCycleCommand = illegalCommand();
  for (SoccerCommand& soc : m_queueMultipleCommands) soc = illegalCommand();
  m_iMultipleCommands = 0;
}

bool ActHandler::isQueueEmpty() {
  return m_queueOneCycleCommand.isIllegal() && m_iMultipleCommands == 0;
}

SoccerCommand ActHandler::getPrimaryCommand() {
  return m_queueOneCycleCommand;
}

bool ActHandler::appendCommandText(SoccerCommand& soc, const char* strKind, std::string& strMsg) {
  char strCommand[SoccerCommand::kMaxCommandText];
  bool bBuilt = soc.getCommandString(strCommand, SS);
  if (!bBuilt) {
    std::cerr << WM->getView().getCurrentCycle() << ", " << WM->getView().getPlayerNumber() << " "
              << "Acthandler::failed to create " << strKind << " command string "
              << static_cast<int>(soc.commandType) << " " << strCommand << std::endl;
  }
  strMsg += strCommand;
  return bBuilt;
}

// Sends the primary command, the secondaries and the pending say text as one message, once per
// cycle and only when the server performed the previous message's actions.
bool ActHandler::sendCommands() {
  Time timeNow = WM->getView().getCurrentTime();
  if (timeNow == mTimeLastSent) {
    Log.logFromSignal(2, " already sent message; don't send");
    return false;
  }
  if (!WM->isQueuedActionPerformed() && m_queueOneCycleCommand.commandType != CMD_CATCH &&
      !coachview::isFullStateOn(WM->getView(), WM->getQueryContext())) {
    Log.logFromSignal(2, " previous message not processed yet; don't send");
    return false;
  }

  std::string strMsg;
  appendCommandText(m_queueOneCycleCommand, "primary", strMsg);
  bool bPrimary = !strMsg.empty();
  if (!bPrimary) Log.logFromSignal(2, " no primary action in queue");

  for (int i = 0; i < m_iMultipleCommands; ++i)
    appendCommandText(m_queueMultipleCommands[i], "secondary", strMsg);

  std::string strSay = WM->getCommunicationString();
  if (!strSay.empty()) {
    strMsg += "(say \"" + strSay + "\")";
    WM->setCommunicationString("");
  }

  if (strMsg.empty()) {
    Log.logFromSignal(2, " no action in queue??");
    return false;
  }

  mTimeLastSent = timeNow;
  connection->sendMessage(strMsg.c_str());
  Log.logFromSignal(2, " send queued action to server: %s", strMsg.c_str());

  int iCommands = m_iMultipleCommands;
  if (bPrimary) m_queueMultipleCommands[iCommands++] = m_queueOneCycleCommand;
  WM->processQueuedCommands(m_queueMultipleCommands, iCommands);

  if (m_queueOneCycleCommand.iTimes <= 1)
    m_queueOneCycleCommand = illegalCommand();
  else
    m_queueOneCycleCommand.iTimes--;
  for (SoccerCommand& soc : m_queueMultipleCommands) soc = illegalCommand();
  m_iMultipleCommands = 0;
  return true;
}

// ---------------------------------------------------------------- alarm signal

void sigalarmHandler(int) {
  Log.logFromSignal(2, "alarm handler!!");
  if (ACT != nullptr) ACT->sendCommands();
}
