/*
 * Applies what the server's messages say to the reception copy of the match picture, each
 * operation through a ReceptionWrite that opens its own write nested in any write already open. A
 * global view runs in a fixed order: applyGlobalView passes each object to processSeeGlobalInfo,
 * then setTimeLastSeeGlobalMessage refreshes relative positions through updateRelativeFromGlobal
 * before setTimeLastSeeMessage stores the view's time and wakes the reader. Referee, player-type
 * and think messages change play mode, score, types and server settings the same way. Several
 * operations keep their rule in an overload over a plain WorldState, which the write form runs on
 * write.state(). Every operation that validates its input prints an error line and returns false
 * when it refuses.
 */
#include "worldmodel/WorldUpdate.h"

#include <cstring>
#include <iostream>

#include "runtime/BoundedCopy.h"
#include "worldmodel/CoachMessages.h"
#include "worldmodel/CoachView.h"
#include "worldmodel/WorldModel.h"

namespace {

// Valid type ids run from 0 to kMaxHeteroPlayers - 1; this guards every index into the types table
// here.
bool isTypeId(int iType) {
  return iType >= 0 && iType < WorldState::kMaxHeteroPlayers;
}

// After a see, sense or hear message's time: the reader is woken, except in synchronous mode,
// where the think message wakes it.
bool wakeReaderUnlessSynchronous(ReceptionWrite& write) {
  // Returns true so that the see, sense and hear setters can hand its result straight back to
  // their callers.
  write.signalReader(!write.serverSettings().getSynchMode());
  return true;
}

// The record's global position seen from the agent's global position and neck angle, stored
// as its relative position with the time of the global position.
void setRelativeFromGlobal(const WorldState& state, Object& rec) {
  // The time passed on is the global position's own time, not the current time, so a relative
  // position is never fresher than the global one it came from.
  VecPosition posRel = rec.getGlobalPosition();
  posRel.globalToRelative(state.getMoving().agentObject.getGlobalPosition(),
                          state.getMoving().agentObject.getGlobalNeckAngle());
  rec.setRelativePosition(posRel, rec.getTimeGlobalPosition());
}

}  // namespace

namespace worldupdate {

bool processSeeGlobalInfo(ReceptionWrite write, ObjectT o, Time time, VecPosition pos,
                          VecPosition vel, AngDeg angBody, AngDeg angNeck) {
  write.handOverWithNext();
  WorldState& recv = write.state();
  // Handed over with the rest of the view at its end.
  coachview::storeSeeGlobalObject(recv, o, time, pos, vel, angBody, angNeck);
  return true;
}

bool setTimeLastSeeGlobalMessage(ReceptionWrite write, Time time) {
  // Confidence checks inside updateRelativeFromGlobal read getCurrentTime, so they run before this
  // view's time is stored and see the time that held before the view.
  updateRelativeFromGlobal(write);
  return setTimeLastSeeMessage(write, time);
}

bool applyGlobalView(ReceptionWrite write, const GlobalView& view) {
  Time time = write.state().getCurrentTime();
  time.updateTime(view.iCycle);
  // Every object of the view gets the same time; the results are not checked, since
  // processSeeGlobalInfo returns true.
  for (const GlobalViewObject& object : view)
    processSeeGlobalInfo(write, object.o, time, object.pos, object.vel, object.angBody,
                         object.angNeck);
  return setTimeLastSeeGlobalMessage(write, time);
}

bool updateRelativeFromGlobal(ReceptionWrite write) {
  write.handOverWithNext();
  WorldState& recv = write.state();
  // The players with a shirt number whose confidence reaches the client's threshold, from the
  // highest object value down: the members of OBJECT_SET_PLAYERS in the order a walk over that
  // set gives them. Their records are taken directly (the agent's own type, the one shirt
  // whose record lies elsewhere, is left out anyway) instead of testing and looking up every
  // object value: this runs after every global view.
  static_assert(OBJECT_OPPONENT_1 > OBJECT_TEAMMATE_11, "opponents follow the teammates");
  // Threshold, agent type and time are read once and shared by all 22 calls of the lambda below.
  const double dConfThr = recv.dPlayerConfThr;
  const ObjectT agent = recv.getAgentObjectType();
  const Time now = recv.getCurrentTime();
  WorldState::MovingObjects& moving = recv.editMoving();
  auto update = [&](ObjectT o, PlayerObject& rec) {
    // Written as a negated >= so that a NaN confidence, which fails every comparison, is skipped
    // as well.
    if (o == agent || !(rec.getConfidence(now) >= dConfThr)) return;
    setRelativeFromGlobal(recv, rec);
  };
  for (int i = WorldState::kMaxOpponents - 1; i >= 0; --i)
    update(SoccerTypes::getOpponentObjectFromIndex(i), moving.Opponents[i]);
  for (int i = WorldState::kMaxTeammates - 1; i >= 0; --i)
    update(SoccerTypes::getTeammateObjectFromIndex(i), moving.Teammates[i]);
  // The ball takes a separate path: its own good-confidence test, then a nested write through
  // updateObjectRelativeFromGlobal.
  if (recv.isConfidenceGood(OBJECT_BALL)) updateObjectRelativeFromGlobal(write, OBJECT_BALL);
  return true;
}

bool updateObjectRelativeFromGlobal(ReceptionWrite write, ObjectT o) {
  write.handOverWithNext();
  WorldState& recv = write.state();
  Object* rec = recv.getObjectPtrFromType(o);
  // An object type without a record returns false and writes nothing.
  if (rec == nullptr) return false;
  setRelativeFromGlobal(recv, *rec);
  return true;
}

bool processRefereeMessage(ReceptionWrite write, RefereeMessageT rm, Time time) {
  WorldState& recv = write.state();
  setTimeLastRefereeMessage(write, time);
  PlayModeT pm = SoccerTypes::getPlayModeFromRefereeMessage(rm);
  // A message with no play mode of its own (PM_ILLEGAL) leaves the mode unchanged, while the
  // switch below still runs its extra step.
  if (pm != PM_ILLEGAL) setPlayMode(write, pm);

  switch (rm) {
    case REFC_GOAL_LEFT:
    case REFC_GOAL_RIGHT: {
      // Example: REFC_GOAL_LEFT with sideSide SIDE_LEFT adds one to the own goals; any other side
      // counts it as an opponent goal.
      SideT sideScorer = rm == REFC_GOAL_LEFT ? SIDE_LEFT : SIDE_RIGHT;
      if (recv.sideSide == sideScorer)
        addOneToGoalDiff(write);
      else
        subtractOneFromGoalDiff(write);
      // The ball goes back to the centre spot, at rest.
      processSeeGlobalInfo(write, OBJECT_BALL, time, VecPosition(0, 0), VecPosition(0, 0), 0, 0);
      break;
    }
    case REFC_GOALIE_CATCH_BALL_LEFT:
    case REFC_GOALIE_CATCH_BALL_RIGHT:
      processCatchedBall(write, rm, time);
      break;
    case REFC_PENALTY_MISS_LEFT:
    case REFC_PENALTY_MISS_RIGHT:
    case REFC_PENALTY_SCORE_LEFT:
    case REFC_PENALTY_SCORE_RIGHT:
      // Runs after the general mode was set above, so the penalty results always end in PM_FROZEN.
      setPlayMode(write, PM_FROZEN);
      break;
    case REFC_PENALTY_ONFIELD_LEFT:
      setSidePenalty(write, SIDE_LEFT);
      break;
    case REFC_PENALTY_ONFIELD_RIGHT:
      setSidePenalty(write, SIDE_RIGHT);
      break;
    default:
      break;
  }
  return true;
}

bool processCatchedBall(ReceptionWrite write, RefereeMessageT rm, Time time) {
  WorldState& recv = write.state();
  // Only the own goalie's catch is stored in timeLastCatch; the ball's velocity is zeroed for
  // either side's catch.
  if ((rm == REFC_GOALIE_CATCH_BALL_LEFT && recv.sideSide == SIDE_LEFT) ||
      (rm == REFC_GOALIE_CATCH_BALL_RIGHT && recv.sideSide == SIDE_RIGHT))
    recv.timeLastCatch = time;
  // The zero velocity is stamped with the current time rather than the referee message's time.
  recv.editMoving().Ball.setGlobalVelocity(VecPosition(0, 0), recv.getCurrentTime());
  return true;
}

bool setHeteroPlayerType(ReceptionWrite write, ObjectT o, int iPlayerType) {
  WorldState& recv = write.state();
  // The type id is checked first, so a bad id is reported even for an object that is not a player.
  if (!isTypeId(iPlayerType)) {
    std::cerr << "(WorldModel::setHeteroPlayerType) player type " << iPlayerType << " outside 0.."
              << WorldState::kMaxHeteroPlayers - 1 << ", ignored" << std::endl;
    return false;
  }
  // The record is looked up only for players with a shirt number; any other object ends up null
  // and is refused.
  PlayerObject* player = SoccerTypes::isKnownPlayer(o) ? recv.getPlayerPtrFromType(o) : nullptr;
  if (player == nullptr) {
    std::cerr << "(WorldModel::setHeteroPlayerType) object " << static_cast<int>(o)
              << " is not a player with a shirt number, ignored" << std::endl;
    return false;
  }
  // One hand-over for the record and the parameters: both are written inside this write, which
  // publishes at its end.
  player->setHeteroPlayerType(iPlayerType);
  // Only the agent's own type change copies the type's parameters into the server settings.
  if (o == recv.getAgentObjectType()) updateSSToHeteroPlayerType(write, iPlayerType);
  return true;
}

bool updateSSToHeteroPlayerType(ReceptionWrite write, int iIndex) {
  WorldState& recv = write.state();
  if (!isTypeId(iIndex)) return false;
  // Reads the values processNewHeteroPlayer stored under this id.
  const HeteroPlayerSettings& type = recv.getTypes().pt[iIndex];
  write.serverSettings().setPlayerSpeedMax(type.dPlayerSpeedMax);
  write.serverSettings().setStaminaIncMax(type.dStaminaIncMax);
  write.serverSettings().setPlayerDecay(type.dPlayerDecay);
  write.serverSettings().setInertiaMoment(type.dInertiaMoment);
  write.serverSettings().setDashPowerRate(type.dDashPowerRate);
  write.serverSettings().setPlayerSize(type.dPlayerSize);
  write.serverSettings().setKickableMargin(type.dKickableMargin);
  write.serverSettings().setKickRand(type.dKickRand);
  write.serverSettings().setExtraStamina(type.dExtraStamina);
  write.serverSettings().setEffortMax(type.dEffortMax);
  write.serverSettings().setEffortMin(type.dEffortMin);
  // Published once after all eleven setters, so a reader sees the whole set of the new type
  // together.
  write.publishServerSettings();
  return true;
}

bool processChangePlayerType(ReceptionWrite write, int iShirt, int iPlayerType) {
  // The error text below states the accepted shirt range 1..11 for which a teammate object is
  // found.
  ObjectT o = SoccerTypes::getTeammateFromNumber(iShirt);
  if (o == OBJECT_ILLEGAL) {
    std::cerr << "(WorldModel::processChangePlayerType) shirt number " << iShirt
              << " outside 1..11, ignored" << std::endl;
    return false;
  }
  return setHeteroPlayerType(write, o, iPlayerType);
}

bool processChangePlayerTypeOpponent(ReceptionWrite write, int iShirt) {
  ObjectT o = SoccerTypes::getOpponentFromNumber(iShirt);
  if (o == OBJECT_ILLEGAL) {
    std::cerr << "(WorldModel::processChangePlayerTypeOpponent) shirt number " << iShirt
              << " outside 1..11, ignored" << std::endl;
    return false;
  }
  return setSubstitutedOpp(write, o);
}

bool processNewHeteroPlayer(ReceptionWrite write, int iIndex, double dPlayerSpeedMax,
                            double dStaminaIncMax, double dPlayerDecay, double dInertiaMoment,
                            double dDashPowerRate, double dPlayerSize, double dKickableMargin,
                            double dKickRand, double dExtraStamina, double dEffortMax,
                            double dEffortMin) {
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
  // Derived from three values, e.g. size 0.3 + margin 0.7 + ball size 0.085 gives 1.085; the ball
  // size is the reception settings' value when the message is handled.
  type.dMaximalKickDist = dPlayerSize + dKickableMargin + write.serverSettings().getBallSize();
  return true;
}

bool processRecvThink(ReceptionWrite write, bool b) {
  WorldState& recv = write.state();
  // Stored in every mode; the reader is woken only when the flag is true and synchronous mode is
  // on.
  recv.m_bRecvThink = b;
  write.signalReader(b && write.serverSettings().getSynchMode());
  return true;
}

bool setTimeLastSeeMessage(ReceptionWrite write, Time time) {
  setTimeLastSeeMessage(write.state(), time);
  return wakeReaderUnlessSynchronous(write);
}

bool setTimeLastSeeMessage(WorldState& state, Time time) {
  state.timeLastRecvSeeMessage = time;
  return true;
}

bool setTimeLastSenseMessage(ReceptionWrite write, Time time) {
  write.state().timeLastRecvSenseMessage = time;
  return wakeReaderUnlessSynchronous(write);
}

bool setTimeLastHearMessage(ReceptionWrite write, Time time) {
  write.state().timeLastHearMessage = time;
  return wakeReaderUnlessSynchronous(write);
}

bool setTimeLastRefereeMessage(ReceptionWrite write, Time time) {
  WorldState& recv = write.state();
  recv.timeLastRefMessage = time;
  return true;
}

bool setTimeLastCatch(ReceptionWrite write, Time time) {
  WorldState& recv = write.state();
  recv.timeLastCatch = time;
  return true;
}

bool setTimeCheckBall(ReceptionWrite write, Time time) {
  WorldState& recv = write.state();
  recv.timeCheckBall = time;
  return true;
}

bool setCheckBallStatus(ReceptionWrite write, BallStatusT bs) {
  WorldState& recv = write.state();
  recv.bsCheckBall = bs;
  return true;
}

bool setSide(ReceptionWrite write, SideT s) {
  return setSide(write.state(), s);
}

bool setSide(WorldState& state, SideT s) {
  state.sideSide = s;
  // Left side gives multipliers (1, -1); right side, or any other side value, gives (-1, 1).
  state.m_iMultX = s == SIDE_LEFT ? 1 : -1;
  state.m_iMultY = s == SIDE_LEFT ? -1 : 1;
  return true;
}

bool setPlayerNumber(ReceptionWrite write, int i) {
  return setPlayerNumber(write.state(), i);
}

bool setPlayerNumber(WorldState& state, int i) {
  state.iPlayerNumber = i;
  return true;
}

bool setAgentObjectType(ReceptionWrite write, ObjectT o) {
  WorldState& recv = write.state();
  recv.editMoving().agentObject.setType(o);
  return true;
}

bool setPlayMode(ReceptionWrite write, PlayModeT pm) {
  return setPlayMode(write.state(), pm);
}

bool setPlayMode(WorldState& state, PlayModeT pm) {
  state.playMode = pm;
  // An own-side goal kick reuses timeLastSenseMessage as the catch time, so later code sees the
  // goalie as having just held the ball.
  if ((pm == PM_GOAL_KICK_LEFT && state.sideSide == SIDE_LEFT) ||
      (pm == PM_GOAL_KICK_RIGHT && state.sideSide == SIDE_RIGHT))
    state.timeLastCatch = state.timeLastSenseMessage;
  return true;
}

bool addOneToGoalDiff(ReceptionWrite write) {
  return addOneToGoalDiff(write.state());
}

bool addOneToGoalDiff(WorldState& state) {
  // Goals go through setScore so that iGoalDiff stays own minus opponent; e.g. 2-1 becomes 3-1
  // with a difference of 2.
  return setScore(state, state.mGolsVorlaxa + 1, state.mGolsOponente);
}

bool subtractOneFromGoalDiff(ReceptionWrite write) {
  return subtractOneFromGoalDiff(write.state());
}

bool subtractOneFromGoalDiff(WorldState& state) {
  return setScore(state, state.mGolsVorlaxa, state.mGolsOponente + 1);
}

bool setScore(WorldState& state, int iOwnGoals, int iOpponentGoals) {
  state.mGolsVorlaxa = iOwnGoals;
  state.mGolsOponente = iOpponentGoals;
  state.iGoalDiff = iOwnGoals - iOpponentGoals;
  return true;
}

bool setSidePenalty(ReceptionWrite write, SideT s) {
  WorldState& recv = write.state();
  recv.m_sidePenalty = s;
  return true;
}

bool setSubstitutedOpp(ReceptionWrite write, ObjectT obj) {
  WorldState& recv = write.state();
  // Both checks are needed: the first rejects objects without a shirt, the second rejects
  // teammates.
  if (!SoccerTypes::isKnownPlayer(obj) || !SoccerTypes::isOpponent(obj)) {
    std::cerr << "(WorldModel::setSubstitutedOpp) object " << static_cast<int>(obj)
              << " is not an opponent with a shirt number, ignored" << std::endl;
    return false;
  }
  // Counts per opponent index, so repeated notices for the same shirt add up.
  recv.mSubstitutions[SoccerTypes::getIndex(obj)]++;
  return true;
}

// ---------------------------------------------------------------- records, counters, texts

bool setIsKnownPlayer(ReceptionWrite write, ObjectT o, bool b) {
  WorldState& recv = write.state();
  PlayerObject* rec = recv.getPlayerPtrFromType(o);
  if (rec == nullptr) return false;
  rec->setIsKnownPlayer(b);
  return true;
}

bool setAgentViewAngle(ReceptionWrite write, ViewAngleT va) {
  WorldState& recv = write.state();
  recv.editMoving().agentObject.setViewAngle(va);
  return true;
}

bool setAgentViewQuality(ReceptionWrite write, ViewQualityT vq) {
  WorldState& recv = write.state();
  recv.editMoving().agentObject.setViewQuality(vq);
  return true;
}

bool setNrOfCommands(ReceptionWrite write, CommandT c, int n) {
  WorldState& recv = write.state();
  // The kind is range-checked before either table is indexed.
  if (c < 0 || c >= CMD_MAX_COMMANDS) return false;
  // The performed flag is true only when the count moved, e.g. 5 then 6 sets it, and 6 again
  // clears it.
  recv.performedCommands[c] = recv.iCommandCounters[c] != n;
  recv.iCommandCounters[c] = n;
  return true;
}

void setLastSeeMessage(ReceptionWrite write, const char* str) {
  copyBounded(write.lastMessageTexts().strSee, LastMessageTexts::kLogCopySize, str);
}

void setLastSenseMessage(ReceptionWrite write, const char* str) {
  copyBounded(write.lastMessageTexts().strSense, LastMessageTexts::kLogCopySize, str);
}

void setLastHearMessage(ReceptionWrite write, const char* str) {
  copyBounded(write.lastMessageTexts().strHear, LastMessageTexts::kLogCopySize, str);
}

}  // namespace worldupdate
