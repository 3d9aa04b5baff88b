/*
 * Waits for and sorts the server's answer to the coach's init. receiveWithin receives under a
 * time-out that shrinks toward one deadline, and readInitAnswer sorts the text by its prefix.
 * greetServer combines them with the retry loop for an online coach. An accepted answer goes to
 * the sense handler; a refusal is turned into one line on `err` by refusalLine.
 */
#include "coach/ServerGreeting.h"

#include <poll.h>

#include <chrono>
#include <ostream>

#include "coach/BasicCoach.h"
#include "link/Connection.h"
#include "link/DatagramSize.h"
#include "link/SenseHandler.h"

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0, so a past deadline never yields a negative time-out.
int msUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The next non-empty datagram from the server within iMs, into strMsg; false when none came.
bool receiveWithin(Connection& c, char* strMsg, int iSize, int iMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(iMs);
  // Each pass waits only for the time left: with iMs 2000 and 1500 ms gone, the next wait is 500
  // ms. Results other than 1 and negatives loop again, still bounded by the deadline.
  for (int iLeft = iMs; iLeft > 0; iLeft = msUntil(deadline)) {
    c.setReceiveTimeout(iLeft);
    const int r = c.receiveMessage(strMsg, iSize);
    if (r == 1) return true;
    if (r < 0) return false;
  }
  return false;
}

}  // namespace

InitAnswerT readInitAnswer(const std::string& strMsg) {
  // rfind at position 0 is a prefix test. An empty string counts as accepted, so callers must
  // check separately whether anything came.
  if (strMsg.rfind("(error", 0) != 0) return INIT_ACCEPTED;
  if (strMsg.rfind("(error connected_offline_coach_without_coach_mode)", 0) == 0)
    return INIT_NO_COACH_MODE;
  if (strMsg.rfind("(error no_such_team)", 0) == 0) return INIT_NO_SUCH_TEAM;
  return INIT_REFUSED;
}

std::string refusalLine(InitAnswerT answer, const std::string& strMsg, const std::string& strTeam) {
  switch (answer) {
    case INIT_ACCEPTED:
      return "";
    case INIT_NO_COACH_MODE:
      return "(main) the server refused the trainer " + strMsg +
             ": start the server with server::coach_w_referee=1 (or in its coach mode, "
             "server::coach=true)";
    case INIT_NO_SUCH_TEAM:
      return "(main) the server refused the online coach " + strMsg + ": no player of team " +
             strTeam + " has connected; start the coach after a player of its team connects";
    case INIT_REFUSED:
      break;
  }
  return "(main) the server refused the init: " + strMsg;
}

GreetingT greetServer(Connection& c, SenseHandler& s, BasicCoach& coach, const std::string& strHost,
                      int iPort, const std::string& strTeam, std::ostream& err,
                      const GreetingTimes& times) {
  char strMsg[kMaxDatagramSize + 1];
  bool bAnswered = receiveWithin(c, strMsg, sizeof(strMsg), times.iFirstAnswerMs);
  std::string strAnswer = bAnswered ? strMsg : "";  // the last answer that came
  InitAnswerT answer = readInitAnswer(strAnswer);

  // Only an online coach retries; a trainer's refusal is reported at once.
  if (answer == INIT_NO_SUCH_TEAM && !coach.isTrainer()) {
    err << "(main) the server has no player of team " << strTeam << " yet " << strAnswer
        << ": retrying the init for " << times.iRetryForMs / 1000.0 << " seconds" << std::endl;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(times.iRetryForMs);
    while (answer == INIT_NO_SUCH_TEAM && msUntil(deadline) > 0) {
      poll(nullptr, 0, times.iRetryEveryMs);
      // A failed reconnect leaves the answer at no_such_team, which ends as a refusal.
      if (!c.connect(strHost.c_str(), iPort)) break;
      coach.sendInit();
      // A retry that gets no answer keeps the previous one, so the loop goes on until the
      // deadline.
      if (receiveWithin(c, strMsg, sizeof(strMsg), times.iRetryEveryMs)) {
        strAnswer = strMsg;
        answer = readInitAnswer(strAnswer);
      }
    }
  }
  c.setReceiveTimeout(0);

  // Tested before the answer, since the empty text of a silent server reads as accepted.
  if (!bAnswered) return GREETING_SILENT;
  if (answer != INIT_ACCEPTED) {
    err << refusalLine(answer, strAnswer, strTeam) << std::endl;
    return GREETING_REFUSED;
  }
  // strMsg holds the datagram that was accepted, which after retries is the last one received.
  s.analyzeMessage(strMsg);
  return GREETING_ACCEPTED;
}
