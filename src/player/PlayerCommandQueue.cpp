/*
 * Holds the commands a player will send in the current cycle and sends them to the server as one
 * message, triggered from the SIGALRM handler through the global ALARM_QUEUE. putCommandInQueue
 * keeps one primary command and up to kMaxSecondaryCommands secondaries, one per type.
 * sendCommands builds the message text and sends it at most once per time, passes the sent
 * commands to the world model, and clears the queue except for a primary that repeats.
 * installAlarmHandler must have run, and a queue must have been constructed, for an alarm to send
 * anything.
 */
#include "player/PlayerCommandQueue.h"

#include <csignal>
#include <cstring>
#include <iostream>

#include "link/ActHandler.h"
#include "link/Connection.h"
#include "player/PlayerWorldModel.h"
#include "runtime/Logger.h"
#include "runtime/ServerSettings.h"

// Read by the signal handler. It is set to the latest constructed queue and cleared only by that
// same queue's destructor.
PlayerCommandQueue* ALARM_QUEUE = nullptr;

namespace {

SoccerCommand illegalCommand() {
  return SoccerCommand(CMD_ILLEGAL, UnknownDoubleValue, UnknownDoubleValue, UnknownDoubleValue);
}

}  // namespace

PlayerCommandQueue::PlayerCommandQueue(Connection* c, ActHandler* act, PlayerWorldModel* wm,
                                       ServerSettings* ss)
    : connection(c), mAct(act), WM(wm), SS(ss) {
  emptyQueue();
  // The act handler calls this hook to empty the queue; the destructor unregisters it so the hook
  // does not outlive the queue.
  if (mAct != nullptr) mAct->setWaitingSendHook([this] { emptyQueue(); });
  ALARM_QUEUE = this;
}

PlayerCommandQueue::~PlayerCommandQueue() {
  if (ALARM_QUEUE == this) ALARM_QUEUE = nullptr;
  if (mAct != nullptr) mAct->setWaitingSendHook(nullptr);
}

// ---------------------------------------------------------------- the queue

bool PlayerCommandQueue::putCommandInQueue(SoccerCommand soc) {
  if (soc.isIllegal()) return false;
  // A primary command replaces the previous one, so only one is sent per cycle.
  if (SoccerTypes::isPrimaryCommand(soc.commandType)) {
    m_queueOneCycleCommand = soc;
    return true;
  }

  bool bReplaced = false;
  // A secondary replaces every queued command of its own type, so each type appears at most once.
  for (int i = 0; i < m_iMultipleCommands; ++i) {
    if (m_queueMultipleCommands[i].commandType == soc.commandType) {
      m_queueMultipleCommands[i] = soc;
      bReplaced = true;
    }
  }
  if (bReplaced) return true;

  // The queue counts as full only for a new type; the command is then dropped and false is
  // returned.
  if (m_iMultipleCommands >= kMaxSecondaryCommands) {
    std::cerr << "(ActHandler::putCommandInQueue) too many commands" << std::endl;
    return false;
  }
  m_queueMultipleCommands[m_iMultipleCommands++] = soc;
  return true;
}

void PlayerCommandQueue::emptyQueue() {
  m_queueOneCycleCommand = illegalCommand();
  for (SoccerCommand& soc : m_queueMultipleCommands) soc = illegalCommand();
  m_iMultipleCommands = 0;
}

bool PlayerCommandQueue::isQueueEmpty() {
  return m_queueOneCycleCommand.isIllegal() && m_iMultipleCommands == 0;
}

SoccerCommand PlayerCommandQueue::getPrimaryCommand() {
  return m_queueOneCycleCommand;
}

bool PlayerCommandQueue::appendCommandText(SoccerCommand& soc, const char* strKind,
                                           std::string& strMsg) {
  char strCommand[SoccerCommand::kMaxCommandText];
  bool bBuilt = soc.getCommandString(strCommand, SS);
  if (!bBuilt) {
    const WorldState& view = WM->handOver().getView();
    std::cerr << view.getCurrentCycle() << ", " << view.getPlayerNumber() << " "
              << "Acthandler::failed to create " << strKind << " command string "
              << static_cast<int>(soc.commandType) << " " << strCommand << std::endl;
  }
  strMsg += strCommand;
  return bBuilt;
}

// Sends the primary command, the secondaries and the pending say text as one message, once per
// cycle and only when the server performed the previous message's actions.
bool PlayerCommandQueue::sendCommands() {
  Time timeNow = WM->handOver().getView().getCurrentTime();
  // mTimeLastSent changes only after a send, so a second alarm at the same time sends nothing.
  if (timeNow == mTimeLastSent) {
    Log.logFromSignal(2, " already sent message; don't send");
    return false;
  }
  // Waits until the previous message's actions have been performed, unless the primary is a catch
  // or full state is on.
  if (!WM->isQueuedActionPerformed() && m_queueOneCycleCommand.commandType != CMD_CATCH &&
      !WM->isFullStateOn()) {
    Log.logFromSignal(2, " previous message not processed yet; don't send");
    return false;
  }

  std::string strMsg;
  appendCommandText(m_queueOneCycleCommand, "primary", strMsg);
  // Whether a primary was built is read from the message still being empty after it.
  bool bPrimary = !strMsg.empty();
  if (!bPrimary) Log.logFromSignal(2, " no primary action in queue");

  for (int i = 0; i < m_iMultipleCommands; ++i)
    appendCommandText(m_queueMultipleCommands[i], "secondary", strMsg);

  std::string strSay = WM->getCommunicationString();
  if (!strSay.empty()) {
    strMsg += "(say \"" + strSay + "\")";
    // The say text is cleared once taken, so it is sent only once.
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
  // The primary joins the list handed to the world model, after the secondaries.
  if (bPrimary) m_queueMultipleCommands[iCommands++] = m_queueOneCycleCommand;
  WM->processQueuedCommands(m_queueMultipleCommands, iCommands);

  // A primary with iTimes above 1 stays queued and is sent again on later cycles, one time fewer
  // each send; for example, iTimes 3 is sent three times.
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
  if (ALARM_QUEUE != nullptr) ALARM_QUEUE->sendCommands();
}

void installAlarmHandler() {
  struct sigaction sigact;
  std::memset(&sigact, 0, sizeof(sigact));
  sigact.sa_handler = sigalarmHandler;
  sigemptyset(&sigact.sa_mask);
  // SA_RESTART resumes system calls that the alarm interrupts instead of failing them with EINTR;
  // the empty mask blocks no extra signals while the handler runs.
  sigact.sa_flags = SA_RESTART;
  sigaction(SIGALRM, &sigact, nullptr);
}
