// Queries of the player machinery: the offside line, who gets to the ball or a point first,
// where a player stands in the formation, counts of players in areas, and small tests of the
// agent's situation. A coach never calls them. They read the view; the only state they touch is
// the reader's feature cache.

#include <algorithm>
#include <cmath>
#include <iostream>

#include "player/PlayerWorldModel.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/Formations.h"
#include "worldmodel/MotionPrediction.h"

namespace {

// The count a fastest-player search starts from: nobody gets there.
constexpr int kNoCycles = 100;
// Penalty area: 16.5 m deep, 40.32 m wide, in front of each goal.
constexpr double kPenaltyAreaDepth = 16.5;
constexpr double kPenaltyAreaHalfWidth = 20.16;
// Goal lines lie at -52.5 (own) and +52.5 (theirs), as used by the penalty-area tests below.
constexpr double kHalfPitchLength = 52.5;

// The only sets whose fastest-to-ball answer is cached in a feature.
bool isPlayerSetForBall(ObjectSetT set) {
  return set == OBJECT_SET_TEAMMATES || set == OBJECT_SET_OPPONENTS || set == OBJECT_SET_PLAYERS ||
         set == OBJECT_SET_TEAMMATES_NO_GOALIE;
}

// Any other set maps to the no-goalie feature, so callers check isPlayerSetForBall first.
FeatureT featureForSet(ObjectSetT set) {
  switch (set) {
    case OBJECT_SET_TEAMMATES:
      return FEATURE_FASTEST_TEAMMATE_TO_BALL;
    case OBJECT_SET_OPPONENTS:
      return FEATURE_FASTEST_OPPONENT_TO_BALL;
    case OBJECT_SET_PLAYERS:
      return FEATURE_FASTEST_PLAYER_TO_BALL;
    default:
      return FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE;
  }
}

}  // namespace

// ---------------------------------------------------------------------------- offside line

ObjectT PlayerWorldModel::getLastOpponentDefender(double* dX) const {
  // Only positive x count: both places start at 0.
  SetRanking deepest = SetRanking::highestWins(0);
  coachview::rankSet(view(), OBJECT_SET_OPPONENTS, -1, deepest, [&](ObjectT o, double* x) {
    *x = view().getGlobalPosition(o).getX();
    return true;
  });
  // The deepest opponent counts only when it is short of x 36 and no opponent goalie is known.
  // Otherwise the second deepest is returned; for example, a deepest opponent at 48 is passed
  // over.
  bool bDeepestCounts = deepest.getBestValue() < 36 && view().getOppGoalieType() == OBJECT_ILLEGAL;
  if (dX != nullptr) *dX = bDeepestCounts ? deepest.getBestValue() : deepest.getSecondValue();
  return bDeepestCounts ? deepest.getBest() : deepest.getSecond();
}

// Takes the larger of the ball's x and the last defender's x, raised by a communicated value only
// when one was heard at most 2 cycles ago.
double PlayerWorldModel::getOffsideX(bool bIncludeComm) const {
  double dDefender = 0;
  getLastOpponentDefender(&dDefender);
  double dX = std::max(coachview::getBallPos(view()).getX(), dDefender);
  const WorldState& state = view();
  if (bIncludeComm && state.m_timeCommOffsideX.getTime() >= 0 &&
      state.getCurrentTime() - state.m_timeCommOffsideX <= 2)
    dX = std::max(dX, state.m_dCommOffsideX);
  return dX;
}

bool PlayerWorldModel::isOnside(ObjectT o) const {
  // There is a half-metre margin: a player exactly 0.5 short of the line is not onside.
  return getOffsideX(true) - 0.5 > view().getGlobalPosition(o).getX();
}

// ---------------------------------------------------------------------------- fastest player

ObjectT PlayerWorldModel::getFastestInSetTo(ObjectSetT set, ObjectT obj, int* iCycles) {
  if (!isPlayerSetForBall(set)) {
    std::cerr << "WorldModel::getFastestInSetTo unknown set: " << static_cast<int>(set)
              << std::endl;
    return OBJECT_ILLEGAL;
  }
  // For the ball the answer comes from the feature cache, rebuilt when any of the see, sense or
  // hear times differs.
  if (obj == OBJECT_BALL) {
    Feature f = getFeature(featureForSet(set));
    if (f.getTimeSee() != view().timeLastSeeMessage ||
        f.getTimeSense() != view().timeLastSenseMessage ||
        f.getTimeHear() != view().timeLastHearMessage) {
      createInterceptFeatures();
      f = getFeature(featureForSet(set));
    }
    if (iCycles != nullptr)
      *iCycles = std::max(0, static_cast<int>(f.getInfo()) - view().getCurrentCycle());
    return f.getObject();
  }

  const double dSpeedMax = SS->getPlayerSpeedMax();
  // One ranking over every step: a member must beat the best count of all earlier steps.
  SetRanking fastest = SetRanking::lowestWins(kNoCycles);
  // The object is stepped up to 30 cycles ahead; the loop ends once k reaches the best count,
  // since later steps cannot beat it.
  for (int k = 0; k <= 30 && k < fastest.getBestValue(); ++k) {
    VecPosition posObj =
        motion::predictPosAfterNrCycles(view(), *SS, obj, k, 100, nullptr, nullptr, false);
    coachview::rankSet(view(), set, -1, fastest, [&](ObjectT o, double* dCycles) {
      // Skips the object itself and any player that cannot cover the straight-line distance within
      // k + 1 cycles at maximum speed.
      if (o == obj || view().getGlobalPosition(o).getDistanceTo(posObj) / dSpeedMax > k + 1)
        return false;
      *dCycles = predictNrCyclesToPoint(o, posObj);
      return true;
    });
  }
  // Nobody reached the object within the stepped horizon, so the search falls back to moving a
  // point with the object's decay.
  if (fastest.getBest() == OBJECT_ILLEGAL) {
    double dDecay = SoccerTypes::isBall(obj) ? SS->getBallDecay()
                                             : view().getHeteroInfoPlayer(obj).dPlayerDecay;
    return getFastestInSetTo(set, view().getGlobalPosition(obj), view().getGlobalVelocity(obj),
                             dDecay, iCycles);
  }
  if (iCycles != nullptr) *iCycles = static_cast<int>(fastest.getBestValue());
  return fastest.getBest();
}

ObjectT PlayerWorldModel::getFastestInSetTo(ObjectSetT set, VecPosition pos, VecPosition vel,
                                            double dDecay, int* iCycles) const {
  const double dSpeedMax = SS->getPlayerSpeedMax();
  // One ranking over every step: a member must beat the best count of all earlier steps.
  SetRanking fastest = SetRanking::lowestWins(kNoCycles);
  for (int i = 1; i < kNoCycles && i <= fastest.getBestValue(); ++i) {
    coachview::rankSet(view(), set, -1, fastest, [&](ObjectT o, double* dCycles) {
      // Prunes any player whose straight-line time at maximum speed already needs at least the
      // best count.
      if (view().getGlobalPosition(o).getDistanceTo(pos) / dSpeedMax >= fastest.getBestValue())
        return false;
      *dCycles = predictNrCyclesToPoint(o, pos);
      return true;
    });
    pos += vel;
    vel *= dDecay;
    if (vel.getMagnitude() < 0.0001) break;  // it stays where it is: the best count is final
  }
  if (iCycles != nullptr) *iCycles = static_cast<int>(fastest.getBestValue());
  return fastest.getBest();
}

// Possession means the fastest of all players to the ball is a teammate; the answer comes through
// the cached ball features.
bool PlayerWorldModel::isBallInOurPossesion() {
  ObjectT o = getFastestInSetTo(OBJECT_SET_PLAYERS, OBJECT_BALL);
  return o != OBJECT_ILLEGAL && SoccerTypes::isTeammate(o);
}

bool PlayerWorldModel::amIFastestAgentTo(ObjectSetT set, ObjectT obj) {
  ObjectT o = getFastestInSetTo(set, obj);
  return o != OBJECT_ILLEGAL && o == getAgentObjectType();
}

// Builds the ball path once, finds each player's first path cycle that it reaches in time, and
// writes the four fastest-to-ball features plus the agent's interception point. All are stamped
// with the current see, sense and hear times, so getFastestInSetTo reuses them within the cycle.
// Counts are stored as absolute cycles (now + k).
bool PlayerWorldModel::createInterceptFeatures() {
  int iCycle = view().getCurrentCycle();
  // Counts calls within one cycle; more than 4 only prints a warning, and the features are still
  // rebuilt.
  mInterceptCalls = iCycle == mInterceptCycle ? mInterceptCalls + 1 : 1;
  mInterceptCycle = iCycle;
  if (mInterceptCalls > 4)
    std::cerr << view().getPlayerNumber()
              << " called createIntercept too often: " << mInterceptCalls << std::endl;

  // The ball's path, one position per cycle from now on.
  // A horizon beyond the search's own limit would only cost time (the setting is read from a
  // parameter file).
  const int iMax = std::min(std::max(0, PS->getPlayerWhenToIntercept()), kNoCycles - 1);
  std::vector<VecPosition> path;
  VecPosition posBall = coachview::getBallPos(view()),
              velBall = view().getGlobalVelocity(OBJECT_BALL);
  // An unknown ball velocity is treated as a ball at rest.
  if (velBall.getX() == UnknownDoubleValue) velBall = VecPosition(0, 0);
  for (int k = 0; k <= iMax; ++k) {
    path.push_back(posBall);
    motion::predictPosAfterNrCycles(view(), *SS, OBJECT_BALL, 1, 100, &posBall, &velBall, true);
  }

  // A player's first cycle on that path it can reach in time, kNoCycles when none.
  auto firstReach = [&](ObjectT o) {
    for (int k = 0; k <= iMax; ++k)
      if (predictNrCyclesToPoint(o, path[k]) <= k) return k;
    return kNoCycles;
  };
  struct Reach {
    ObjectT o = OBJECT_ILLEGAL;
    int iCycles = kNoCycles;
    VecPosition pos;
  };
  const ObjectSetT sets[4] = {OBJECT_SET_TEAMMATES, OBJECT_SET_OPPONENTS, OBJECT_SET_PLAYERS,
                              OBJECT_SET_TEAMMATES_NO_GOALIE};
  SetRanking best[4] = {SetRanking::lowestWins(kNoCycles), SetRanking::lowestWins(kNoCycles),
                        SetRanking::lowestWins(kNoCycles), SetRanking::lowestWins(kNoCycles)};
  Reach agent;
  const ObjectT objOwnGoalie =
      view().getOwnGoalieType();  // left out of the no-goalie set when known
  // The walk ranks the fresh players; each one that reaches the path is offered to the team sets
  // it belongs to as well.
  coachview::rankSet(view(), OBJECT_SET_PLAYERS, -1, best[2], [&](ObjectT o, double* dCycles) {
    int iReach = firstReach(o);
    if (iReach == kNoCycles) return false;
    // Index 2 is left out because the walk's own ranking is already best[2].
    for (int s : {0, 1, 3})
      if (SoccerTypes::isInSet(o, sets[s], objOwnGoalie)) best[s].offer(o, iReach);
    if (o == getAgentObjectType()) agent = {o, iReach, path[iReach]};
    *dCycles = iReach;
    return true;
  });
  // The agent is asked even when its own record is not fresh enough for the walk.
  if (agent.o == OBJECT_ILLEGAL && getAgentObjectType() != OBJECT_ILLEGAL) {
    int iReach = firstReach(getAgentObjectType());
    if (iReach != kNoCycles) agent = {getAgentObjectType(), iReach, path[iReach]};
  }

  Time timeSee = view().timeLastSeeMessage, timeSense = view().timeLastSenseMessage;
  Time timeHear = view().timeLastHearMessage;
  for (int s = 0; s < 4; ++s) {
    int iCycles = static_cast<int>(best[s].getBestValue());
    // When nobody reaches the path, the count stays kNoCycles, so the stored cycle is now + 100
    // with a default position.
    VecPosition pos = best[s].getBest() != OBJECT_ILLEGAL ? path[iCycles] : VecPosition();
    setFeature(featureForSet(sets[s]), Feature(timeSee, timeSense, timeHear, best[s].getBest(),
                                               iCycle + iCycles, SoccerCommand(), pos));
  }
  // When the agent never reaches the path, it is stored with OBJECT_ILLEGAL and the kNoCycles
  // count.
  setFeature(FEATURE_INTERCEPTION_POINT_BALL,
             Feature(timeSee, timeSense, timeHear, agent.o, iCycle + agent.iCycles, SoccerCommand(),
                     agent.pos));
  return true;
}

// ---------------------------------------------------------------------------- formation

VecPosition PlayerWorldModel::getStrategicPosition(ObjectT o, FormationT ft) {
  return getStrategicPosition(SoccerTypes::getIndex(o), ft);
}

// Returns player iPlayer's formation position for a reference point and an x limit derived from
// play mode and possession; an iPlayer of -1 means the formation's own player. Returns unknown
// values when there are no formations; an index over 11 is reported but still used.
VecPosition PlayerWorldModel::getStrategicPosition(int iPlayer, FormationT ft) {
  if (formations == nullptr) return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  if (iPlayer > 11) std::cerr << "WM:getStrategicPosition with player nr " << iPlayer << std::endl;
  if (iPlayer == -1) iPlayer = formations->getPlayerInFormation();

  VecPosition posBall = coachview::getBallPos(view());
  bool bOwnBall = isBallInOurPossesion();
  ObjectT objPlayer = SoccerTypes::getTeammateObjectFromIndex(iPlayer);
  VecPosition posPlayer = objPlayer == getAgentObjectType() ? getAgentGlobalPosition()
                                                            : view().getGlobalPosition(objPlayer);

  // The limit is 2.5 short of the offside line and never below -0.5. For example, an offside x of
  // 20 gives 17.5; with our ball at x 25 ahead of the player, it rises to 25.
  double dMaxX = std::max(-0.5, getOffsideX(false) - 2.5);
  if (bOwnBall && posBall.getX() > posPlayer.getX()) dMaxX = std::max(dMaxX, posBall.getX());
  // Their goal kick caps the limit at 35 and before kick-off at -2; an offside against us sets it
  // to the ball's x - 0.5 outright.
  if (coachview::isGoalKickThem(view()))
    dMaxX = std::min(dMaxX, 35.0);
  else if (coachview::isBeforeKickOff(view()))
    dMaxX = std::min(dMaxX, -2.0);
  else if (coachview::isOffsideUs(view()))
    dMaxX = posBall.getX() - 0.5;

  VecPosition posRef = posBall;
  // Cases are tried in order and the first match wins, so, for example, low ball confidence is
  // only tested when neither kick-off nor our own restart applies.
  if (coachview::isBeforeKickOff(view())) {
    posRef = VecPosition(0, 0);
  } else if (coachview::isGoalKickUs(view()) ||
             getTimeSinceLastCatch() <= PS->getCyclesCatchWait() + 4 ||
             (coachview::isFreeKickUs(view()) && posBall.getX() < -36)) {
    posRef.setX(-21.25);
  } else if (view().getConfidence(OBJECT_BALL) < PS->getBallConfThr()) {
    posRef = VecPosition(0, 0);
  } else if (coachview::isGoalKickThem(view()) ||
             (coachview::isFreeKickThem(view()) && posBall.getX() > 36)) {
    posRef.setX(26);
  } else if (coachview::isFreeKickThem(view())) {
    posRef.setX(posBall.getX() - 5);
  } else if (!bOwnBall || coachview::isDeadBallUs(view()) || coachview::isDeadBallThem(view())) {
    // A ball deep in our half (x < -31) is followed 3 cycles ahead.
    if (posBall.getX() < -31)
      posRef = motion::predictPosAfterNrCycles(view(), *SS, OBJECT_BALL, 3, 100, nullptr, nullptr,
                                               false);
  } else {
    posRef.setX(posBall.getX() + 5);
  }

  VecPosition pos = formations->getStrategicPosition(iPlayer, posRef, dMaxX, bOwnBall,
                                                     PS->getMaxYPercentage(), ft);
  // At their kick-off, a position past halfway keeps its y but takes the agent's own x.
  if (coachview::isKickOffThem(view()) && pos.getX() > 0) pos.setX(getAgentGlobalPosition().getX());
  return pos;
}

// Returns the formation index nearest to pos, skipping objWithout and any player type not in ps.
// The goalie (index 0) is left out unless bIncludeGoalie, and only up to index 8 when we have a
// dead ball beyond x 35. Ties keep the lower index. Returns -1 with no formations or no candidate.
int PlayerWorldModel::getClosestPlayerInFormationTo(VecPosition pos, bool bIncludeGoalie,
                                                    ObjectT objWithout, PlayerSetT ps,
                                                    FormationT ft) {
  if (formations == nullptr) return -1;
  int iLast = coachview::isDeadBallUs(view()) && coachview::getBallPos(view()).getX() > 35 ? 8 : 10;
  int iWithout = SoccerTypes::getIndex(objWithout);
  int iBest = -1;
  double dBest = 1000;
  for (int i = bIncludeGoalie ? 0 : 1; i <= iLast; ++i) {
    if (i == iWithout) continue;
    if (!SoccerTypes::isPlayerTypeInSet(formations->getPlayerType(i, ft), ps)) continue;
    double d = getStrategicPosition(i, ft).getDistanceTo(pos);
    if (d < dBest) {
      dBest = d;
      iBest = i;
    }
  }
  return iBest;
}

// ---------------------------------------------------------------------------- areas and counts

ObjectT PlayerWorldModel::getFirstEmptySpotInSet(ObjectSetT set) const {
  int iIndex;
  ObjectT objFound = OBJECT_ILLEGAL;
  for (ObjectT o = view().iterateObjectStart(iIndex, set, 0, true); o != OBJECT_ILLEGAL;
       o = view().iterateObjectNext(iIndex, set, 0, true)) {
    // Returns the first member, other than the agent, at or below the confidence threshold;
    // iterateObjectDone still runs after the break.
    if (view().getConfidence(o) <= PS->getPlayerConfThr() && o != getAgentObjectType()) {
      objFound = o;
      break;
    }
  }
  view().iterateObjectDone(iIndex);
  return objFound;
}

int PlayerWorldModel::getNrInSetInRectangle(ObjectSetT set, const Rect* rect) const {
  int iCount = 0, iIndex;
  for (ObjectT o = view().iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = view().iterateObjectNext(iIndex, set))
    if (rect == nullptr || rect->isInside(view().getGlobalPosition(o))) ++iCount;
  view().iterateObjectDone(iIndex);
  return iCount;
}

int PlayerWorldModel::getNrInSetInCircle(ObjectSetT set, const Circle& circle) const {
  int iCount = 0, iIndex;
  for (ObjectT o = view().iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = view().iterateObjectNext(iIndex, set))
    if (view().getGlobalPosition(o).getDistanceTo(circle.getCenter()) < circle.getRadius())
      ++iCount;
  view().iterateObjectDone(iIndex);
  return iCount;
}

int PlayerWorldModel::getNrInSetInCone(ObjectSetT set, double dWidth, VecPosition start,
                                       VecPosition end) const {
  int iCount = 0, iIndex;
  for (ObjectT o = view().iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = view().iterateObjectNext(iIndex, set))
    if (coachview::estaDentroTriangulo(view(), o, dWidth, start, end)) ++iCount;
  view().iterateObjectDone(iIndex);
  return iCount;
}

bool PlayerWorldModel::isEmptySpace(VecPosition pos, double dRadius) const {
  return getNrInSetInCircle(OBJECT_SET_OPPONENTS, Circle(pos, dRadius)) == 0;
}

int PlayerWorldModel::getQuantidadeMarcadores(ObjectT o, double dRaio) const {
  VecPosition pos = o == OBJECT_ILLEGAL ? getAgentGlobalPosition() : view().getGlobalPosition(o);
  int iCount = getNrInSetInCircle(OBJECT_SET_OPPONENTS, Circle(pos, dRaio));
  // An opponent does not mark itself.
  if (SoccerTypes::isOpponent(o) && view().getConfidence(o) >= PS->getPlayerConfThr()) --iCount;
  return iCount;
}

bool PlayerWorldModel::isPosMarcada(VecPosition pos, double dRaio) const {
  return !isEmptySpace(pos, dRaio);
}

bool PlayerWorldModel::isLinhaDePasseSegura(VecPosition de, VecPosition para,
                                            double largura) const {
  return getNrInSetInCone(OBJECT_SET_OPPONENTS, largura, de, para) == 0;
}

ObjectT PlayerWorldModel::getOponenteMaisPerigoso() const {
  return coachview::getClosestInSetTo(
      view(), OBJECT_SET_OPPONENTS,
      coachview::getPosOwnGoal(view(), mHandOver.getQueryContext().ss->getGoalWidth()), nullptr,
      mHandOver.getQueryContext().confThr(-1));
}

// Places the point dDist from o towards the own goal, the ball, or their bisector; any other mark
// uses the goal. The bisector halves the normalized difference: goal 170° and ball -170° differ by
// 20°, giving 180°.
VecPosition PlayerWorldModel::getMarkingPosition(ObjectT o, double dDist, MarkT mark) const {
  VecPosition pos = view().getGlobalPosition(o);
  AngDeg angGoal =
      (coachview::getPosOwnGoal(view(), mHandOver.getQueryContext().ss->getGoalWidth()) - pos)
          .getDirection();
  AngDeg angBall = (coachview::getBallPos(view()) - pos).getDirection();
  AngDeg ang = angGoal;
  if (mark == MARK_BALL) ang = angBall;
  if (mark == MARK_BISECTOR)
    ang = VecPosition::normalizeAngle(angGoal + VecPosition::normalizeAngle(angBall - angGoal) / 2);
  return pos + VecPosition(dDist, ang, POLAR);
}

// ---------------------------------------------------------------------------- the agent's
// situation

bool PlayerWorldModel::isVisible(ObjectT o) const {
  Time timeSee = view().timeLastSeeMessage;
  // False before any see message.
  return timeSee.getTime() >= 0 && view().getTimeLastSeenByMe(o) == timeSee;
}

int PlayerWorldModel::getTimeSinceLastCatch() const {
  // Returns 1000 when no catch has been recorded.
  if (view().timeLastCatch.getTime() == -1) return 1000;
  return view().timeLastSenseMessage - view().timeLastCatch;
}

bool PlayerWorldModel::isBallKickable() const {
  double d = view().getRelativeDistance(OBJECT_BALL);
  // A negative distance counts as not kickable.
  return d >= 0 && d < SS->getMaximalKickDist();
}

bool PlayerWorldModel::isBallCatchable() const {
  double d = view().getRelativeDistance(OBJECT_BALL);
  return getTimeSinceLastCatch() > SS->getCatchBanCycle() && d >= 0 &&
         d < SS->getCatchableAreaL() && isBallInOwnPenaltyArea();
}

bool PlayerWorldModel::isBallInOwnPenaltyArea() const {
  return isInOwnPenaltyArea(coachview::getBallPos(view()));
}

bool PlayerWorldModel::isInOwnPenaltyArea(VecPosition pos) const {
  // The own area is x in [-52.5, -36) with |y| < 20.16; theirs is the mirror image.
  return pos.getX() < -kHalfPitchLength + kPenaltyAreaDepth && pos.getX() >= -kHalfPitchLength &&
         std::fabs(pos.getY()) < kPenaltyAreaHalfWidth;
}

bool PlayerWorldModel::isInTheirPenaltyArea(VecPosition pos) const {
  return pos.getX() > kHalfPitchLength - kPenaltyAreaDepth && pos.getX() <= kHalfPitchLength &&
         std::fabs(pos.getY()) < kPenaltyAreaHalfWidth;
}

double PlayerWorldModel::getMaxTraveledDistance(ObjectT o) const {
  Time timeSeen = view().getTimeLastSeen(o);
  if (timeSeen.getTime() < 0) return UnknownDoubleValue;
  double dSpeed = SoccerTypes::isBall(o) ? SS->getBallSpeedMax() : SS->getPlayerSpeedMax();
  // Elapsed cycles times maximum speed, floored at 0. For example, 3 cycles at a speed of 1.2
  // gives 3.6.
  return std::max(0, view().getCurrentTime() - timeSeen) * dSpeed;
}

// Puts the ball in o's body frame and picks the tackle depth in front or behind. The failure is
// (|x| / depth)^e + (|y| / width)^e, and the probability is 1 minus that, or 0 at 1 or above. For
// example, with e = 6, the ball half the depth ahead and y 0 gives a failure of 1/64, about 0.98.
double PlayerWorldModel::getProbTackleSucceeds(ObjectT o) const {
  if (o == OBJECT_ILLEGAL) o = getAgentObjectType();
  AngDeg angBody = view().getGlobalBodyAngle(o);
  if (angBody == UnknownAngleValue) return 0;
  VecPosition posRel = coachview::getBallPos(view()) - view().getGlobalPosition(o);
  posRel.rotate(-angBody);
  double dDepth = posRel.getX() >= 0 ? SS->getTackleDist() : SS->getTackleBackDist();
  if (dDepth <= 0 || SS->getTackleWidth() <= 0) return 0;
  double dFail = std::pow(std::fabs(posRel.getX()) / dDepth, SS->getTackleExponent()) +
                 std::pow(std::fabs(posRel.getY()) / SS->getTackleWidth(), SS->getTackleExponent());
  return dFail < 1 ? 1 - dFail : 0;
}

double PlayerWorldModel::getProbTackleClosestOpp() const {
  ObjectT o = coachview::getClosestInSetTo(view(), OBJECT_SET_OPPONENTS, OBJECT_BALL, nullptr,
                                           mHandOver.getQueryContext().confThr(-1));
  return o == OBJECT_ILLEGAL ? 0 : getProbTackleSucceeds(o);
}

// Returns the opponents within dDist of pos, nearest first.
std::vector<ObjectT> PlayerWorldModel::getListCloseOpponents(VecPosition pos, double dDist) const {
  std::vector<std::pair<double, ObjectT>> found;
  int iIndex;
  for (ObjectT o = view().iterateObjectStart(iIndex, OBJECT_SET_OPPONENTS); o != OBJECT_ILLEGAL;
       o = view().iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS)) {
    double d = view().getGlobalPosition(o).getDistanceTo(pos);
    if (d <= dDist) found.push_back({d, o});
  }
  view().iterateObjectDone(iIndex);
  // Nearest first; equal distances keep the walk's order (higher-numbered first).
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ObjectT> result;
  for (const auto& f : found) result.push_back(f.second);
  return result;
}
