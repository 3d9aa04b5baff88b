/*
 * Answers a coach's questions about a WorldState. Nearest, second and furthest members of an
 * object set are found by rankSet, which feeds each member's distance into a SetRanking seeded
 * with kNoDistance, or with its negative for the furthest. Play-mode predicates turn the server's
 * left/right mode pairs into our side and theirs, taking the current mode when none is given.
 * Further helpers map formation roles to player kinds, estimate a player's top speed, and place
 * the goals, which in a shoot-out are both the penalty goal.
 */
#include "worldmodel/CoachQueries.h"

#include <algorithm>
#include <cmath>

#include "worldmodel/Formations.h"

namespace coachview {

namespace {

// What a nearest-member walk starts from when no member qualifies.
constexpr double kNoDistance = 1000.0;

bool isListed(const std::vector<ObjectT>& objects, ObjectT o) {
  return std::find(objects.begin(), objects.end(), o) != objects.end();
}

// A threshold of -1 means "use the state's own player confidence threshold".
double confidenceOrState(const WorldState& state, double dConfThr) {
  return dConfThr == -1 ? state.dPlayerConfThr : dConfThr;
}

// This position comes from the moving state's agent record; for a coach it is never filled.
VecPosition agentPosition(const WorldState& state) {
  return state.getMoving().agentObject.getGlobalPosition();
}

}  // namespace

// ---------------------------------------------------------------------------- nearest members

SetRanking rankByDistanceTo(const WorldState& state, ObjectSetT set, ObjectT objTarget,
                            double dConfThr, SetRanking ranking) {
  dConfThr = confidenceOrState(state, dConfThr);
  VecPosition posTarget = state.getGlobalPosition(objTarget);
  rankSet(state, set, dConfThr, ranking, [&](ObjectT o, double* d) {
    // The target itself is skipped, so that a set that contains it does not rank it first at
    // distance 0.
    if (o == objTarget) return false;
    *d = state.getGlobalPosition(o).getDistanceTo(posTarget);
    return true;
  });
  return ranking;
}

ObjectT getClosestInSetTo(const WorldState& state, ObjectSetT set, ObjectT objTarget, double* dDist,
                          double dConfThr) {
  SetRanking nearest =
      rankByDistanceTo(state, set, objTarget, dConfThr, SetRanking::lowestWins(kNoDistance));
  if (dDist != nullptr) *dDist = nearest.getBestValue();
  return nearest.getBest();
}

ObjectT getClosestInSetTo(const WorldState& state, ObjectSetT set, VecPosition pos, double* dDist,
                          double dConfThr) {
  // This is the except-variant called with an empty exception list.
  return getClosestInSetExceto(state, set, pos, std::vector<ObjectT>(), dDist, dConfThr);
}

ObjectT getClosestInSetExceto(const WorldState& state, ObjectSetT set, VecPosition pos,
                              const std::vector<ObjectT>& excecoes, double* dDist,
                              double dConfThr) {
  dConfThr = confidenceOrState(state, dConfThr);
  SetRanking nearest = SetRanking::lowestWins(kNoDistance);
  rankSet(state, set, dConfThr, nearest, [&](ObjectT o, double* d) {
    if (isListed(excecoes, o)) return false;
    *d = state.getGlobalPosition(o).getDistanceTo(pos);
    return true;
  });
  if (dDist != nullptr) *dDist = nearest.getBestValue();
  return nearest.getBest();
}

ObjectT getClosestInSetTo(const WorldState& state, ObjectSetT set, VecPosition pos1,
                          VecPosition pos2, double* dDistObjToLine, double* dDistPos1ToPoint) {
  Line line = Line::makeLineFromTwoPoints(pos1, pos2);
  SetRanking nearest = SetRanking::lowestWins(kNoDistance);
  // Unlike the other walks, the -1 threshold goes to rankSet as it is, without confidenceOrState.
  rankSet(state, set, -1, nearest, [&](ObjectT o, double* d) {
    VecPosition pos = state.getGlobalPosition(o);
    // Members that the line's isInBetween places outside pos1..pos2 are skipped; the rest are
    // ranked by their perpendicular distance to the line.
    if (!line.isInBetween(pos, pos1, pos2)) return false;
    *d = pos.getDistanceTo(line.getPointOnLineClosestTo(pos));
    return true;
  });
  ObjectT objClosest = nearest.getBest();
  // This is the distance from pos1 along the line to the foot of the winner's perpendicular. It
  // stays kNoDistance when no member qualified.
  double dPos1ToPoint = kNoDistance;
  if (objClosest != OBJECT_ILLEGAL)
    dPos1ToPoint =
        pos1.getDistanceTo(line.getPointOnLineClosestTo(state.getGlobalPosition(objClosest)));
  if (dDistObjToLine != nullptr) *dDistObjToLine = nearest.getBestValue();
  if (dDistPos1ToPoint != nullptr) *dDistPos1ToPoint = dPos1ToPoint;
  return objClosest;
}

ObjectT getSecondClosestInSetTo(const WorldState& state, ObjectSetT set, ObjectT obj, double* dDist,
                                double dConfThr) {
  SetRanking nearest =
      rankByDistanceTo(state, set, obj, dConfThr, SetRanking::lowestWins(kNoDistance));
  if (dDist != nullptr) *dDist = nearest.getSecondValue();
  // The second entry of the same lowest-wins ranking, with its own distance.
  return nearest.getSecond();
}

ObjectT getFurthestInSetTo(const WorldState& state, ObjectSetT set, ObjectT objTarget,
                           double* dDist, double dConfThr) {
  SetRanking furthest =
      rankByDistanceTo(state, set, objTarget, dConfThr, SetRanking::highestWins(-kNoDistance));
  if (dDist != nullptr) *dDist = furthest.getBestValue();
  return furthest.getBest();
}

SetRanking rankByRelativeDistance(const WorldState& state, ObjectSetT set, SetRanking ranking) {
  // The confidence threshold is fixed at 1.0 here, rather than taken from the state or the caller.
  rankSet(state, set, 1.0, ranking, [&](ObjectT o, double* d) {
    *d = state.getRelativeDistance(o);
    return true;
  });
  return ranking;
}

ObjectT getClosestRelativeInSet(const WorldState& state, ObjectSetT set, double* dDist) {
  SetRanking nearest = rankByRelativeDistance(state, set, SetRanking::lowestWins(kNoDistance));
  if (dDist != nullptr) *dDist = nearest.getBestValue();
  return nearest.getBest();
}

ObjectT getSecondClosestRelativeInSet(const WorldState& state, ObjectSetT set, double* dDist) {
  SetRanking nearest = rankByRelativeDistance(state, set, SetRanking::lowestWins(kNoDistance));
  if (dDist != nullptr) *dDist = nearest.getSecondValue();
  return nearest.getSecond();
}

ObjectT getFurthestRelativeInSet(const WorldState& state, ObjectSetT set, double* dDist) {
  SetRanking furthest = rankByRelativeDistance(state, set, SetRanking::highestWins(-kNoDistance));
  if (dDist != nullptr) *dDist = furthest.getBestValue();
  return furthest.getBest();
}

VecPosition getPosClosestOpponentTo(const WorldState& state, double* dDist, ObjectT o,
                                    double dConfThr) {
  // With no object given, the query is for the agent. A coach's agent type is OBJECT_ILLEGAL, so
  // it falls through to the agent position.
  if (o == OBJECT_ILLEGAL) o = state.getAgentObjectType();
  // A coach has no agent record: its own place is the (unfilled) agent position.
  ObjectT objOpp =
      (o == OBJECT_ILLEGAL)
          ? getClosestInSetTo(state, OBJECT_SET_OPPONENTS, agentPosition(state), dDist, dConfThr)
          : getClosestInSetTo(state, OBJECT_SET_OPPONENTS, o, dDist, dConfThr);
  if (objOpp == OBJECT_ILLEGAL) return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  return state.getGlobalPosition(objOpp);
}

// ---------------------------------------------------------------------------- confidence, corridor

bool isConfidenceVeryGood(const WorldState& state, ObjectT o, double dHighConfThr) {
  // The agent itself never counts, however high its confidence.
  return state.getConfidence(o) > dHighConfThr && o != state.getAgentObjectType();
}

bool estaDentroTriangulo(const WorldState& state, ObjectT o, double largura, VecPosition inicio,
                         VecPosition fim) {
  Line line = Line::makeLineFromTwoPoints(inicio, fim);
  VecPosition pos = state.getGlobalPosition(o);
  VecPosition posOnLine = line.getPointOnLineClosestTo(pos);
  double dPerp = pos.getDistanceTo(posOnLine);
  double dAlong = inicio.getDistanceTo(posOnLine);
  // The allowed distance from the line grows with the distance along it, so the region is a wedge
  // with its apex at inicio. For example, with largura 0.3, a point 10 along must be less than 3
  // off the line. It must also pass isInBetween for inicio..fim.
  return dAlong * largura > dPerp && line.isInBetween(pos, inicio, fim);
}

// ---------------------------------------------------------------------------- roles

PlayerT getPlayerType(const Formations* formations, ObjectT o) {
  if (formations == nullptr) return PT_ILLEGAL;
  // An unknown object is asked of the formations as index -1.
  if (o == OBJECT_ILLEGAL) return formations->getPlayerType(-1);
  return formations->getPlayerType(o);
}

bool isInPlayerSet(const Formations* formations, ObjectT o, PlayerSetT ps) {
  return SoccerTypes::isPlayerTypeInSet(getPlayerType(formations, o), ps);
}

bool isGoleiro(const Formations* formations, ObjectT o) {
  return getPlayerType(formations, o) == PT_GOALKEEPER;
}

bool isZagueiro(const Formations* formations, ObjectT o) {
  PlayerT pt = getPlayerType(formations, o);
  return pt == PT_DEFENDER_CENTRAL || pt == PT_DEFENDER_SWEEPER || pt == PT_DEFENDER_WING;
}

bool isMeioDefensivo(const Formations* formations, ObjectT o) {
  return getPlayerType(formations, o) == PT_MIDFIELDER_CENTER;
}

bool isMeioOfensivo(const Formations* formations, ObjectT o) {
  return getPlayerType(formations, o) == PT_MIDFIELDER_WING;
}

bool isAtacante(const Formations* formations, ObjectT o) {
  PlayerT pt = getPlayerType(formations, o);
  return pt == PT_ATTACKER || pt == PT_ATTACKER_WING;
}

double getEffectiveMaxSpeed(const WorldState& state, ObjectT o, double dMaxPower,
                            double dPlayerRand, bool bWithNoise) {
  HeteroPlayerSettings type = state.getHeteroInfoPlayer(o);
  double dSpeed = 0.0;
  // The loop simulates 15 full-power dashes. Each cycle adds the dash's acceleration to the
  // decayed speed, then caps the result at the type's maximum. For example, with an acceleration
  // of 0.6 and a decay of 0.4, the speed goes 0.6, 0.84, 0.94 and so on, towards 1.0.
  for (int i = 0; i < 15; ++i) {
    dSpeed = dMaxPower * type.dEffortMax * type.dDashPowerRate + dSpeed * type.dPlayerDecay;
    dSpeed = std::min(dSpeed, type.dPlayerSpeedMax);
    // The noise is added after the cap, so a noisy result can end above dPlayerSpeedMax.
    if (bWithNoise) dSpeed += std::sqrt(2.0) * dPlayerRand * dSpeed;
  }
  return dSpeed;
}

// ---------------------------------------------------------------------------- play modes

namespace {

// Whether pm is the mode of the team on `side` among a left/right pair of modes.
bool isModeOfSide(PlayModeT pm, SideT side, PlayModeT pmLeft, PlayModeT pmRight) {
  // Any side other than left or right matches no mode.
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
  // The fault modes are matched against the other side. PM_OFFSIDE_RIGHT, for instance, is a dead
  // ball that the left side will play.
  SideT other = otherSide(side);
  return isModeOfSide(pm, side, PM_KICK_IN_LEFT, PM_KICK_IN_RIGHT) || isFreeKickOfSide(pm, side) ||
         isModeOfSide(pm, side, PM_CORNER_KICK_LEFT, PM_CORNER_KICK_RIGHT) ||
         isModeOfSide(pm, side, PM_KICK_OFF_LEFT, PM_KICK_OFF_RIGHT) ||
         isModeOfSide(pm, side, PM_GOAL_KICK_LEFT, PM_GOAL_KICK_RIGHT) ||
         isModeOfSide(pm, other, PM_OFFSIDE_LEFT, PM_OFFSIDE_RIGHT) ||
         isModeOfSide(pm, other, PM_FREE_KICK_FAULT_LEFT, PM_FREE_KICK_FAULT_RIGHT) ||
         isModeOfSide(pm, other, PM_BACK_PASS_LEFT, PM_BACK_PASS_RIGHT);
}

PlayModeT modeOrState(const WorldState& state, PlayModeT pm) {
  // PM_ILLEGAL stands for "the state's current play mode".
  return pm == PM_ILLEGAL ? state.getPlayMode() : pm;
}

SideT us(const WorldState& state) {
  return state.getSide();
}

SideT them(const WorldState& state) {
  // When our side is not left or right, this gives SIDE_ILLEGAL, and every *Them predicate is
  // false.
  return otherSide(state.getSide());
}

// A left/right pair of modes asked for one side.
bool isPair(const WorldState& state, PlayModeT pm, SideT side, PlayModeT pmLeft,
            PlayModeT pmRight) {
  return isModeOfSide(modeOrState(state, pm), side, pmLeft, pmRight);
}

}  // namespace

bool isKickOffUs(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, us(state), PM_KICK_OFF_LEFT, PM_KICK_OFF_RIGHT);
}

bool isKickOffThem(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, them(state), PM_KICK_OFF_LEFT, PM_KICK_OFF_RIGHT);
}

bool isKickInUs(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, us(state), PM_KICK_IN_LEFT, PM_KICK_IN_RIGHT);
}

bool isKickInThem(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, them(state), PM_KICK_IN_LEFT, PM_KICK_IN_RIGHT);
}

bool isCornerKickUs(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, us(state), PM_CORNER_KICK_LEFT, PM_CORNER_KICK_RIGHT);
}

bool isCornerKickThem(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, them(state), PM_CORNER_KICK_LEFT, PM_CORNER_KICK_RIGHT);
}

bool isGoalKickUs(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, us(state), PM_GOAL_KICK_LEFT, PM_GOAL_KICK_RIGHT);
}

bool isGoalKickThem(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, them(state), PM_GOAL_KICK_LEFT, PM_GOAL_KICK_RIGHT);
}

bool isOffsideUs(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, us(state), PM_OFFSIDE_LEFT, PM_OFFSIDE_RIGHT);
}

bool isOffsideThem(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, them(state), PM_OFFSIDE_LEFT, PM_OFFSIDE_RIGHT);
}

bool isFreeKickFaultUs(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, us(state), PM_FREE_KICK_FAULT_LEFT, PM_FREE_KICK_FAULT_RIGHT);
}

bool isFreeKickFaultThem(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, them(state), PM_FREE_KICK_FAULT_LEFT, PM_FREE_KICK_FAULT_RIGHT);
}

bool isBackPassUs(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, us(state), PM_BACK_PASS_LEFT, PM_BACK_PASS_RIGHT);
}

bool isBackPassThem(const WorldState& state, PlayModeT pm) {
  return isPair(state, pm, them(state), PM_BACK_PASS_LEFT, PM_BACK_PASS_RIGHT);
}

bool isFreeKickUs(const WorldState& state, PlayModeT pm) {
  return isFreeKickOfSide(modeOrState(state, pm), us(state));
}

bool isFreeKickThem(const WorldState& state, PlayModeT pm) {
  return isFreeKickOfSide(modeOrState(state, pm), them(state));
}

bool isPenaltyUs(const WorldState& state, PlayModeT pm) {
  return isPenaltyOfSide(modeOrState(state, pm), us(state));
}

bool isPenaltyThem(const WorldState& state, PlayModeT pm) {
  return isPenaltyOfSide(modeOrState(state, pm), them(state));
}

bool isDeadBallUs(const WorldState& state, PlayModeT pm) {
  return isDeadBallOfSide(modeOrState(state, pm), us(state));
}

bool isDeadBallThem(const WorldState& state, PlayModeT pm) {
  return isDeadBallOfSide(modeOrState(state, pm), them(state));
}

bool isBeforeKickOff(const WorldState& state, PlayModeT pm) {
  pm = modeOrState(state, pm);
  // The goal modes count as before kick-off too, since play restarts from a kick-off after a goal.
  return pm == PM_BEFORE_KICK_OFF || pm == PM_GOAL_LEFT || pm == PM_GOAL_RIGHT;
}

bool isPenaltyAutorizado(const WorldState& state) {
  // Only the ready and taken stages count here; the setup stage does not.
  PlayModeT pm = state.getPlayMode();
  return pm == PM_PENALTY_READY_LEFT || pm == PM_PENALTY_READY_RIGHT ||
         pm == PM_PENALTY_TAKEN_LEFT || pm == PM_PENALTY_TAKEN_RIGHT;
}

bool isOwnPenaltySetup(const WorldState& state, PlayModeT pm) {
  // Unlike the other predicates, pm is not defaulted to the current mode, so PM_ILLEGAL matches
  // nothing.
  return isModeOfSide(pm, us(state), PM_PENALTY_SETUP_LEFT, PM_PENALTY_SETUP_RIGHT);
}

// ---------------------------------------------------------------------------- goals

namespace {

// The goal a penalty shoot-out is played on, as seen from `side`.
VecPosition penaltyGoal(SideT sidePenalty, SideT side, double dGoalWidth) {
  // The goal is picked by the penalty side alone, so in a shoot-out the own goal and the opponent
  // goal are the same point.
  ObjectT goal = sidePenalty == SIDE_LEFT ? OBJECT_GOAL_L : OBJECT_GOAL_R;
  return SoccerTypes::getGlobalPositionFlag(goal, side, dGoalWidth);
}

bool isShootOut(const WorldState& state) {
  return isPenaltyUs(state) || isPenaltyThem(state);
}

}  // namespace

VecPosition getPosOwnGoal(const WorldState& state, double dGoalWidth) {
  SideT side = state.getSide();
  // During a shoot-out, the state's m_sidePenalty decides the goal instead of our own side.
  if (isShootOut(state)) return penaltyGoal(state.m_sidePenalty, side, dGoalWidth);
  return SoccerTypes::getGlobalPositionFlag(SoccerTypes::getOwnGoal(side), side, dGoalWidth);
}

VecPosition getPosOpponentGoal(const WorldState& state, double dGoalWidth) {
  SideT side = state.getSide();
  if (isShootOut(state)) return penaltyGoal(state.m_sidePenalty, side, dGoalWidth);
  return SoccerTypes::getGlobalPositionFlag(SoccerTypes::getGoalOpponent(side), side, dGoalWidth);
}

double getRelDistanceOpponentGoal(const WorldState& state, double dGoalWidth) {
  // This measures from the agent position, which a coach does not fill.
  return agentPosition(state).getDistanceTo(getPosOpponentGoal(state, dGoalWidth));
}

AngDeg getRelAngleOpponentGoal(const WorldState& state) {
  SideT side = state.getSide();
  // This gives the global direction from the agent to the goal opposite its side. Unlike
  // getPosOpponentGoal, it ignores a shoot-out and uses a fixed goal width of 14.02.
  ObjectT goal = side == SIDE_LEFT ? OBJECT_GOAL_R : OBJECT_GOAL_L;
  VecPosition posGoal = SoccerTypes::getGlobalPositionFlag(goal, side, 14.02);
  return (posGoal - agentPosition(state)).getDirection();
}

}  // namespace coachview
