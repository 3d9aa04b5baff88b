#include "worldmodel/WorldModel.h"

#include <chrono>
#include <climits>
#include <cstring>
#include <iostream>
#include <utility>

#include "runtime/Logger.h"
#include "worldmodel/CoachQueries.h"

namespace {

// Until the server announces its types, every type is the default player of the server set.
HeteroPlayerSettings defaultHeteroType(const ServerSettings& ss) {
  HeteroPlayerSettings type;
  type.dPlayerSpeedMax = ss.getPlayerSpeedMax();
  type.dStaminaIncMax = ss.getStaminaIncMax();
  type.dPlayerDecay = ss.getPlayerDecay();
  type.dInertiaMoment = ss.getInertiaMoment();
  type.dDashPowerRate = ss.getDashPowerRate();
  type.dPlayerSize = ss.getPlayerSize();
  type.dKickableMargin = ss.getKickableMargin();
  type.dKickRand = ss.getKickRand();
  type.dExtraStamina = ss.getExtraStamina();
  type.dEffortMax = ss.getEffortMax();
  type.dEffortMin = ss.getEffortMin();
  type.dMaximalKickDist = ss.getPlayerSize() + ss.getKickableMargin() + ss.getBallSize();
  return type;
}

// Copies at most iSize - 1 characters and terminates.
void copyBounded(char* strDest, std::size_t iSize, const char* strSource) {
  std::size_t iLength = strSource != nullptr ? strnlen(strSource, iSize - 1) : 0;
  if (iLength > 0) std::memcpy(strDest, strSource, iLength);
  strDest[iLength] = '\0';
}

bool isShirtNumber(int iNr) {
  return iNr >= 1 && iNr <= WorldState::kMaxTeammates;
}

bool isCommandKind(CommandT c) {
  return c >= 0 && c < CMD_MAX_COMMANDS;
}

}  // namespace

WorldModel::WorldModel(ServerSettings* ss, PlayerSettings* ps, Formations* fs)
    : SS(ss), PS(ps), formations(fs) {
  mSSRecv.copyValuesFrom(*SS);
  mSSShared.copyValuesFrom(*SS);

  WorldState initial;
  AgentObject& agent = initial.editMoving().agentObject;
  agent = AgentObject(8000.0);
  agent.setStamina(Stamina(SS->getStaminaMax(), 1.0, 1.0));
  for (HeteroPlayerSettings& type : initial.editTypes().pt) type = defaultHeteroType(*SS);
  initial.dPlayerConfThr = PS->getPlayerConfThr();
  initial.dGoalWidth = SS->getGoalWidth();
  ReceptionWrite(*this).state() = initial;
  mShared = initial;
  mView = initial;
}

WorldModel::~WorldModel() = default;

// ---------------------------------------------------------------- hand-over

ReceptionWrite::ReceptionWrite(WorldModel& wm) : mWm(wm) {
  ++mWm.mWriteDepth;
}

ReceptionWrite::ReceptionWrite(const ReceptionWrite& outer) : ReceptionWrite(outer.mWm) {}

ServerSettings& ReceptionWrite::serverSettings() {
  return mWm.mSSRecv;
}

void ReceptionWrite::publishServerSettings() {
  mWm.publishServerSettings();
}

ReceptionWrite::~ReceptionWrite() {
  if (--mWm.mWriteDepth == 0 && mWm.mPublishPending && !mHandOverWithNext) mWm.publishWrites();
}

WorldState& ReceptionWrite::state() {
  mWm.mPublishPending = true;
  return mWm.mReception.mState;
}

void ReceptionWrite::signalReader(bool bSignal) {
  if (!bSignal) return;
  mWm.mPublishPending = true;
  mWm.mSignalPending = true;
}

void WorldModel::publishWrites() {
  bool bSignal = mSignalPending;
  mPublishPending = false;
  mSignalPending = false;
  {
    std::lock_guard<std::mutex> lock(mutex_newInfo);
    mShared.copyChangedFrom(mReception.get());
    if (bSignal) bNewInfo = true;
  }
  // Woken after the lock is free, the reader takes it at once instead of waking only to wait
  // for it (a second sleep and wake-up every cycle).
  if (bSignal) mWakeNews.post();
}

void WorldModel::publishServerSettings() {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  recv.dGoalWidth = mSSRecv.getGoalWidth();
  // The pairs are copied before the lock and exchanged under it, so that the reader never waits
  // for a copy of text; the shared ones they replace go after the lock.
  ReceivedPairs pairs = mPairsRecv;
  {
    std::lock_guard<std::mutex> lock(mutex_newInfo);
    mSSShared.copyValuesFrom(mSSRecv);
    std::swap(mPairsShared, pairs);
    bSSChanged = true;
  }
}

void WorldModel::takeViewLocked() {
  mView.copyChangedFrom(mShared);
  if (bSSChanged) {
    SS->copyValuesFrom(mSSShared);
    // Every publication replaces the shared pairs whole, so the reader takes them by exchange:
    // what it leaves there is never read before the next publication replaces it.
    std::swap(mPairsView, mPairsShared);
    bSSChanged = false;
  }
  mView.dGoalWidth = SS->getGoalWidth();
  mView.dPlayerConfThr = PS->getPlayerConfThr();
}

void WorldModel::refreshView() {
  std::lock_guard<std::mutex> lock(mutex_newInfo);
  bNewInfo = false;  // the picture taken holds the news: waiting for it again would repeat it
  takeViewLocked();
}

void WorldModel::wakeReader() {
  {
    std::lock_guard<std::mutex> lock(mutex_newInfo);
    bNewInfo = true;
  }
  mWakeNews.post();
}

bool WorldModel::waitForNewInformation() {
  // A steady clock keeps the time-out right when the wall clock is set meanwhile.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(PS->getServerTimeOut());
  bool bWaited = false;
  for (;;) {
    // Looked at before the news: a post after this look ends the sleep below at once.
    const std::uint32_t seen = mWakeNews.seen();
    bool bNews = false, bTaken = false;
    {
      std::lock_guard<std::mutex> lock(mutex_newInfo);
      bNews = bNewInfo;
      if (bNews || std::chrono::steady_clock::now() >= deadline) {
        bNewInfo = false;
        takeViewLocked();
        bTaken = true;
      }
    }
    if (bTaken) {
      Log.logWithTime(2, bWaited ? "go out of conditional wait" : "already new info waiting");
      return bNews;
    }
    if (!bWaited) Log.logWithTime(2, "go into conditional wait");
    bWaited = true;
    mWakeNews.sleepUntil(seen, deadline);
  }
}

bool WorldModel::isFullStateOnForUpdate(SideT s) const {
  const WorldState& recv = mReception.get();
  if (s == SIDE_ILLEGAL) s = recv.sideSide;
  if (s == SIDE_LEFT) return mSSRecv.getFullStateLeft();
  if (s == SIDE_RIGHT) return mSSRecv.getFullStateRight();
  return false;
}

// ---------------------------------------------------------------- message times

void WorldModel::setLastSeeMessage(const char* str) {
  copyBounded(strLastSeeMessage, kLogCopySize, str);
}

void WorldModel::setLastSenseMessage(const char* str) {
  copyBounded(strLastSenseMessage, kLogCopySize, str);
}

void WorldModel::setLastHearMessage(const char* str) {
  copyBounded(strLastHearMessage, kLogCopySize, str);
}

int WorldModel::getTimeSinceLastCatch() const {
  if (mView.timeLastCatch.getTime() == -1) return 1000;
  return mView.timeLastSenseMessage - mView.timeLastCatch;
}

// ---------------------------------------------------------------- match state

bool WorldModel::setTeamName(const char* strName) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  WorldState::copyTeamName(recv.strTeamName, strName);
  WorldState::copyTeamName(mView.strTeamName, strName);
  return true;
}

bool WorldModel::setOpponentTeamName(const char* strName) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  WorldState::copyTeamName(recv.strOppTeamName, strName);
  WorldState::copyTeamName(mView.strOppTeamName, strName);
  return true;
}

bool WorldModel::isFullStateOn(SideT s) const {
  if (s == SIDE_ILLEGAL) s = mView.sideSide;
  if (s == SIDE_LEFT) return SS->getFullStateLeft();
  if (s == SIDE_RIGHT) return SS->getFullStateRight();
  return false;
}

ObjectT WorldModel::getSubstitutedOpp() {
  for (int i = 0; i < WorldState::kMaxOpponents; ++i) {
    if (mView.mSubstitutions[i] != mSubstitutionsTaken[i]) {
      mSubstitutionsTaken[i] = mView.mSubstitutions[i];
      return SoccerTypes::getOpponentObjectFromIndex(i);
    }
  }
  return OBJECT_ILLEGAL;
}

ObjectT WorldModel::getTeammateFromNumber(int iNr) {
  return isShirtNumber(iNr) ? SoccerTypes::getTeammateObjectFromIndex(iNr - 1) : OBJECT_ILLEGAL;
}

ObjectT WorldModel::getOpponentFromNumber(int iNr) {
  return isShirtNumber(iNr) ? SoccerTypes::getOpponentObjectFromIndex(iNr - 1) : OBJECT_ILLEGAL;
}

bool WorldModel::setIsKnownPlayer(ObjectT o, bool b) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  PlayerObject* rec = recv.getPlayerPtrFromType(o);
  if (rec == nullptr) return false;
  rec->setIsKnownPlayer(b);
  return true;
}

// ---------------------------------------------------------------- agent and commands

bool WorldModel::setAgentViewAngle(ViewAngleT va) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  recv.editMoving().agentObject.setViewAngle(va);
  return true;
}

bool WorldModel::setAgentViewQuality(ViewQualityT vq) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  recv.editMoving().agentObject.setViewQuality(vq);
  return true;
}

int WorldModel::getTackleExpires(ObjectT o) const {
  if (o == OBJECT_ILLEGAL || o == mView.getAgentObjectType())
    return mView.getMoving().agentObject.getTackleExpires();
  const PlayerObject* rec = mView.getPlayerPtrFromType(o);
  if (rec == nullptr) return 0;
  // The cycles come from the network and tackle_cycles from the server: added wide, the count
  // cannot overflow; it stays between 0 and the largest int.
  long long iLeft =
      static_cast<long long>(rec->getTimeTackle() - getCurrentTime()) + SS->getTackleCycles();
  if (iLeft > INT_MAX) return INT_MAX;
  return iLeft > 0 ? static_cast<int>(iLeft) : 0;
}

bool WorldModel::setNrOfCommands(CommandT c, int n) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  if (!isCommandKind(c)) return false;
  recv.performedCommands[c] = recv.iCommandCounters[c] != n;
  recv.iCommandCounters[c] = n;
  return true;
}

bool WorldModel::isNewPenalty() {
  PlayModeT pm = getPlayMode();
  bool bNew = coachview::isOwnPenaltySetup(mView, pm) && pm != mPreviousPenaltyCheck;
  mPreviousPenaltyCheck = pm;
  return bNew;
}
