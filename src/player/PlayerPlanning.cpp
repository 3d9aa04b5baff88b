// Planning of a player's movement on the motion model: which turn to make before running to a
// point, the dash that takes it there, how many cycles it needs, whether the agent would run
// into the ball, and the interception of the ball. Player-side: a coach never drives these.
// Like the predictions, they read the view and change nothing in it.

#include <algorithm>
#include <cmath>

#include "player/PlayerWorldModel.h"
#include "runtime/Logger.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/MotionPrediction.h"

namespace {

// A new stamina record built for each prediction that needs one, so a simulated command works on a
// local record and the stored state is untouched.
Stamina freshStamina() {
  return Stamina(4000, 1, 1);
}

// Most turns planned before running: a player that needs more cannot be helped by planning.
constexpr int kMaxPlannedTurns = 5;
// Bounds on the simulated phases of predictNrCyclesToPoint. A speed the player cannot turn at
// (large inertia) or a target it circles around would otherwise keep the loops going for ever.
constexpr int kMaxTurningCycles = 20;
// Together the two bounds cap predictNrCyclesToPoint at 20 simulated turning cycles plus 150
// running cycles, so even a target that is never reached returns after at most 170 simulated
// steps.
constexpr int kMaxRunningCycles = 150;
// predictNrCyclesToObject's answer for "not reachable".
constexpr int kUnreachable = 101;

// The component of vel along the direction ang.
double componentAlong(VecPosition vel, AngDeg ang) {
  // Rotating by -ang lays the direction ang on the x axis, so x is the projection. For example,
  // vel (1,1) along 90° rotates to (1,-1) and gives 1.
  return vel.rotate(-ang).getX();
}

bool isTurn(const SoccerCommand& soc) {
  return soc.commandType == CMD_TURN;
}

}  // namespace

// Scales the wanted angle by (1 + inertia moment × speed), so a moving player is asked for a
// larger turn. For example, 30° at speed 0.5 with moment 5 asks for 30 × 3.5 = 105°. The result is
// clamped to the moment range, so a large wanted angle at high speed may take more than one turn.
AngDeg PlayerWorldModel::getAngleForTurn(AngDeg angDesired, double dSpeed, ObjectT o) const {
  AngDeg ang = angDesired * (1.0 + view().getHeteroInfoPlayer(o).dInertiaMoment * dSpeed);
  return std::min(std::max(ang, static_cast<double>(SS->getMinMoment())),
                  static_cast<double>(SS->getMaxMoment()));
}

// Projects the offset on the body direction, gets a wanted first-cycle speed from
// getFirstGeomSeries over that distance, the player decay and the cycle count (at least 1), and
// caps it at the maximum player speed. The missing speed along the body becomes power via dash
// power rate × effort. For example, wanted 1.0, now 0.4, rate 0.006, effort 1 gives 0.6 / 0.006 =
// 100. The result is clamped to the power range, so it goes negative when the point lies behind or
// the player already moves faster than wanted.
double PlayerWorldModel::getPowerForDash(VecPosition posRelTo, AngDeg angBody, VecPosition vel,
                                         double dEffort, int iCycles) const {
  double dDist = componentAlong(posRelTo, angBody);
  double dSpeedWanted =
      Geometry::getFirstGeomSeries(dDist, SS->getPlayerDecay(), std::max(1, iCycles));
  dSpeedWanted = std::min(dSpeedWanted, SS->getPlayerSpeedMax());
  double dSpeedNow = componentAlong(vel, angBody);
  double dRate = SS->getDashPowerRate() * dEffort;
  // A rate of zero or less cannot be divided by, so maximum power is asked for.
  double dPower = dRate > 0 ? (dSpeedWanted - dSpeedNow) / dRate : SS->getMaxPower();
  return std::min(std::max(dPower, static_cast<double>(SS->getMinPower())),
                  static_cast<double>(SS->getMaxPower()));
}

// Plans up to kMaxPlannedTurns turns on local copies of o's state and returns only the first one,
// or an illegal command when no turn is needed, in which case predictCommandToMoveToPos dashes
// instead. Position, velocity and body angle come from the pointers when they are given; the neck
// angle always comes from the view.
SoccerCommand PlayerWorldModel::predictCommandTurnTowards(ObjectT o, VecPosition posTo, int iCycles,
                                                          double dDistBack, bool bMoveBack,
                                                          VecPosition* posIn, VecPosition* velIn,
                                                          AngDeg* angBodyIn) const {
  VecPosition pos = posIn != nullptr ? *posIn : view().getGlobalPosition(o);
  VecPosition vel = velIn != nullptr ? *velIn : view().getGlobalVelocity(o);
  AngDeg angBody = angBodyIn != nullptr ? *angBodyIn : view().getGlobalBodyAngle(o);
  AngDeg angNeck = view().getGlobalNeckAngle(o);
  Stamina sta = freshStamina();
  // The start state is kept for the back-turn test below, because the loop overwrites pos, vel and
  // angBody.
  const VecPosition posStart = pos, velStart = vel;
  const AngDeg angBodyStart = angBody;
  // When moving back the target should lie behind the body, so 180° is added to every wanted
  // direction.
  const AngDeg angBack = bMoveBack ? 180.0 : 0.0;
  const double dKickDist = view().getHeteroInfoPlayer(o).dMaximalKickDist;

  // Where o drifts to without dashing.
  VecPosition q =
      motion::predictPosAfterNrCycles(view(), *SS, o, std::min(iCycles, 4), 0, &pos, &vel, false);
  // How far the body line through q at angle ang misses posTo.
  auto corridorOf = [&](AngDeg ang) {
    return Line::makeLineFromPositionAndAngle(q, ang).getDistanceWithPoint(posTo);
  };
  double dCorridor = corridorOf(angBody);
  AngDeg angTo = VecPosition::normalizeAngle((posTo - q).getDirection() - angBody);

  double dDistTo = posTo.getDistanceTo(pos);
  // The allowed miss widens with distance: beyond 20 m three kick distances, beyond 10 m two,
  // otherwise 0.9. For example, with a kick distance of 1.0 at 15 m, a body line missing by up to
  // 2.0 is good enough.
  double dFactor = dDistTo > 20 ? 3.0 : (dDistTo > 10 ? 2.0 : 0.9);
  // This is only computed once. If the start angle is already within the turn threshold, the loop
  // breaks before any turn and socFirst stays illegal.
  AngDeg angStart = std::fabs(VecPosition::normalizeAngle(angTo + angBack));

  SoccerCommand socFirst(CMD_ILLEGAL);
  int iTurns = 0;
  for (;; ++iTurns) {
    // This stops when the body line passes close enough and either the drift point is already
    // within dDistBack or the target lies on the wanted side: in front (under 90°) when moving
    // forward, behind (over 90°) when moving back. Exactly 90° is accepted either way.
    if (dCorridor <= dFactor * dKickDist) {
      if (q.getDistanceTo(posTo) < dDistBack) break;
      double dAbs = std::fabs(angTo);
      if ((dAbs < 90 && !bMoveBack) || (dAbs > 90 && bMoveBack) || dAbs == 90) break;
    }
    if (iTurns == kMaxPlannedTurns) break;
    if (angStart <= PS->getPlayerWhenToTurnAngle()) break;

    // The wanted turn is recomputed from the simulated body angle, so a turn cut short by the
    // moment range is continued by the next one.
    AngDeg ang = VecPosition::normalizeAngle((posTo - q).getDirection() + angBack - angBody);
    SoccerCommand soc(CMD_TURN, getAngleForTurn(ang, vel.getMagnitude(), o));
    Log.log(468, "turn %f to face (%f,%f)", soc.dAngle, posTo.getX(), posTo.getY());
    // Only the first turn is returned; the later ones only raise iTurns for the back-turn test.
    if (iTurns == 0) socFirst = soc;
    motion::predictStateAfterTurn(view(), *SS, soc.dAngle, &pos, &vel, &angBody, &angNeck, o, &sta);
    dCorridor = corridorOf(angBody);
    angTo = VecPosition::normalizeAngle((posTo - q).getDirection() - angBody);
  }

  // Several turns to face a point that is close anyway: turning the back to it may do.
  if (iTurns >= 2 && iCycles <= 3 && q.getDistanceTo(posTo) < dDistBack && !bMoveBack) {
    // A single turn that would put the back to the target is tested from the start state, with a
    // new stamina record, instead of the planned sequence.
    VecPosition posB = posStart, velB = velStart;
    AngDeg angBodyB = angBodyStart, angNeckB = view().getGlobalNeckAngle(o);
    AngDeg ang = VecPosition::normalizeAngle((posTo - q).getDirection() + 180 - angBodyStart);
    SoccerCommand soc(CMD_TURN, getAngleForTurn(ang, velStart.getMagnitude(), o));
    Stamina staB = freshStamina();
    motion::predictStateAfterTurn(view(), *SS, soc.dAngle, &posB, &velB, &angBodyB, &angNeckB, o,
                                  &staB);
    // The back turn is accepted only if it leaves the body line within 0.9 kick distances of the
    // target, which is no wider than the narrowest corridor above.
    if (corridorOf(angBodyB) < 0.9 * dKickDist) {
      Log.log(463, "turn around and intercept with back");
      return soc;
    }
  }
  return socFirst;
}

// Turns first if the planner wants a turn; otherwise dashes with the power for reaching posTo in
// iCycles. The effort always comes from getAgentEffort, whatever o is.
SoccerCommand PlayerWorldModel::predictCommandToMoveToPos(ObjectT o, VecPosition posTo, int iCycles,
                                                          double dDistBack, bool bMoveBack,
                                                          VecPosition* posIn, VecPosition* velIn,
                                                          AngDeg* angBodyIn) const {
  SoccerCommand soc =
      predictCommandTurnTowards(o, posTo, iCycles, dDistBack, bMoveBack, posIn, velIn, angBodyIn);
  if (!soc.isIllegal()) return soc;
  VecPosition pos = posIn != nullptr ? *posIn : view().getGlobalPosition(o);
  VecPosition vel = velIn != nullptr ? *velIn : view().getGlobalVelocity(o);
  AngDeg angBody = angBodyIn != nullptr ? *angBodyIn : view().getGlobalBodyAngle(o);
  double dPower = getPowerForDash(posTo - pos, angBody, vel, getAgentEffort(), iCycles);
  return SoccerCommand(CMD_DASH, dPower);
}

// Counts the cycles for o to come within kick distance of posTo. Turns, and backward dashes when
// facing away, are simulated one cycle at a time; then the agent is simulated dash by dash, while
// other players are left to predictNrCyclesForDistance. Returns 0 when o is already within kick
// distance.
int PlayerWorldModel::predictNrCyclesToPoint(ObjectT o, VecPosition posTo) const {
  const bool bAgent = o == getAgentObjectType() && o != OBJECT_ILLEGAL;
  const double dKickDist = view().getHeteroInfoPlayer(o).dMaximalKickDist;
  VecPosition pos = bAgent ? getAgentGlobalPosition() : view().getGlobalPositionLastSee(o);
  AngDeg angDesired = (posTo - pos).getDirection();
  if (posTo.getDistanceTo(pos) <= dKickDist) {
    Log.log(460, "already close: 0");
    return 0;
  }

  VecPosition vel;
  AngDeg angBody;
  int iCycles = 0;
  if (bAgent) {
    vel = getAgentGlobalVelocity();
    angBody = getAgentGlobalBodyAngle();
  } else {
    int iNow = view().getCurrentCycle();
    // For other players the count starts at minus the age of their information. For example,
    // information two cycles old starts the count at -2.
    iCycles = view().getTimeChangeInformation(o).getTime() - iNow;
    if (iCycles < -3) {
      // Old information: assume it already runs towards the point.
      vel = VecPosition(0.3, angDesired, POLAR);
      angBody = angDesired;
      // Opponents keep a 2-cycle lead here; teammates start from zero.
      iCycles = SoccerTypes::isOpponent(o) ? -2 : 0;
    } else {
      vel = view().getGlobalVelocityLastSee(o);
      angBody = view().getGlobalBodyAngleLastSee(o);
    }
    // A newer position sighting raises the start count. For example, change information 5 cycles
    // old (-5) with a position seen 1 cycle ago gives -1.
    if (view().getTimeGlobalPositionLastSee(o) > view().getTimeChangeInformation(o))
      iCycles = std::max(iCycles, view().getTimeGlobalPositionLastSee(o).getTime() - iNow);
  }
  Log.log(460, "start (%f,%f) vel (%f,%f) body %f count %d", pos.getX(), pos.getY(), vel.getX(),
          vel.getY(), angBody, iCycles);

  AngDeg angNeck = angBody;
  for (int i = 0; i < kMaxTurningCycles; ++i) {
    // Each turning cycle plans with a one-cycle horizon and dDistBack 2.5; the phase ends at the
    // first dash that is neither a turn nor a backward dash.
    SoccerCommand soc = predictCommandToMoveToPos(o, posTo, 1, 2.5, false, &pos, &vel, &angBody);
    // A negative dash stays in the turning phase only when the body is more than 20° off the
    // direction to the point.
    bool bBackwards = soc.commandType == CMD_DASH && soc.dPower < 0 &&
                      std::fabs(VecPosition::normalizeAngle(angBody - angDesired)) > 20;
    if (!isTurn(soc) && !bBackwards) break;
    ++iCycles;
    motion::predictStateAfterCommand(view(), *SS, soc, &pos, &vel, &angBody, &angNeck, o, nullptr);
    if (posTo.getDistanceTo(pos) <= dKickDist) {
      Log.log(460, "reached while turning: %d", iCycles);
      return iCycles;
    }
  }

  if (bAgent) {
    for (int i = 0; i < kMaxRunningCycles && posTo.getDistanceTo(pos) > dKickDist; ++i) {
      // dDistBack is 0 here, so the back-turn shortcut in predictCommandTurnTowards never applies
      // while running.
      SoccerCommand soc = predictCommandToMoveToPos(o, posTo, 1, 0, false, &pos, &vel, &angBody);
      motion::predictStateAfterCommand(view(), *SS, soc, &pos, &vel, &angBody, &angNeck, o,
                                       nullptr);
      ++iCycles;
    }
  } else {
    // Uses the remaining distance and the speed along the body at the end of the turning phase.
    iCycles += motion::predictNrCyclesForDistance(view(), *SS, o, posTo.getDistanceTo(pos),
                                                  componentAlong(vel, angBody));
  }
  Log.log(460, "cycles to point: %d", iCycles);
  return iCycles;
}

// Returns the smallest k at which objFrom reaches objTo's position after k cycles within k cycles.
// The ball is stepped one cycle per k; any other target stands still. Returns kUnreachable for an
// illegal object, a distance over 40, or no answer within 100 steps.
int PlayerWorldModel::predictNrCyclesToObject(ObjectT objFrom, ObjectT objTo) const {
  if (objFrom == OBJECT_ILLEGAL || objTo == OBJECT_ILLEGAL) return kUnreachable;
  VecPosition posTo = view().getGlobalPosition(objTo);
  if (view().getGlobalPosition(objFrom).getDistanceTo(posTo) > 40) return kUnreachable;

  // The agent's own interception of the ball is cached for the cycle.
  if (objTo == OBJECT_BALL && objFrom == getAgentObjectType()) {
    Feature f = getFeature(FEATURE_INTERCEPT_CYCLES_ME);
    // The cache is valid only while both the sense and the see times match those stored by
    // predictCommandToInterceptBall.
    if (f.getTimeSense() == view().timeLastSenseMessage &&
        f.getTimeSee() == view().timeLastSeeMessage)
      return static_cast<int>(f.getInfo());
  }
  VecPosition pos = posTo, vel = view().getGlobalVelocity(objTo);
  if (objTo != OBJECT_BALL) vel = VecPosition(0, 0);
  for (int k = 0; k < kUnreachable - 1; ++k) {
    // predictNrCyclesToPoint can be negative for stale opponents, so k = 0 may already be
    // accepted.
    if (predictNrCyclesToPoint(objFrom, pos) <= k) return k;
    if (objTo == OBJECT_BALL)
      motion::predictPosAfterNrCycles(view(), *SS, OBJECT_BALL, 1, 0, &pos, &vel, true);
  }
  return kUnreachable;
}

// Steps the ball one cycle per k, up to the intercept horizon (at least 1), and takes the first k
// at which the agent reaches that spot in k cycles. The result goes into two features stamped with
// the current message times, which predictNrCyclesToObject reads back for the agent and the ball.
SoccerCommand PlayerWorldModel::predictCommandToInterceptBall(int* iCycles,
                                                              VecPosition* posIntercept) {
  ObjectT agent = getAgentObjectType();
  VecPosition posBall = coachview::getBallPos(view()),
              velBall = view().getGlobalVelocity(OBJECT_BALL);
  int iMax = std::max(1, PS->getPlayerWhenToIntercept());
  int iFound = -1;
  for (int k = 1; k <= iMax; ++k) {
    // The ball is stepped before the test, so k = 1 is tested against the ball's position one
    // cycle ahead.
    motion::predictPosAfterNrCycles(view(), *SS, OBJECT_BALL, 1, 0, &posBall, &velBall, true);
    if (predictNrCyclesToPoint(agent, posBall) <= k) {
      iFound = k;
      break;
    }
  }
  if (iFound < 0) {
    // Too far to catch on its way: go to where it will come to rest.
    posBall = coachview::getBallPos(view()) +
              VecPosition(Geometry::getSumInfGeomSeries(coachview::getBallSpeed(view()),
                                                        SS->getBallDecay()),
                          coachview::getBallDirection(view()), POLAR);
    // The rest point is given the horizon as its count and as the dash horizon below.
    iFound = iMax;
  }
  SoccerCommand soc = predictCommandToMoveToPos(agent, posBall, iFound);
  Time timeSee = view().timeLastSeeMessage, timeSense = view().timeLastSenseMessage;
  setFeature(
      FEATURE_INTERCEPTION_POINT_BALL,
      Feature(timeSee, timeSense, view().timeLastHearMessage, OBJECT_BALL, iFound, soc, posBall));
  setFeature(FEATURE_INTERCEPT_CYCLES_ME,
             Feature(timeSee, timeSense, view().timeLastHearMessage, agent, iFound, soc, posBall));
  if (iCycles != nullptr) *iCycles = iFound;
  if (posIntercept != nullptr) *posIntercept = posBall;
  return soc;
}

// Simulates the agent one cycle under soc and predicts the ball one cycle, through the kick
// prediction when soc is a kick. Reports a collision when the ball's noise (ball rand × current
// ball speed) exceeds the gap between the two bodies; the agent's own noise is only logged.
bool PlayerWorldModel::isCollisionAfterCommand(SoccerCommand soc) const {
  VecPosition posAgent = getAgentGlobalPosition(), velAgent = getAgentGlobalVelocity();
  AngDeg angBody = getAgentGlobalBodyAngle(), angNeck = getAgentGlobalNeckAngle();
  Stamina sta = freshStamina();
  motion::predictStateAfterCommand(view(), *SS, soc, &posAgent, &velAgent, &angBody, &angNeck,
                                   getAgentObjectType(), &sta);
  // The decay check keeps the division away from zero; velAgent is used only in the log below.
  if (SS->getPlayerDecay() > 0) velAgent /= SS->getPlayerDecay();  // the velocity of the move

  VecPosition posBall;
  if (soc.commandType == CMD_KICK)
    predictBallInfoAfterCommand(soc, &posBall);
  else
    posBall =
        motion::predictPosAfterNrCycles(view(), *SS, OBJECT_BALL, 1, 100, nullptr, nullptr, true);

  double dGap = posAgent.getDistanceTo(posBall) - SS->getPlayerSize() - SS->getBallSize();
  double dNoiseBall = SS->getBallRand() * coachview::getBallSpeed(view());
  Log.log(510, "check collision dist %f, noise_ball %f noise_me %f", dGap, dNoiseBall,
          SS->getPlayerRand() * velAgent.getMagnitude());
  return dNoiseBall > dGap;
}

// True when, after soc, o's predicted position lies beyond the visible distance and outside the
// widest view the neck can give. For example, with a maximum neck angle of 90° and a half view of
// 45°, an object at 140° relative to the body is outside.
bool PlayerWorldModel::estaraNaZonaCega(ObjectT o, SoccerCommand soc) const {
  VecPosition posAgent;
  AngDeg angBody, angNeck;
  // Simulated with the agent's own stamina from the view.
  predictAgentStateAfterCommand(soc, &posAgent, nullptr, &angBody, &angNeck, nullptr);
  VecPosition posObj =
      motion::predictPosAfterNrCycles(view(), *SS, o, 1, 0, nullptr, nullptr, false);
  if (posAgent.getDistanceTo(posObj) <= SS->getVisibleDistance()) return false;

  AngDeg angRel = VecPosition::normalizeAngle((posObj - posAgent).getDirection() - angBody);
  AngDeg angHalf = SoccerTypes::getHalfViewAngleValue(getAgentViewAngle());
  return angRel > SS->getMaxNeckAng() + angHalf || angRel < SS->getMinNeckAng() - angHalf;
}
