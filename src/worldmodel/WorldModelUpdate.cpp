// The update operations a coach's messages drive: global views, referee messages, player
// types and their changes. All run on the reception thread and write the reception state.

#include <iostream>

#include "worldmodel/CoachMessages.h"
#include "worldmodel/CoachView.h"
#include "worldmodel/WorldModel.h"

namespace {

bool isTypeId(int iType) {
  return iType >= 0 && iType < WorldState::kMaxHeteroPlayers;
}

// The record's global position seen from the agent's global position and neck angle, stored
// as its relative position with the time of the global position.
void setRelativeFromGlobal(const WorldState& state, Object& rec) {
  VecPosition posRel = rec.getGlobalPosition();
  posRel.globalToRelative(state.getMoving().agentObject.getGlobalPosition(),
                          state.getMoving().agentObject.getGlobalNeckAngle());
  rec.setRelativePosition(posRel, rec.getTimeGlobalPosition());
}

}  // namespace

// ---------------------------------------------------------------- global view

bool WorldModel::processSeeGlobalInfo(ObjectT o, Time time, VecPosition pos, VecPosition vel,
                                      AngDeg angBody, AngDeg angNeck) {
  ReceptionWrite write(*this);
  write.handOverWithNext();
  WorldState& recv = write.state();
  // Handed over with the rest of the view at its end.
  coachview::storeSeeGlobalObject(recv, o, time, pos, vel, angBody, angNeck);
  return true;
}

bool WorldModel::setTimeLastSeeGlobalMessage(Time time) {
  updateRelativeFromGlobal();
  return setTimeLastSeeMessage(time);
}

bool WorldModel::applyGlobalView(const GlobalView& view) {
  ReceptionWrite write(*this);
  Time time = mReception.get().getCurrentTime();
  time.updateTime(view.iCycle);
  for (const GlobalViewObject& object : view)
    processSeeGlobalInfo(object.o, time, object.pos, object.vel, object.angBody, object.angNeck);
  return setTimeLastSeeGlobalMessage(time);
}

bool WorldModel::updateRelativeFromGlobal() {
  ReceptionWrite write(*this);
  write.handOverWithNext();
  WorldState& recv = write.state();
  // The players with a shirt number whose confidence reaches the client's threshold, from the
  // highest object value down: the members of OBJECT_SET_PLAYERS in the order a walk over that
  // set gives them. Their records are taken directly (the agent's own type, the one shirt
  // whose record lies elsewhere, is left out anyway) instead of testing and looking up every
  // object value: this runs after every global view.
  static_assert(OBJECT_OPPONENT_1 > OBJECT_TEAMMATE_11, "opponents follow the teammates");
  const double dConfThr = recv.dPlayerConfThr;
  const ObjectT agent = recv.getAgentObjectType();
  const Time now = recv.getCurrentTime();
  WorldState::MovingObjects& moving = recv.editMoving();
  auto update = [&](ObjectT o, PlayerObject& rec) {
    if (o == agent || !(rec.getConfidence(now) >= dConfThr)) return;
    setRelativeFromGlobal(recv, rec);
  };
  for (int i = WorldState::kMaxOpponents - 1; i >= 0; --i)
    update(SoccerTypes::getOpponentObjectFromIndex(i), moving.Opponents[i]);
  for (int i = WorldState::kMaxTeammates - 1; i >= 0; --i)
    update(SoccerTypes::getTeammateObjectFromIndex(i), moving.Teammates[i]);
  if (recv.isConfidenceGood(OBJECT_BALL)) updateObjectRelativeFromGlobal(OBJECT_BALL);
  return true;
}

bool WorldModel::updateObjectRelativeFromGlobal(ObjectT o) {
  ReceptionWrite write(*this);
  write.handOverWithNext();
  WorldState& recv = write.state();
  Object* rec = recv.getObjectPtrFromType(o);
  if (rec == nullptr) return false;
  setRelativeFromGlobal(recv, *rec);
  return true;
}

// ---------------------------------------------------------------- referee

bool WorldModel::processRefereeMessage(RefereeMessageT rm, Time time) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  setTimeLastRefereeMessage(time);
  PlayModeT pm = SoccerTypes::getPlayModeFromRefereeMessage(rm);
  if (pm != PM_ILLEGAL) setPlayMode(pm);

  switch (rm) {
    case REFC_GOAL_LEFT:
    case REFC_GOAL_RIGHT: {
      SideT sideScorer = rm == REFC_GOAL_LEFT ? SIDE_LEFT : SIDE_RIGHT;
      if (recv.sideSide == sideScorer)
        addOneToGoalDiff();
      else
        subtractOneFromGoalDiff();
      // The ball goes back to the centre spot, at rest.
      processSeeGlobalInfo(OBJECT_BALL, time, VecPosition(0, 0), VecPosition(0, 0), 0, 0);
      break;
    }
    case REFC_GOALIE_CATCH_BALL_LEFT:
    case REFC_GOALIE_CATCH_BALL_RIGHT:
      processCatchedBall(rm, time);
      break;
    case REFC_PENALTY_MISS_LEFT:
    case REFC_PENALTY_MISS_RIGHT:
    case REFC_PENALTY_SCORE_LEFT:
    case REFC_PENALTY_SCORE_RIGHT:
      setPlayMode(PM_FROZEN);
      break;
    case REFC_PENALTY_ONFIELD_LEFT:
      setSidePenalty(SIDE_LEFT);
      break;
    case REFC_PENALTY_ONFIELD_RIGHT:
      setSidePenalty(SIDE_RIGHT);
      break;
    default:
      break;
  }
  return true;
}

bool WorldModel::processCatchedBall(RefereeMessageT rm, Time time) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  if ((rm == REFC_GOALIE_CATCH_BALL_LEFT && recv.sideSide == SIDE_LEFT) ||
      (rm == REFC_GOALIE_CATCH_BALL_RIGHT && recv.sideSide == SIDE_RIGHT))
    recv.timeLastCatch = time;
  recv.editMoving().Ball.setGlobalVelocity(VecPosition(0, 0), recv.getCurrentTime());
  return true;
}

// ---------------------------------------------------------------- player types

bool WorldModel::setHeteroPlayerType(ObjectT o, int iPlayerType) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  if (!isTypeId(iPlayerType)) {
    std::cerr << "(WorldModel::setHeteroPlayerType) player type " << iPlayerType << " outside 0.."
              << WorldState::kMaxHeteroPlayers - 1 << ", ignored" << std::endl;
    return false;
  }
  PlayerObject* player = SoccerTypes::isKnownPlayer(o) ? recv.getPlayerPtrFromType(o) : nullptr;
  if (player == nullptr) {
    std::cerr << "(WorldModel::setHeteroPlayerType) object " << static_cast<int>(o)
              << " is not a player with a shirt number, ignored" << std::endl;
    return false;
  }
  // One hand-over for the record and the parameters: both are written inside this write, which
  // publishes at its end.
  player->setHeteroPlayerType(iPlayerType);
  if (o == recv.getAgentObjectType()) updateSSToHeteroPlayerType(iPlayerType);
  return true;
}

bool WorldModel::updateSSToHeteroPlayerType(int iIndex) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  if (!isTypeId(iIndex)) return false;
  const HeteroPlayerSettings& type = recv.getTypes().pt[iIndex];
  mSSRecv.setPlayerSpeedMax(type.dPlayerSpeedMax);
  mSSRecv.setStaminaIncMax(type.dStaminaIncMax);
  mSSRecv.setPlayerDecay(type.dPlayerDecay);
  mSSRecv.setInertiaMoment(type.dInertiaMoment);
  mSSRecv.setDashPowerRate(type.dDashPowerRate);
  mSSRecv.setPlayerSize(type.dPlayerSize);
  mSSRecv.setKickableMargin(type.dKickableMargin);
  mSSRecv.setKickRand(type.dKickRand);
  mSSRecv.setExtraStamina(type.dExtraStamina);
  mSSRecv.setEffortMax(type.dEffortMax);
  mSSRecv.setEffortMin(type.dEffortMin);
  publishServerSettings();
  return true;
}

bool WorldModel::processChangePlayerType(int iShirt, int iPlayerType) {
  ObjectT o = getTeammateFromNumber(iShirt);
  if (o == OBJECT_ILLEGAL) {
    std::cerr << "(WorldModel::processChangePlayerType) shirt number " << iShirt
              << " outside 1..11, ignored" << std::endl;
    return false;
  }
  return setHeteroPlayerType(o, iPlayerType);
}

bool WorldModel::processChangePlayerTypeOpponent(int iShirt) {
  ObjectT o = getOpponentFromNumber(iShirt);
  if (o == OBJECT_ILLEGAL) {
    std::cerr << "(WorldModel::processChangePlayerTypeOpponent) shirt number " << iShirt
              << " outside 1..11, ignored" << std::endl;
    return false;
  }
  return setSubstitutedOpp(o);
}

bool WorldModel::processNewHeteroPlayer(int iIndex, double dPlayerSpeedMax, double dStaminaIncMax,
                                        double dPlayerDecay, double dInertiaMoment,
                                        double dDashPowerRate, double dPlayerSize,
                                        double dKickableMargin, double dKickRand,
                                        double dExtraStamina, double dEffortMax,
                                        double dEffortMin) {
  ReceptionWrite write(*this);
  WorldState& recv = write.state();
  if (!isTypeId(iIndex)) {
    std::cerr << "(WorldModel::processNewHeteroPlayer) player type id " << iIndex << " outside 0.."
              << WorldState::kMaxHeteroPlayers - 1 << ", ignored" << std::endl;
    return false;
  }
  HeteroPlayerSettings& type = recv.editTypes().pt[iIndex];
  type.dPlayerSpeedMax = dPlayerSpeedMax;
  type.dStaminaIncMax = dStaminaIncMax;
  type.dPlayerDecay = dPlayerDecay;
  type.dInertiaMoment = dInertiaMoment;
  type.dDashPowerRate = dDashPowerRate;
  type.dPlayerSize = dPlayerSize;
  type.dKickableMargin = dKickableMargin;
  type.dKickRand = dKickRand;
  type.dExtraStamina = dExtraStamina;
  type.dEffortMax = dEffortMax;
  type.dEffortMin = dEffortMin;
  type.dMaximalKickDist = dPlayerSize + dKickableMargin + mSSRecv.getBallSize();
  return true;
}
