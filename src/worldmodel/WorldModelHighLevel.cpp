// Queries over the reader's view of the world model: freshness, the ball, nearest members of a
// set, kick range, passing corridors, roles, goals and play modes. They read through the
// store's accessors and change nothing in it.

#include <algorithm>
#include <cmath>

#include "worldmodel/CoachView.h"
#include "worldmodel/Formations.h"
#include "worldmodel/WorldModel.h"

namespace {

// What a nearest-member walk starts from when no member qualifies.
constexpr double kNoDistance = 1000.0;

bool isListed(const std::vector<ObjectT>& objects, ObjectT o) {
  return std::find(objects.begin(), objects.end(), o) != objects.end();
}

}  // namespace

// ---------------------------------------------------------------------------- confidence

bool WorldModel::isConfidenceVeryGood(ObjectT o) const {
  return getConfidence(o) > PS->getPlayerHighConfThr() && o != getAgentObjectType();
}

// ---------------------------------------------------------------------------- the ball

VecPosition WorldModel::getBallPos() const {
  return coachview::getBallPos(mView);
}

double WorldModel::getBallSpeed() const {
  return coachview::getBallSpeed(mView);
}

AngDeg WorldModel::getBallDirection() const {
  return coachview::getBallDirection(mView);
}

double WorldModel::getKickRadius() const {
  return coachview::getKickRadius(SS->getPlayerSize(), SS->getBallSize(), getAgentObjectType());
}

bool WorldModel::isBolaChutavelPor(ObjectSetT set) const {
  return coachview::isBolaChutavelPor(mView, set, getKickRadius());
}

// ---------------------------------------------------------------------------- nearest members

SetRanking WorldModel::rankByDistanceTo(ObjectSetT set, ObjectT objTarget, double dConfThr,
                                        SetRanking ranking) const {
  if (dConfThr == -1) dConfThr = PS->getPlayerConfThr();
  VecPosition posTarget = getGlobalPosition(objTarget);
  rankSet(set, dConfThr, ranking, [&](ObjectT o, double* d) {
    if (o == objTarget) return false;
    *d = getGlobalPosition(o).getDistanceTo(posTarget);
    return true;
  });
  return ranking;
}

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, ObjectT objTarget, double* dDist,
                                      double dConfThr) const {
  SetRanking nearest =
      rankByDistanceTo(set, objTarget, dConfThr, SetRanking::lowestWins(kNoDistance));
  if (dDist != nullptr) *dDist = nearest.getBestValue();
  return nearest.getBest();
}

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, VecPosition pos, double* dDist,
                                      double dConfThr) const {
  return getClosestInSetExceto(set, pos, std::vector<ObjectT>(), dDist, dConfThr);
}

ObjectT WorldModel::getClosestInSetExceto(ObjectSetT set, VecPosition pos,
                                          const std::vector<ObjectT>& excecoes, double* dDist,
                                          double dConfThr) const {
  if (dConfThr == -1) dConfThr = PS->getPlayerConfThr();
  SetRanking nearest = SetRanking::lowestWins(kNoDistance);
  rankSet(set, dConfThr, nearest, [&](ObjectT o, double* d) {
    if (isListed(excecoes, o)) return false;
    *d = getGlobalPosition(o).getDistanceTo(pos);
    return true;
  });
  if (dDist != nullptr) *dDist = nearest.getBestValue();
  return nearest.getBest();
}

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, VecPosition pos1, VecPosition pos2,
                                      double* dDistObjToLine, double* dDistPos1ToPoint) const {
  Line line = Line::makeLineFromTwoPoints(pos1, pos2);
  SetRanking nearest = SetRanking::lowestWins(kNoDistance);
  rankSet(set, -1, nearest, [&](ObjectT o, double* d) {
    VecPosition pos = getGlobalPosition(o);
    if (!line.isInBetween(pos, pos1, pos2)) return false;
    *d = pos.getDistanceTo(line.getPointOnLineClosestTo(pos));
    return true;
  });
  ObjectT objClosest = nearest.getBest();
  double dPos1ToPoint = kNoDistance;
  if (objClosest != OBJECT_ILLEGAL)
    dPos1ToPoint = pos1.getDistanceTo(line.getPointOnLineClosestTo(getGlobalPosition(objClosest)));
  if (dDistObjToLine != nullptr) *dDistObjToLine = nearest.getBestValue();
  if (dDistPos1ToPoint != nullptr) *dDistPos1ToPoint = dPos1ToPoint;
  return objClosest;
}

ObjectT WorldModel::getSecondClosestInSetTo(ObjectSetT set, ObjectT obj, double* dDist,
                                            double dConfThr) const {
  SetRanking nearest = rankByDistanceTo(set, obj, dConfThr, SetRanking::lowestWins(kNoDistance));
  if (dDist != nullptr) *dDist = nearest.getSecondValue();
  return nearest.getSecond();
}

ObjectT WorldModel::getFurthestInSetTo(ObjectSetT set, ObjectT objTarget, double* dDist,
                                       double dConfThr) const {
  SetRanking furthest =
      rankByDistanceTo(set, objTarget, dConfThr, SetRanking::highestWins(-kNoDistance));
  if (dDist != nullptr) *dDist = furthest.getBestValue();
  return furthest.getBest();
}

// The relative queries take only members seen in the current cycle (confidence 1).
SetRanking WorldModel::rankByRelativeDistance(ObjectSetT set, SetRanking ranking) const {
  rankSet(set, 1.0, ranking, [&](ObjectT o, double* d) {
    *d = getRelativeDistance(o);
    return true;
  });
  return ranking;
}

ObjectT WorldModel::getClosestRelativeInSet(ObjectSetT set, double* dDist) const {
  SetRanking nearest = rankByRelativeDistance(set, SetRanking::lowestWins(kNoDistance));
  if (dDist != nullptr) *dDist = nearest.getBestValue();
  return nearest.getBest();
}

ObjectT WorldModel::getSecondClosestRelativeInSet(ObjectSetT set, double* dDist) const {
  SetRanking nearest = rankByRelativeDistance(set, SetRanking::lowestWins(kNoDistance));
  if (dDist != nullptr) *dDist = nearest.getSecondValue();
  return nearest.getSecond();
}

ObjectT WorldModel::getFurthestRelativeInSet(ObjectSetT set, double* dDist) const {
  SetRanking furthest = rankByRelativeDistance(set, SetRanking::highestWins(-kNoDistance));
  if (dDist != nullptr) *dDist = furthest.getBestValue();
  return furthest.getBest();
}

VecPosition WorldModel::getPosClosestOpponentTo(double* dDist, ObjectT o) const {
  if (o == OBJECT_ILLEGAL) o = getAgentObjectType();
  // A coach has no agent record: its own place is the (unfilled) agent position.
  ObjectT objOpp = (o == OBJECT_ILLEGAL)
                       ? getClosestInSetTo(OBJECT_SET_OPPONENTS, getAgentGlobalPosition(), dDist)
                       : getClosestInSetTo(OBJECT_SET_OPPONENTS, o, dDist);
  if (objOpp == OBJECT_ILLEGAL) return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  return getGlobalPosition(objOpp);
}

// ---------------------------------------------------------------------------- passing corridor

bool WorldModel::estaDentroTriangulo(ObjectT o, double largura, VecPosition inicio,
                                     VecPosition fim) const {
  Line line = Line::makeLineFromTwoPoints(inicio, fim);
  VecPosition pos = getGlobalPosition(o);
  VecPosition posOnLine = line.getPointOnLineClosestTo(pos);
  double dPerp = pos.getDistanceTo(posOnLine);
  double dAlong = inicio.getDistanceTo(posOnLine);
  return dAlong * largura > dPerp && line.isInBetween(pos, inicio, fim);
}

// ---------------------------------------------------------------------------- roles

PlayerT WorldModel::getPlayerType(ObjectT o) const {
  if (formations == nullptr) return PT_ILLEGAL;
  if (o == OBJECT_ILLEGAL) return formations->getPlayerType(-1);
  return formations->getPlayerType(o);
}

bool WorldModel::isInPlayerSet(ObjectT o, PlayerSetT ps) const {
  return SoccerTypes::isPlayerTypeInSet(getPlayerType(o), ps);
}

bool WorldModel::isGoleiro(ObjectT o) const {
  return getPlayerType(o) == PT_GOALKEEPER;
}

bool WorldModel::isZagueiro(ObjectT o) const {
  PlayerT pt = getPlayerType(o);
  return pt == PT_DEFENDER_CENTRAL || pt == PT_DEFENDER_SWEEPER || pt == PT_DEFENDER_WING;
}

bool WorldModel::isMeioDefensivo(ObjectT o) const {
  return getPlayerType(o) == PT_MIDFIELDER_CENTER;
}

bool WorldModel::isMeioOfensivo(ObjectT o) const {
  return getPlayerType(o) == PT_MIDFIELDER_WING;
}

bool WorldModel::isAtacante(ObjectT o) const {
  PlayerT pt = getPlayerType(o);
  return pt == PT_ATTACKER || pt == PT_ATTACKER_WING;
}

double WorldModel::getEffectiveMaxSpeed(ObjectT o, bool bWithNoise) const {
  HeteroPlayerSettings type = getHeteroInfoPlayer(o);
  double dSpeed = 0.0;
  for (int i = 0; i < 15; ++i) {
    dSpeed = SS->getMaxPower() * type.dEffortMax * type.dDashPowerRate + dSpeed * type.dPlayerDecay;
    dSpeed = std::min(dSpeed, type.dPlayerSpeedMax);
    if (bWithNoise) dSpeed += std::sqrt(2.0) * SS->getPlayerRand() * dSpeed;
  }
  return dSpeed;
}

// ---------------------------------------------------------------------------- goals

namespace {

// The goal a penalty shoot-out is played on, as seen from `side`.
VecPosition penaltyGoal(SideT sidePenalty, SideT side, double dGoalWidth) {
  ObjectT goal = sidePenalty == SIDE_LEFT ? OBJECT_GOAL_L : OBJECT_GOAL_R;
  return SoccerTypes::getGlobalPositionFlag(goal, side, dGoalWidth);
}

}  // namespace

VecPosition WorldModel::getPosOwnGoal() const {
  if (isPenaltyUs() || isPenaltyThem())
    return penaltyGoal(getSidePenalty(), getSide(), SS->getGoalWidth());
  return SoccerTypes::getGlobalPositionFlag(SoccerTypes::getOwnGoal(getSide()), getSide(),
                                            SS->getGoalWidth());
}

VecPosition WorldModel::getPosOpponentGoal() const {
  if (isPenaltyUs() || isPenaltyThem())
    return penaltyGoal(getSidePenalty(), getSide(), SS->getGoalWidth());
  return SoccerTypes::getGlobalPositionFlag(SoccerTypes::getGoalOpponent(getSide()), getSide(),
                                            SS->getGoalWidth());
}

double WorldModel::getRelDistanceOpponentGoal() const {
  return getAgentGlobalPosition().getDistanceTo(getPosOpponentGoal());
}

AngDeg WorldModel::getRelAngleOpponentGoal() const {
  ObjectT goal = getSide() == SIDE_LEFT ? OBJECT_GOAL_R : OBJECT_GOAL_L;
  VecPosition posGoal = SoccerTypes::getGlobalPositionFlag(goal, getSide(), 14.02);
  return (posGoal - getAgentGlobalPosition()).getDirection();
}

// ---------------------------------------------------------------------------- play modes

namespace {

// Whether pm is the mode of the team on `side` among a left/right pair of modes.
bool isModeOfSide(PlayModeT pm, SideT side, PlayModeT pmLeft, PlayModeT pmRight) {
  if (side == SIDE_LEFT) return pm == pmLeft;
  if (side == SIDE_RIGHT) return pm == pmRight;
  return false;
}

SideT otherSide(SideT side) {
  if (side == SIDE_LEFT) return SIDE_RIGHT;
  if (side == SIDE_RIGHT) return SIDE_LEFT;
  return SIDE_ILLEGAL;
}

bool isFreeKickOfSide(PlayModeT pm, SideT side) {
  return isModeOfSide(pm, side, PM_FREE_KICK_LEFT, PM_FREE_KICK_RIGHT) ||
         isModeOfSide(pm, side, PM_INDIRECT_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_RIGHT);
}

bool isPenaltyOfSide(PlayModeT pm, SideT side) {
  return isModeOfSide(pm, side, PM_PENALTY_SETUP_LEFT, PM_PENALTY_SETUP_RIGHT) ||
         isModeOfSide(pm, side, PM_PENALTY_READY_LEFT, PM_PENALTY_READY_RIGHT) ||
         isModeOfSide(pm, side, PM_PENALTY_TAKEN_LEFT, PM_PENALTY_TAKEN_RIGHT);
}

// The ball is dead and `side` will play it: its own set pieces, or a fault of the other team.
bool isDeadBallOfSide(PlayModeT pm, SideT side) {
  SideT other = otherSide(side);
  return isModeOfSide(pm, side, PM_KICK_IN_LEFT, PM_KICK_IN_RIGHT) || isFreeKickOfSide(pm, side) ||
         isModeOfSide(pm, side, PM_CORNER_KICK_LEFT, PM_CORNER_KICK_RIGHT) ||
         isModeOfSide(pm, side, PM_KICK_OFF_LEFT, PM_KICK_OFF_RIGHT) ||
         isModeOfSide(pm, side, PM_GOAL_KICK_LEFT, PM_GOAL_KICK_RIGHT) ||
         isModeOfSide(pm, other, PM_OFFSIDE_LEFT, PM_OFFSIDE_RIGHT) ||
         isModeOfSide(pm, other, PM_FREE_KICK_FAULT_LEFT, PM_FREE_KICK_FAULT_RIGHT) ||
         isModeOfSide(pm, other, PM_BACK_PASS_LEFT, PM_BACK_PASS_RIGHT);
}

}  // namespace

bool WorldModel::isKickOffUs(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, getSide(), PM_KICK_OFF_LEFT, PM_KICK_OFF_RIGHT);
}

bool WorldModel::isKickOffThem(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, otherSide(getSide()), PM_KICK_OFF_LEFT, PM_KICK_OFF_RIGHT);
}

bool WorldModel::isKickInUs(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, getSide(), PM_KICK_IN_LEFT, PM_KICK_IN_RIGHT);
}

bool WorldModel::isKickInThem(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, otherSide(getSide()), PM_KICK_IN_LEFT, PM_KICK_IN_RIGHT);
}

bool WorldModel::isCornerKickUs(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, getSide(), PM_CORNER_KICK_LEFT, PM_CORNER_KICK_RIGHT);
}

bool WorldModel::isCornerKickThem(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, otherSide(getSide()), PM_CORNER_KICK_LEFT, PM_CORNER_KICK_RIGHT);
}

bool WorldModel::isGoalKickUs(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, getSide(), PM_GOAL_KICK_LEFT, PM_GOAL_KICK_RIGHT);
}

bool WorldModel::isGoalKickThem(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, otherSide(getSide()), PM_GOAL_KICK_LEFT, PM_GOAL_KICK_RIGHT);
}

bool WorldModel::isOffsideUs(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, getSide(), PM_OFFSIDE_LEFT, PM_OFFSIDE_RIGHT);
}

bool WorldModel::isOffsideThem(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, otherSide(getSide()), PM_OFFSIDE_LEFT, PM_OFFSIDE_RIGHT);
}

bool WorldModel::isFreeKickFaultUs(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, getSide(), PM_FREE_KICK_FAULT_LEFT, PM_FREE_KICK_FAULT_RIGHT);
}

bool WorldModel::isFreeKickFaultThem(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, otherSide(getSide()), PM_FREE_KICK_FAULT_LEFT, PM_FREE_KICK_FAULT_RIGHT);
}

bool WorldModel::isBackPassUs(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, getSide(), PM_BACK_PASS_LEFT, PM_BACK_PASS_RIGHT);
}

bool WorldModel::isBackPassThem(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isModeOfSide(pm, otherSide(getSide()), PM_BACK_PASS_LEFT, PM_BACK_PASS_RIGHT);
}

bool WorldModel::isFreeKickUs(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isFreeKickOfSide(pm, getSide());
}

bool WorldModel::isFreeKickThem(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isFreeKickOfSide(pm, otherSide(getSide()));
}

bool WorldModel::isPenaltyUs(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isPenaltyOfSide(pm, getSide());
}

bool WorldModel::isPenaltyThem(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isPenaltyOfSide(pm, otherSide(getSide()));
}

bool WorldModel::isDeadBallUs(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isDeadBallOfSide(pm, getSide());
}

bool WorldModel::isDeadBallThem(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return isDeadBallOfSide(pm, otherSide(getSide()));
}

bool WorldModel::isBeforeKickOff(PlayModeT pm) const {
  if (pm == PM_ILLEGAL) pm = getPlayMode();
  return pm == PM_BEFORE_KICK_OFF || pm == PM_GOAL_LEFT || pm == PM_GOAL_RIGHT;
}

bool WorldModel::isPenaltyAutorizado() const {
  PlayModeT pm = getPlayMode();
  return pm == PM_PENALTY_READY_LEFT || pm == PM_PENALTY_READY_RIGHT ||
         pm == PM_PENALTY_TAKEN_LEFT || pm == PM_PENALTY_TAKEN_RIGHT;
}

bool WorldModel::isNewPenalty() {
  PlayModeT pm = getPlayMode();
  bool bOwnSetup = isModeOfSide(pm, getSide(), PM_PENALTY_SETUP_LEFT, PM_PENALTY_SETUP_RIGHT);
  bool bNew = bOwnSetup && pm != mPreviousPenaltyCheck;
  mPreviousPenaltyCheck = pm;
  return bNew;
}
