#include "player/PlayerSenseHandler.h"

#include <sys/time.h>

#include <cstring>
#include <string>

#include "player/PlayerCommandQueue.h"
#include "player/PlayerWorldModel.h"
#include "runtime/Logger.h"
#include "runtime/Parse.h"
#include "worldmodel/WorldUpdate.h"

namespace {

bool isShirtNumber(int iNr) {
  return iNr >= 1 && iNr <= WorldState::kMaxTeammates;
}

}  // namespace

PlayerSenseHandler::PlayerSenseHandler(PlayerWorldModel* wm)
    : WM(wm), iSimStep(wm->handOver().getQueryContext().ss->getSimulatorStep() * 1000) {
  installAlarmHandler();
}

// ---------------------------------------------------------------- the alarm

void PlayerSenseHandler::bodyMessageArrived(int) {
  if (WM->handOver().getServerSettingsForUpdate()->getSynchMode()) return;
  int iTimeSignal = static_cast<int>(iSimStep * nextAlarmFraction());
  itimerval itv;
  std::memset(&itv, 0, sizeof(itv));
  itv.it_value.tv_sec = iTimeSignal / 1000000;
  itv.it_value.tv_usec = iTimeSignal % 1000000;
  setitimer(ITIMER_REAL, &itv, nullptr);
}

double PlayerSenseHandler::nextAlarmFraction() {
  const PlayerSettings& ps = *WM->handOver().getQueryContext().ps;
  const AgentObject& agent = WM->handOver().getStateForUpdate().getMoving().agentObject;
  bool bNormalView = agent.getViewAngle() == VA_NORMAL && agent.getViewQuality() == VQ_HIGH;
  if (!bNormalView) {
    return agent.getViewAngle() == VA_NARROW ? WM->getFractionWaitSeeEndForUpdate()
                                             : ps.getFractionWaitNoSee();
  }
  // Normal views come twice in three cycles: early in the first, late in the second, none in
  // the third.
  double dFraction;
  switch (iTriCounter % 3) {
    case 0:
      dFraction = ps.getFractionWaitSeeBegin();
      break;
    case 1:
      dFraction = WM->getFractionWaitSeeEndForUpdate();
      break;
    default:
      dFraction = ps.getFractionWaitNoSee();
      break;
  }
  iTriCounter++;
  return dFraction;
}

void PlayerSenseHandler::seeMessageArrived(int iCycle) {
  // Two cycles since the previous see: the view came at half frequency (or after a narrow
  // view), so the three-cycle rhythm starts again. Cycles come from the network: the
  // difference is taken wide.
  if (mLastSeeCycle >= 0 && static_cast<long long>(iCycle) - mLastSeeCycle == 2) iTriCounter = 1;
  mLastSeeCycle = iCycle;
}

// ---------------------------------------------------------------- the other steps

bool PlayerSenseHandler::updateAfterSenseMessage() {
  return WM->updateAfterSenseMessage();
}

bool PlayerSenseHandler::analyzePlayerMessage(int iTime, char* msg) {
  const WorldState& state = WM->handOver().getStateForUpdate();
  if (state.getPlayerNumber() == 0) return false;  // a coach takes no teammate messages

  // (hear TIME DIRECTION our SENDER "TEXT")
  char* p = msg;
  Parse::parseFirstInt(&p);  // the time
  Parse::parseFirstInt(&p);  // the direction
  Parse::gotoFirstNonSpace(&p);
  if (std::strncmp(p, "our", 3) != 0) return false;
  int iSender = Parse::parseFirstInt(&p);
  if (!isShirtNumber(iSender)) return false;
  if (Parse::gotoFirstOccurenceOf('"', &p) < 0) return false;
  ++p;
  // The text between the quotes (a message cut before its closing quote ends with the datagram).
  const char* strText = p;
  const char* pQuote = std::strchr(strText, '"');
  std::size_t iTextLength =
      pQuote != nullptr ? static_cast<std::size_t>(pQuote - strText) : std::strlen(strText);
  if (iTextLength < 4) {
    Log.log(600, "communication string too small");
    return false;
  }
  // Both cycles may lie anywhere in the int range: the age is taken wide.
  long long iAge = static_cast<long long>(state.getCurrentCycle()) - iTime;
  if (iAge > 2) {
    Log.log(600, "communication string too old time: %lld cycles", iAge);
    return false;
  }
  std::string strSaid(strText, iTextLength);
  WM->storePlayerMessage(iSender, strSaid.c_str(), iTime);
  worldupdate::setTimeLastHearMessage(WM->handOver(), Time(iTime, 0));
  return true;
}
