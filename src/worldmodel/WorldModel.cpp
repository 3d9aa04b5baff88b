#include "worldmodel/WorldModel.h"

#include <chrono>
#include <utility>

#include "runtime/Logger.h"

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

LastMessageTexts& ReceptionWrite::lastMessageTexts() {
  return mWm.mReception.mTexts;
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

// ---------------------------------------------------------------- start-up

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
