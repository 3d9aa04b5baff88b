// A player's perception: its own visual and body messages and its teammates' spoken messages
// turned into global positions, velocities and confidences in the reception state. The server
// sends these messages to players only; a coach never runs this code. Everything here runs on
// the reception thread and writes the reception copy; the hand-over publishes it as usual.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "player/PlayerWorldModel.h"
#include "runtime/Logger.h"
#include "runtime/RandomSequence.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/Formations.h"
#include "worldmodel/MotionPrediction.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// Lowest and highest true distance that the server's quantisation turns into dSeen: the log of
// the distance is rounded to dStep, its exponential to 0.1.
void quantisationInterval(double dSeen, double dStep, double* dMin, double* dMax) {
  *dMin = dSeen > 0.05 ? std::exp(std::log(dSeen - 0.05) - dStep / 2) : 0.0;
  *dMax = std::exp(std::log(dSeen + 0.05) + dStep / 2);
}

// The last cycle whose holes are counted: beyond any match (a synchronous session at 10 000
// cycles a second takes more than a day to reach it) and far enough below the end of an int
// that the next check, an interval later, is still a cycle.
constexpr int kLastCountedHoleCycle = 1000000000;

// A uniform number in [dFrom, dTo], from the program's random sequence.
double uniform(double dFrom, double dTo) {
  // The generator's value over RandomSequence::kMax scales into the range. For example,
  // uniform(-1, 1) with a draw of half of kMax gives 0.
  return dFrom +
         (dTo - dFrom) * (programRandom().next() / static_cast<double>(RandomSequence::kMax));
}

bool isFlagSeen(const VisualItem& item) {
  // The unknown goal is excluded because it cannot be placed on the field, and both the position
  // filter and the neck estimate need a known flag position.
  return SoccerTypes::isFlag(item.o) && item.o != OBJECT_GOAL_UNKNOWN;
}

bool isUnknownPlayerType(ObjectT o) {
  // These three types are the sightings without a full identity: team known but no shirt, or
  // neither.
  return o == OBJECT_TEAMMATE_UNKNOWN || o == OBJECT_OPPONENT_UNKNOWN || o == OBJECT_PLAYER_UNKNOWN;
}

bool isListed(const std::vector<ObjectT>& objects, ObjectT o) {
  return std::find(objects.begin(), objects.end(), o) != objects.end();
}

// Tolerance of the direction test of the position filter, in degrees.
constexpr double kParticleDirectionTolerance = 1.0;
// Margin inside the view cone within which a missing object counts as a ghost.
constexpr double kGhostConeMargin = 5.0;

}  // namespace

bool PlayerWorldModel::setCommOffsideX(double dX, Time time) {
  // The offside line heard from a teammate is written to the reception copy together with its
  // time, so readers can judge its age.
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  recv.m_dCommOffsideX = dX;
  recv.m_timeCommOffsideX = time;
  return true;
}

double PlayerWorldModel::getFractionWaitSeeEndForUpdate() const {
  // A positive value exists only after countHoles has lowered the send time. Until then, the
  // player settings give the fraction.
  return mFractionWaitSeeEnd > 0 ? mFractionWaitSeeEnd : PS->getFractionWaitSeeEnd();
}

// ---------------------------------------------------------------------------- orchestration

bool PlayerWorldModel::updateAll() {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  bool bUpdated = false;
  // With full state, positions arrive global and the relative ones are derived from them. Both
  // processed times take the see time, so the branch below never sees them as new.
  if (mHandOver.isFullStateOnForUpdate(SIDE_ILLEGAL)) {
    worldupdate::updateRelativeFromGlobal(mHandOver);
    recv.timeLastSeeMessage = recv.timeLastRecvSeeMessage;
    recv.timeLastSenseMessage = recv.timeLastRecvSeeMessage;
    bUpdated = true;
  } else {
    const Time timeSenseBefore = recv.timeLastSenseMessage;
    // The processed times start apart from any received one (the body time at cycle 0 with a
    // stopped count of 1), so "new" is "not yet processed".
    bool bNewSee = recv.timeLastRecvSeeMessage != recv.timeLastSeeMessage &&
                   recv.timeLastRecvSeeMessage.getTime() >= 0;
    bool bNewSense = recv.timeLastRecvSenseMessage != recv.timeLastSenseMessage &&
                     recv.timeLastRecvSenseMessage.getTime() >= 0;
    // When both messages are new, they are processed in time order. A see and a body message of
    // the same cycle are handled body first, so mBody holds this cycle's speed and head angle when
    // the visual update reads them.
    if (bNewSee && bNewSense) {
      Log.log(2, "!!! Two updates !!! ");
      if (recv.timeLastRecvSeeMessage == recv.timeLastRecvSenseMessage) {
        updateAfterSenseMessage();
        updateAfterSeeMessage();
        bUpdated = true;
      } else if (recv.timeLastRecvSeeMessage < recv.timeLastRecvSenseMessage) {
        updateAfterSeeMessage();
        updateAfterSenseMessage();
        bUpdated = true;
      }
      // A visual message newer than the body message waits for its body message.
    } else if (bNewSee) {
      bUpdated = updateAfterSeeMessage();
    } else if (bNewSense) {
      bUpdated = updateAfterSenseMessage();
    }
    // The team message is processed first in the expression, so it runs whatever bUpdated already
    // holds.
    if (mNewPlayerMsg) bUpdated = processarMsgAuditivaTeammate() || bUpdated;
    // Seen players are counted only when a body message moved the processed time on.
    if (recv.timeLastSenseMessage != timeSenseBefore) addSeenPlayers();
  }

  // The agent's own view change is applied after this update, so it overrides the view mode that
  // the body message just set.
  SoccerCommand socView = mHandBack.takeChangeViewCommand();
  if (!socView.isIllegal()) {
    recv.editMoving().agentObject.setViewAngle(socView.va);
    recv.editMoving().agentObject.setViewQuality(socView.vq);
  }
  // Holes are counted on every call; countHoles itself makes sure each cycle is counted only once.
  countHoles();
  return bUpdated;
}

void PlayerWorldModel::countHoles() {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  int iCycle = recv.timeLastSenseMessage.getTime();
  // A cycle already counted is not counted again.
  if (iCycle == mHoleCycle) return;
  // The time comes from the network. One beyond what a match holds is not counted: the check
  // cycle steps past it by whole intervals, which near the end of an int would overflow.
  if (iCycle < 0 || iCycle > kLastCountedHoleCycle) {
    Log.logWithTime(2, "body message of cycle %d outside a match: no hole counted", iCycle);
    return;
  }
  // A hole is a command queued one cycle before the body message that the server's counters show
  // was not performed.
  if (!mHandBack.wasQueuedActionPerformed(mHandOver.getStateForUpdate())) {
    ++mNrHoles;
    mHoleCycle = iCycle;
    Log.logWithTime(2, "HOLE recorded");
  }
  // Every 400 cycles from the interval's start the share of holes since that start is looked
  // at. The interval restarts only when the send time is lowered: a share too small to act on
  // keeps counting, so a slow but steady loss of commands is seen over a longer stretch.
  bool bLastIsSee = recv.timeLastSeeMessage == recv.timeLastSenseMessage;
  // The share is looked at only once the check cycle is reached, and only in a pass where the last
  // processed see time differs from the body time.
  if (iCycle < mHoleCheckCycle || bLastIsSee) return;
  while (mHoleCheckCycle <= iCycle) mHoleCheckCycle += kHoleInterval;
  int iHoles = mNrHoles - mNrHolesIntervalStart;
  // The share is a percentage of the cycles since the interval's start; max(1, …) avoids dividing
  // by zero. Five holes over 400 cycles give 1.25, which is above the 1.0 limit.
  double dRate = 100.0 * iHoles / std::max(1, iCycle - mHoleIntervalStart);
  double dWait = getFractionWaitSeeEndForUpdate();
  // The send time is lowered by 0.05 only while it is above 0.7. Starting from 0.8, two lowerings
  // reach about 0.7, after which it stays there.
  if (dRate > 1.0 && dWait > 0.7) {
    mFractionWaitSeeEnd = dWait - 0.05;
    std::cerr << iCycle << ": lowered send time to " << mFractionWaitSeeEnd << " for player number "
              << recv.iPlayerNumber << "; nr of holes is " << dRate << "%"
              << "( " << mNrHoles << ", " << mNrHolesIntervalStart << ")" << std::endl;
    // A new interval starts here: its start cycle, next check cycle and hole count at start are
    // all reset together.
    mHoleIntervalStart = iCycle;
    mHoleCheckCycle = iCycle + kHoleInterval;
    mNrHolesIntervalStart = mNrHoles;
  }
}

void PlayerWorldModel::addSeenPlayers() {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  const Time timeNow = recv.timeLastSenseMessage;
  // A stopped time, or a cycle already counted, adds nothing, so each cycle adds at most once.
  if (timeNow.isStopped() || timeNow.getTime() == mSeenCountCycle) return;
  mSeenCountCycle = timeNow.getTime();
  // The totals grow across cycles: each cycle adds the players whose confidence is good, giving a
  // running sum rather than this cycle's count.
  for (int i = 0; i < WorldState::kMaxTeammates; ++i)
    if (recv.isConfidenceGood(SoccerTypes::getTeammateObjectFromIndex(i))) ++recv.iNrTeammatesSeen;
  for (int i = 0; i < WorldState::kMaxOpponents; ++i)
    if (recv.isConfidenceGood(SoccerTypes::getOpponentObjectFromIndex(i))) ++recv.iNrOpponentsSeen;
}

// ---------------------------------------------------------------------------- body message

bool PlayerWorldModel::processLastSenseMessage() {
  BodyMessage body;
  // A text that is not a body message leaves the state as it was.
  if (!parseBodyMessage(mHandOver.getLastSenseMessage(), &body)) return false;
  return processNewAgentInfo(body);
}

bool PlayerWorldModel::processNewAgentInfo(const BodyMessage& body) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  // The parsed message is kept in mBody, because the agent and ball update and the visual update
  // read its speed, head angle and collisions afterwards.
  mBody = body;
  AgentObject& agent = recv.editMoving().agentObject;
  if (body.vq != VQ_ILLEGAL) agent.setViewQuality(body.vq);
  if (body.va != VA_ILLEGAL) agent.setViewAngle(body.va);
  // The stamina is copied, edited and written back, so a value the message lacks keeps its old
  // reading.
  Stamina sta = agent.getStamina();
  if (body.stamina != UnknownDoubleValue) sta.setStamina(body.stamina);
  if (body.effort != UnknownDoubleValue) sta.setEffort(body.effort);
  agent.setStamina(sta);
  if (body.speed != UnknownDoubleValue && body.speedDir != UnknownDoubleValue)
    agent.setSpeedRelToNeck(VecPosition(body.speed, body.speedDir, POLAR));
  // The head angle is the neck relative to the body, so the body relative to the neck is its
  // negative.
  if (body.headAngle != UnknownDoubleValue) agent.setBodyAngleRelToNeck(-body.headAngle);
  // An arm counter of 0 means the arm can move now.
  if (body.armMovable >= 0) agent.setArmMovable(body.armMovable == 0);
  if (body.armExpires >= 0) agent.setArmExpires(body.armExpires);
  if (body.tackleExpires >= 0) agent.setTackleExpires(body.tackleExpires);
  for (int c = 0; c < BC_MAX; ++c) {
    if (body.counters[c] < 0) continue;
    CommandT cmd = getCommandOfBodyCounter(static_cast<BodyCounterT>(c));
    // A command counts as performed when its counter differs from the last one stored, so every
    // counter the message carries refreshes both tables.
    recv.performedCommands[cmd] = recv.iCommandCounters[cmd] != body.counters[c];
    recv.iCommandCounters[cmd] = body.counters[c];
  }
  return true;
}

bool PlayerWorldModel::updateAfterSenseMessage() {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  // The received time is taken before processing. It becomes the processed time before
  // updateAgentAndBallAfterSense runs, which uses it as the current cycle.
  Time timeNow = recv.timeLastRecvSenseMessage;
  processLastSenseMessage();
  recv.timeLastSenseMessage = timeNow;
  updateAgentAndBallAfterSense();

  bool bBeforeKickOff = recv.playMode == PM_BEFORE_KICK_OFF || recv.playMode == PM_GOAL_LEFT ||
                        recv.playMode == PM_GOAL_RIGHT;
  // Before a kick-off or after a goal, teammates are put on their formation places. Otherwise,
  // each other player is rolled forward by the cycles since its global position was set.
  if (bBeforeKickOff) {
    placeTeammatesBeforeKickOff();
  } else {
    int iIndex;
    for (ObjectT o = recv.iterateObjectStart(iIndex, OBJECT_SET_PLAYERS); o != OBJECT_ILLEGAL;
         o = recv.iterateObjectNext(iIndex, OBJECT_SET_PLAYERS)) {
      if (o == recv.getAgentObjectType()) continue;
      updateDynamicObjectForNextCycle(o, timeNow - recv.getTimeGlobalPosition(o));
    }
    recv.iterateObjectDone(iIndex);
  }
  // Relative positions are derived again after the global ones have moved.
  worldupdate::updateRelativeFromGlobal(mHandOver);
  return true;
}

void PlayerWorldModel::updateAgentAndBallAfterSense() {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  Time timeNow = recv.timeLastSenseMessage;
  AgentObject& agent = recv.editMoving().agentObject;
  // The velocity the body message reports is the one after this cycle's decay: the move made
  // in the cycle was that velocity before the decay.
  AngDeg angNeck = agent.getGlobalNeckAngle();
  if (angNeck != UnknownAngleValue && mBody.speed != UnknownDoubleValue &&
      mBody.speedDir != UnknownDoubleValue) {
    // The body message gives speed and direction relative to the neck; adding the global neck
    // angle makes the velocity global.
    VecPosition vel(mBody.speed, VecPosition::normalizeAngle(angNeck + mBody.speedDir), POLAR);
    double dDecay = getHeteroInfoPlayerForUpdate().dPlayerDecay;
    // The move made in the cycle is the reported velocity undone by one decay. Speed 0.4 with
    // decay 0.4 means a move of 1.0; a decay of zero gives no move.
    VecPosition posMove = dDecay > 0 ? vel / dDecay : VecPosition(0, 0);
    // The position is moved only when it is older than the body message, so a second pass in the
    // same cycle does not move it twice.
    if (agent.getTimeGlobalPosition() < timeNow) {
      agent.setGlobalPosition(agent.getGlobalPosition() + posMove, timeNow);
      // Moves since the last see are summed, so the particles can be shifted by them at the next
      // visual update.
      mMovedSinceSee += posMove;
    }
    agent.setGlobalVelocity(vel, timeNow);
  }
  if (mBody.headAngle != UnknownDoubleValue && angNeck != UnknownAngleValue)
    agent.setGlobalBodyAngle(VecPosition::normalizeAngle(angNeck - mBody.headAngle), timeNow);

  BallObject& ball = recv.editMoving().Ball;
  // The ball is rolled one cycle only when its time is known, older than now, and its velocity is
  // known. Velocity (1, 0) with decay 0.9 moves it 1 and leaves (0.9, 0).
  if (ball.getTimeGlobalPosition().getTime() >= 0 && ball.getTimeGlobalPosition() < timeNow &&
      ball.getGlobalVelocity().getX() != UnknownDoubleValue) {
    VecPosition vel = ball.getGlobalVelocity();
    ball.setGlobalPosition(ball.getGlobalPosition() + vel, timeNow);
    ball.setGlobalVelocity(vel * serverSettingsForUpdate().getBallDecay(), timeNow);
  }
  if (mBody.collisionBall) {
    VecPosition vel = ball.getGlobalVelocity();
    Log.log(2, "COLLISION WITH BALL %f, vel(%f,%f) velNeck(%f,%f)",
            agent.getGlobalPosition().getDistanceTo(ball.getGlobalPosition()), vel.getX(),
            vel.getY(), agent.getSpeedRelToNeck().getX(), agent.getSpeedRelToNeck().getY());
    // The server moves both apart and takes a tenth of the ball's speed back.
    ball.setGlobalVelocity(vel * -0.1, timeNow);
  }
  if (mBody.collisionPlayer)
    Log.log(2, "COLLISION WITH PLAYER vel(%f,%f) velNeck(%f,%f)", agent.getGlobalVelocity().getX(),
            agent.getGlobalVelocity().getY(), agent.getSpeedRelToNeck().getX(),
            agent.getSpeedRelToNeck().getY());
}

void PlayerWorldModel::updateDynamicObjectForNextCycle(ObjectT o, int iCycles) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  DynamicObject* rec = recv.getDynamicPtrFromType(o);
  // No record, or no cycles elapsed, leaves the object as it is.
  if (rec == nullptr || iCycles <= 0) return;
  // At most 100 cycles are rolled, which bounds the loop when a record is very old.
  iCycles = std::min(iCycles, 100);
  VecPosition vel = rec->getGlobalVelocity();
  if (vel.getX() == UnknownDoubleValue) return;
  double dDecay = o == OBJECT_BALL ? serverSettingsForUpdate().getBallDecay()
                                   : recv.getHeteroInfoPlayer(o).dPlayerDecay;
  VecPosition pos = rec->getGlobalPosition();
  // Each cycle adds the velocity, then decays it. With velocity 1, decay 0.5 and 3 cycles, the
  // position gains 1 + 0.5 + 0.25 = 1.75 and the velocity ends at 0.125.
  for (int i = 0; i < iCycles; ++i) {
    pos += vel;
    vel *= dDecay;
  }
  Time timeNow = recv.timeLastSenseMessage;
  rec->setGlobalPosition(pos, timeNow);
  rec->setGlobalVelocity(vel, timeNow);
}

void PlayerWorldModel::placeTeammatesBeforeKickOff() {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  Time timeNow = recv.timeLastSenseMessage;
  if (formations != nullptr) {
    for (int i = 0; i < WorldState::kMaxTeammates; ++i) {
      ObjectT o = SoccerTypes::getTeammateObjectFromIndex(i);
      if (o == recv.getAgentObjectType()) continue;
      // Strategic positions are taken as if the ball were at the centre, which is where it is
      // placed below.
      VecPosition pos = formations->getStrategicPosition(i, VecPosition(0, 0), -2.0, false,
                                                         PS->getMaxYPercentage());
      PlayerObject* rec = recv.getPlayerPtrFromType(o);
      if (rec == nullptr) continue;
      rec->setGlobalPosition(pos, timeNow);
      rec->setGlobalVelocity(VecPosition(0, 0), timeNow);
      // The teammates are marked as last seen two cycles before now.
      rec->setTimeLastSeenByMe(Time(timeNow.getTime() - 2, 0));
      rec->setIsKnownPlayer(true);
      Log.log(459, "set info %d (%f,%f)", static_cast<int>(o), pos.getX(), pos.getY());
    }
  }
  // The ball is placed at the centre at rest, whether or not formations exist.
  recv.editMoving().Ball.setGlobalPosition(VecPosition(0, 0), timeNow);
  recv.editMoving().Ball.setGlobalVelocity(VecPosition(0, 0), timeNow);
}

HeteroPlayerSettings PlayerWorldModel::getHeteroInfoPlayerForUpdate() const {
  const WorldState& recv = mHandOver.getStateForUpdate();
  return recv.getHeteroInfoPlayer(recv.getAgentObjectType());
}

// ---------------------------------------------------------------------------- visual message

bool PlayerWorldModel::processLastSeeMessage() {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  VisualMessage see;
  // A partly damaged message is still used: its readable items are processed and only logged.
  bool bWhole = parseVisualMessage(mHandOver.getLastSeeMessage(), recv.strTeamName, &see);
  if (!bWhole) Log.log(4, "(WorldModelUpdate::analyzeSee) wrong param nr ");
  mSee = see;
  const Time timeNow = recv.timeLastSeeMessage;
  // The table is written only when it changes, so that a message without unknown players does
  // not hand it over again.
  if (recv.getUnknownPlayers().iNrUnknownPlayers != 0)
    recv.editUnknownPlayers().iNrUnknownPlayers = 0;
  for (const VisualItem& item : see.items) {
    if (item.o == OBJECT_ILLEGAL) {
      Log.log(4, "Illegal object in: %s", mHandOver.getLastSeeMessage());
      continue;
    }
    if (item.o == OBJECT_GOAL_UNKNOWN) continue;  // a goal of either side tells nothing
    // Values the item did not carry are passed as unknown, so processNewObjectInfo leaves the
    // matching record fields alone.
    double dDistChange = item.hasChange() ? item.distChange : UnknownDoubleValue;
    double dDirChange = item.hasChange() ? item.dirChange : UnknownDoubleValue;
    double dBody = item.hasAngles() ? item.bodyDir : UnknownAngleValue;
    double dNeck = item.hasAngles() ? item.neckDir : UnknownAngleValue;
    processNewObjectInfo(item.o, timeNow, item.dist, item.dir, dDistChange, dDirChange, dBody,
                         dNeck, item.goalie, item.tackling);
  }
  // True when anything was read, or the message was whole but empty.
  return !see.items.empty() || bWhole;
}

bool PlayerWorldModel::processNewObjectInfo(ObjectT o, Time time, double dDist, AngDeg angDir,
                                            double dDistChange, AngDeg angDirChange,
                                            AngDeg angRelBody, AngDeg angRelNeck, bool bIsGoalie,
                                            bool bIsTackling) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  // The agent itself, unknown objects and sightings without distance or direction are refused.
  if (o == OBJECT_ILLEGAL || o == recv.getAgentObjectType() || dDist == UnknownDoubleValue ||
      angDir == UnknownDoubleValue)
    return false;
  Object* rec = recv.getObjectPtrFromType(o);
  if (rec == nullptr && isUnknownPlayerType(o)) {
    // A player seen without its full identity waits in the table of unknown players until the
    // visual update maps it onto a record.
    WorldState::UnknownPlayerTable& table = recv.editUnknownPlayers();
    // When the table of unknown players is full, the sighting is dropped.
    if (table.iNrUnknownPlayers >= WorldState::kMaxUnknownPlayers) return false;
    PlayerObject& unknown = table.UnknownPlayers[table.iNrUnknownPlayers++];
    unknown = PlayerObject();
    unknown.setType(o);
    // The range of records the sighting may belong to depends on how much of its identity is
    // known: own team, opponents or both.
    if (o == OBJECT_TEAMMATE_UNKNOWN)
      unknown.setPossibleRange(OBJECT_TEAMMATE_1, OBJECT_TEAMMATE_11);
    else if (o == OBJECT_OPPONENT_UNKNOWN)
      unknown.setPossibleRange(OBJECT_OPPONENT_1, OBJECT_OPPONENT_11);
    else
      unknown.setPossibleRange(OBJECT_TEAMMATE_1, OBJECT_OPPONENT_11);
    rec = &unknown;
  }
  if (rec == nullptr) return false;
  rec->setRelativePosition(dDist, angDir, time);
  rec->setTimeLastSeenByMe(time);
  // Only dynamic records take the observer distance and the change values; the change values are
  // taken only as a pair.
  if (DynamicObject* dyn = dynamic_cast<DynamicObject*>(rec)) {
    dyn->setDistanciaObservador(dDist);
    if (dDistChange != UnknownDoubleValue && angDirChange != UnknownDoubleValue) {
      dyn->setRelativeDistanceChange(dDistChange, time);
      dyn->setRelativeAngleChange(angDirChange, time);
    }
  }
  if (PlayerObject* player = dynamic_cast<PlayerObject*>(rec)) {
    if (angRelBody != UnknownAngleValue && angRelNeck != UnknownAngleValue) {
      player->setRelativeBodyAngle(angRelBody, time);
      player->setRelativeNeckAngle(angRelNeck, time);
    }
    // A sighting without a shirt does not make a record known.
    if (SoccerTypes::isKnownPlayer(o)) player->setIsKnownPlayer(true);
    if (bIsGoalie) player->setIsGoalie(true);
    if (bIsTackling) player->setTimeTackle(time);
  }
  return true;
}

bool PlayerWorldModel::updateAfterSeeMessage() {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  // Marked as processed even when nothing in it can be read, so that it is not read again.
  Time timeNow = recv.timeLastRecvSeeMessage;
  // The message is marked as processed before reading, so a message that cannot be read is never
  // processed twice.
  recv.timeLastSeeMessage = timeNow;
  if (!processLastSeeMessage()) return false;
  const VisualMessage& see = mSee;

  // The fixed objects are stored: the agent's own state rests on them.
  updateAgentObjectAfterSee(see);

  std::vector<ObjectT> seen;
  // mapUnknownPlayers first fills seen with the players identified in this message, then with the
  // records the unknown sightings were mapped to.
  mapUnknownPlayers(&seen);
  for (const VisualItem& item : see.items) {
    // The ball and every identified player other than the agent get global state from this
    // sighting. A duplicate entry in seen does no harm, because it is only searched.
    bool bDynamic = item.o == OBJECT_BALL ||
                    (SoccerTypes::isKnownPlayer(item.o) && item.o != recv.getAgentObjectType());
    if (bDynamic && updateDynamicObjectAfterSee(item.o)) seen.push_back(item.o);
  }

  // Everything else keeps its global position; its relative one follows the agent.
  for (int i = 0; i < OBJECT_MAX_OBJECTS; ++i) {
    ObjectT o = static_cast<ObjectT>(i);
    if (!SoccerTypes::isKnownPlayer(o) && o != OBJECT_BALL) continue;
    if (o == recv.getAgentObjectType() || isListed(seen, o)) continue;
    // Objects not seen now keep their global position, and their relative one is derived from it
    // when their confidence is above zero.
    if (recv.getConfidence(o) > 0) worldupdate::updateObjectRelativeFromGlobal(mHandOver, o);
  }
  // Ghosts are removed last, once seen lists everything this message accounted for.
  removeGhosts(seen);
  return true;
}

void PlayerWorldModel::updateAgentObjectAfterSee(const VisualMessage& see) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  Time timeNow = recv.timeLastSeeMessage;
  AgentObject& agent = recv.editMoving().agentObject;
  AngDeg angNeck;
  // Lines give the neck angle first, with two flags as the fallback. Without either, nothing about
  // the agent changes.
  if (!calculateNeckFromLines(see, &angNeck) && !calculateNeckFromFlags(see, &angNeck)) {
    Log.log(4, "no line or flags to orient the agent");
    return;
  }
  agent.setGlobalNeckAngle(angNeck, timeNow);
  AngDeg angBodyRel = agent.getBodyAngleRelToNeck();
  // The body angle follows the neck angle by the body message's relative angle; when that angle is
  // unknown, it is taken equal to the neck angle.
  if (angBodyRel != UnknownAngleValue)
    agent.setGlobalBodyAngle(VecPosition::normalizeAngle(angNeck + angBodyRel), timeNow);
  else
    agent.setGlobalBodyAngle(angNeck, timeNow);

  // The closest flag seen starts the filter.
  const VisualItem* closest = nullptr;
  for (const VisualItem& item : see.items)
    if (isFlagSeen(item) && (closest == nullptr || item.dist < closest->dist)) closest = &item;
  // Without a flag, the angles are set but the position is not.
  if (closest == nullptr) return;

  if (mParticlesValid) {
    // Valid particles are shifted by the moves the body messages reported since the last see, then
    // tested again.
    for (VecPosition& p : particlesPosAgent) p += mMovedSinceSee;
  } else {
    initParticlesAgent(*closest, angNeck);
  }
  mMovedSinceSee = VecPosition(0, 0);

  // If every particle dies, a new cloud is drawn around the closest flag and filtered once more.
  int iAlive = filterParticlesAgent(see, angNeck);
  if (iAlive == 0) {
    initParticlesAgent(*closest, angNeck);
    iAlive = filterParticlesAgent(see, angNeck);
  }
  VecPosition pos;
  // If the fresh cloud dies too, the two-flag estimate is used, and every particle collapses onto
  // it.
  if (iAlive == 0) {
    VecPosition vel;
    AngDeg ang;
    calculateStateAgent2(&pos, &vel, &ang);
    for (VecPosition& p : particlesPosAgent) p = pos;
  } else {
    // The position is the mean of the survivors, which the filter has packed at the front of the
    // array.
    for (int i = 0; i < iAlive; ++i) pos += particlesPosAgent[i];
    pos /= iAlive;
    // The dead are replaced by copies of survivors.
    for (int i = iAlive; i < kNrParticles; ++i)
      particlesPosAgent[i] = particlesPosAgent[programRandom().next() % iAlive];
  }
  mParticlesValid = true;
  agent.setGlobalPosition(pos, timeNow);
  agent.setGlobalPositionLastSee(pos, timeNow);
  agent.setTimeLastSeenByMe(timeNow);
  // The agent's velocity is taken from the body message, using the neck angle just found.
  if (mBody.speed != UnknownDoubleValue && mBody.speedDir != UnknownDoubleValue) {
    VecPosition vel(mBody.speed, VecPosition::normalizeAngle(angNeck + mBody.speedDir), POLAR);
    agent.setGlobalVelocity(vel, timeNow);
    agent.setGlobalVelocityLastSee(vel);
  }
}

bool PlayerWorldModel::calculateNeckFromLines(const VisualMessage& see, AngDeg* angNeck) const {
  const WorldState& recv = mHandOver.getStateForUpdate();
  // The furthest line seen is used.
  const VisualItem* furthest = nullptr;
  for (const VisualItem& item : see.items)
    if (SoccerTypes::isLine(item.o) && (furthest == nullptr || item.dist > furthest->dist))
      furthest = &item;
  if (furthest == nullptr) return false;
  // The server gives the angle between the line and the view direction (90 when the agent
  // faces the line squarely); the line's own angle is that of its normal, so the direction is
  // taken relative to the normal first.
  AngDeg angRel = furthest->dir > 0 ? furthest->dir - 90 : furthest->dir + 90;
  AngDeg angLine = SoccerTypes::getGlobalAngleLine(furthest->o, recv.sideSide);
  *angNeck = VecPosition::normalizeAngle(angLine - angRel);
  return true;
}

bool PlayerWorldModel::calculateNeckFromFlags(const VisualMessage& see, AngDeg* angNeck) const {
  const WorldState& recv = mHandOver.getStateForUpdate();
  // Two flags: the direction between them seen against the direction between them on the field.
  const VisualItem* first = nullptr;
  for (const VisualItem& item : see.items) {
    // The first flag seen anchors every pair. Each later flag is paired with it until one lies far
    // enough away.
    if (!isFlagSeen(item)) continue;
    if (first == nullptr) {
      first = &item;
      continue;
    }
    VecPosition rel1(first->dist, first->dir, POLAR), rel2(item.dist, item.dir, POLAR);
    VecPosition g1 = SoccerTypes::getGlobalPositionFlag(first->o, recv.sideSide, recv.dGoalWidth);
    VecPosition g2 = SoccerTypes::getGlobalPositionFlag(item.o, recv.sideSide, recv.dGoalWidth);
    // Pairs closer than 1 m are skipped; the stated reason is in the comment beside the check.
    if ((rel2 - rel1).getMagnitude() < 1.0) continue;  // too close together to tell a direction
    *angNeck = VecPosition::normalizeAngle((g2 - g1).getDirection() - (rel2 - rel1).getDirection());
    return true;
  }
  return false;
}

void PlayerWorldModel::initParticlesAgent(const VisualItem& flag, AngDeg angNeck) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  double dMin, dMax;
  // For a flag seen at 10 with step 0.1, the interval runs from about 9.47 (9.95 × e^-0.05) to
  // 10.57 (10.05 × e^0.05).
  quantisationInterval(flag.dist, serverSettingsForUpdate().getQuantizeStepL(), &dMin, &dMax);
  VecPosition posFlag = SoccerTypes::getGlobalPositionFlag(flag.o, recv.sideSide, recv.dGoalWidth);
  for (VecPosition& p : particlesPosAgent) {
    double dDist = uniform(dMin, dMax);
    AngDeg ang = angNeck + flag.dir + uniform(-1.0, 1.0);
    // Each particle takes a distance inside the interval and the flag's direction with up to one
    // degree of noise, and is placed that far back from the flag.
    p = posFlag - VecPosition(dDist, VecPosition::normalizeAngle(ang), POLAR);
  }
}

int PlayerWorldModel::filterParticlesAgent(const VisualMessage& see, AngDeg angNeck) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  int iAlive = 0;
  for (int i = 0; i < kNrParticles; ++i) {
    VecPosition p = particlesPosAgent[i];
    bool bAlive = true;
    for (const VisualItem& item : see.items) {
      if (!isFlagSeen(item)) continue;
      VecPosition posFlag =
          SoccerTypes::getGlobalPositionFlag(item.o, recv.sideSide, recv.dGoalWidth);
      double dMin, dMax;
      quantisationInterval(item.dist, serverSettingsForUpdate().getQuantizeStepL(), &dMin, &dMax);
      double d = p.getDistanceTo(posFlag);
      AngDeg angDiff =
          VecPosition::normalizeAngle((posFlag - p).getDirection() - angNeck - item.dir);
      // A particle survives only if every flag seen lies strictly inside its distance interval and
      // within one degree of its direction.
      if (!(d > dMin && d < dMax) || std::fabs(angDiff) > kParticleDirectionTolerance) {
        bAlive = false;
        break;
      }
    }
    // Survivors are copied to the front in order, and the count returned is how many lead the
    // array.
    if (bAlive) particlesPosAgent[iAlive++] = p;
  }
  return iAlive;
}

bool PlayerWorldModel::calculateStateAgent2(VecPosition* posGlobal, VecPosition* velGlobal,
                                            AngDeg* angGlobal) const {
  const WorldState& recv = mHandOver.getStateForUpdate();
  if (posGlobal == nullptr || velGlobal == nullptr || angGlobal == nullptr) return false;
  AngDeg angNeck;
  // The neck angle is found as in the visual update; without it, no state is returned.
  if (!calculateNeckFromLines(mSee, &angNeck) && !calculateNeckFromFlags(mSee, &angNeck))
    return false;
  *angGlobal = angNeck;
  *posGlobal = calculatePosAgentWith2Flags(mSee, angNeck);
  if (mBody.speed != UnknownDoubleValue && mBody.speedDir != UnknownDoubleValue)
    *velGlobal =
        VecPosition(mBody.speed, VecPosition::normalizeAngle(angNeck + mBody.speedDir), POLAR);
  else
    *velGlobal = recv.getMoving().agentObject.getGlobalVelocity();
  return true;
}

VecPosition PlayerWorldModel::calculatePosAgentWith2Flags(const VisualMessage& see,
                                                          AngDeg angNeck) const {
  const WorldState& recv = mHandOver.getStateForUpdate();
  // Each of the two closest flags places the agent; their mean is taken.
  const VisualItem* best[2] = {nullptr, nullptr};
  for (const VisualItem& item : see.items) {
    if (!isFlagSeen(item)) continue;
    // The two closest flags are kept in best, ordered by distance.
    if (best[0] == nullptr || item.dist < best[0]->dist) {
      best[1] = best[0];
      best[0] = &item;
    } else if (best[1] == nullptr || item.dist < best[1]->dist) {
      best[1] = &item;
    }
  }
  VecPosition pos;
  int n = 0;
  for (const VisualItem* item : best) {
    if (item == nullptr) continue;
    VecPosition posFlag =
        SoccerTypes::getGlobalPositionFlag(item->o, recv.sideSide, recv.dGoalWidth);
    pos +=
        posFlag - VecPosition(item->dist, VecPosition::normalizeAngle(angNeck + item->dir), POLAR);
    ++n;
  }
  // Each flag places the agent back along its sighting, and the mean is returned. Estimates at
  // (10, 0) and (12, 2) give (11, 1). Without a flag, the stored position is returned.
  return n > 0 ? pos / n : recv.getMoving().agentObject.getGlobalPosition();
}

void PlayerWorldModel::globalStateOfSighting(const DynamicObject& rec, VecPosition* posGlobal,
                                             VecPosition* velGlobal) const {
  const WorldState& recv = mHandOver.getStateForUpdate();
  const AgentObject& agent = recv.getMoving().agentObject;
  const Time time = rec.getTimeRelativePosition();
  const double dDist = rec.getRelativeDistance();
  // The sighting's direction becomes global through the agent's neck angle.
  const AngDeg angGlobal =
      VecPosition::normalizeAngle(agent.getGlobalNeckAngle() + rec.getRelativeAngle());
  *posGlobal = agent.getGlobalPosition() + VecPosition(dDist, angGlobal, POLAR);
  // Change values count only when they come from the same sighting as the position; otherwise the
  // velocity stays unknown.
  if (rec.getTimeChangeInformation() != time ||
      rec.getRelativeDistanceChange() == UnknownDoubleValue ||
      rec.getRelativeAngleChange() == UnknownDoubleValue) {
    *velGlobal = VecPosition(UnknownDoubleValue, UnknownDoubleValue);
    return;
  }
  // Radial speed from the distance change, tangential from the direction change, both relative
  // to the agent, whose own velocity is added back.
  double dTangential = rec.getRelativeAngleChange() * M_PI / 180.0 * dDist;
  VecPosition velRel =
      VecPosition(rec.getRelativeDistanceChange(), 0) + VecPosition(0, dTangential);
  // The relative velocity is radial along x and tangential along y; it is rotated into the
  // sighting's global direction.
  velRel.rotate(angGlobal);
  *velGlobal = velRel + agent.getGlobalVelocity();
}

bool PlayerWorldModel::calculateStatePlayer(ObjectT o, VecPosition* posGlobal,
                                            VecPosition* velGlobal) const {
  const WorldState& recv = mHandOver.getStateForUpdate();
  const PlayerObject* rec = recv.getPlayerPtrFromType(o);
  if (rec == nullptr || o == recv.getAgentObjectType() || posGlobal == nullptr ||
      velGlobal == nullptr || rec->getTimeRelativePosition().getTime() < 0)
    return false;
  globalStateOfSighting(*rec, posGlobal, velGlobal);
  return true;
}

bool PlayerWorldModel::calculateStateBall(VecPosition* posGlobal, VecPosition* velGlobal) const {
  const WorldState& recv = mHandOver.getStateForUpdate();
  const BallObject& ball = recv.getMoving().Ball;
  if (ball.getTimeRelativePosition().getTime() < 0) return false;
  globalStateOfSighting(ball, posGlobal, velGlobal);
  if (velGlobal->getX() != UnknownDoubleValue) return true;
  // Seen too far for change information: the move since the last sighting, decayed.
  Time timeBefore = ball.getTimeGlobalPosDerivedFromSee();
  // A ball seen too far away for change values gets a velocity only when its previous sighting was
  // exactly one cycle before. A move of (1, 0) with decay 0.9 gives (0.9, 0).
  if (timeBefore.getTime() >= 0 && ball.getTimeRelativePosition() - timeBefore == 1)
    *velGlobal =
        (*posGlobal - ball.getGlobalPositionLastSee()) * serverSettingsForUpdate().getBallDecay();
  return true;
}

bool PlayerWorldModel::updateDynamicObjectAfterSee(ObjectT o) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  // The sighting is the relative position stored with the agent's own last sighting of o.
  const DynamicObject* sighting = recv.getDynamicPtrFromType(o);
  if (sighting == nullptr || o == recv.getAgentObjectType()) return false;
  const Time timeSeen = sighting->getTimeLastSeenByMe();
  // Only a relative position from the agent's own latest sighting is used, so heard information
  // never feeds this update.
  if (timeSeen.getTime() < 0 || sighting->getTimeRelativePosition() != timeSeen) return false;
  VecPosition pos, vel;
  if (o == OBJECT_BALL) {
    if (!calculateStateBall(&pos, &vel)) return false;
    BallObject& ball = recv.editMoving().Ball;
    ball.setGlobalPosition(pos, timeSeen);
    ball.setGlobalPositionLastSee(pos, timeSeen);
    // An unknown velocity leaves the stored one in place.
    if (vel.getX() != UnknownDoubleValue) {
      ball.setGlobalVelocity(vel, timeSeen);
      ball.setGlobalVelocityLastSee(vel);
    }
    return true;
  }
  if (!calculateStatePlayer(o, &pos, &vel)) return false;
  PlayerObject* rec = recv.getPlayerPtrFromType(o);
  rec->setGlobalPosition(pos, timeSeen);
  rec->setGlobalPositionLastSee(pos, timeSeen);
  if (vel.getX() != UnknownDoubleValue) {
    rec->setGlobalVelocity(vel, timeSeen);
    rec->setGlobalVelocityLastSee(vel);
  }
  // Body and neck angles are set only when they were seen in the same sighting.
  if (rec->getTimeRelativeAngles() == timeSeen) {
    AngDeg angNeck = recv.getMoving().agentObject.getGlobalNeckAngle();
    AngDeg angBody = VecPosition::normalizeAngle(angNeck + rec->getRelativeBodyAngle());
    rec->setGlobalBodyAngle(angBody, timeSeen);
    rec->setGlobalBodyAngleLastSee(angBody);
    rec->setGlobalNeckAngle(VecPosition::normalizeAngle(angNeck + rec->getRelativeNeckAngle()),
                            timeSeen);
  }
  return true;
}

void PlayerWorldModel::mapUnknownPlayers(std::vector<ObjectT>* seen) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  const Time timeNow = recv.timeLastSeeMessage;
  const ObjectT objAgent = recv.getAgentObjectType();
  // The identified players of this message are taken first.
  for (int i = 0; i < OBJECT_MAX_OBJECTS; ++i) {
    ObjectT o = static_cast<ObjectT>(i);
    // Players identified in this message are listed first, so no unknown sighting can be mapped
    // onto them.
    if (SoccerTypes::isKnownPlayer(o) && o != objAgent && recv.getTimeLastSeenByMe(o) == timeNow)
      seen->push_back(o);
  }

  const int iUnknown = recv.getUnknownPlayers().iNrUnknownPlayers;
  for (int k = 0; k < iUnknown; ++k) {
    // The sighting is copied, because the mapping below writes into the same reception state.
    const PlayerObject unknown = recv.getUnknownPlayers().UnknownPlayers[k];
    const bool bTeammate = unknown.getType() == OBJECT_TEAMMATE_UNKNOWN;
    const bool bOpponent = unknown.getType() == OBJECT_OPPONENT_UNKNOWN;
    VecPosition pos, vel;
    globalStateOfSighting(unknown, &pos, &vel);

    // The known record nearest to the sighting that could have got there.
    ObjectT objBest = OBJECT_ILLEGAL;
    // The record must also lie within its reach, so 1000 only makes any reachable record the first
    // candidate.
    double dBest = 1000;
    // Records are searched from the highest object down; on equal distance, the first one found is
    // kept.
    for (int i = OBJECT_MAX_OBJECTS - 1; i >= 0; --i) {
      ObjectT o = static_cast<ObjectT>(i);
      if (!SoccerTypes::isKnownPlayer(o) || o == objAgent || isListed(*seen, o)) continue;
      if ((bTeammate && !SoccerTypes::isTeammate(o)) || (bOpponent && !SoccerTypes::isOpponent(o)))
        continue;
      if (recv.getConfidence(o) <= 0) continue;
      const PlayerObject* rec = recv.getPlayerPtrFromType(o);
      // The reach is the record's age times the maximum player speed, plus the tolerance. For
      // example, age 3, speed 1 and tolerance 2 give 5.
      int iAge = std::max(0, timeNow - rec->getTimeGlobalPosition());
      double dReach =
          iAge * serverSettingsForUpdate().getPlayerSpeedMax() + PS->getPlayerDistTolerance();
      double d = rec->getGlobalPosition().getDistanceTo(pos);
      if (d <= dReach && d < dBest) {
        dBest = d;
        objBest = o;
      }
    }
    if (objBest != OBJECT_ILLEGAL) {
      Log.log(556,
              SoccerTypes::isTeammate(objBest) ? "map to known teammate %d (%f,%f)"
                                               : "map to known opponent %d (%f,%f)",
              static_cast<int>(objBest), pos.getX(), pos.getY());
    } else if (bOpponent) {
      // A new opponent: the first opponent record without fresh information.
      for (int i = 0; i < WorldState::kMaxOpponents && objBest == OBJECT_ILLEGAL; ++i) {
        ObjectT o = SoccerTypes::getOpponentObjectFromIndex(i);
        if (recv.getConfidence(o) <= recv.dPlayerConfThr && !isListed(*seen, o)) objBest = o;
      }
      if (objBest == OBJECT_ILLEGAL) {
        Log.log(556, "couldn't find empty spot for unk. opponent (%f,%f)", pos.getX(), pos.getY());
        continue;
      }
      Log.log(556, "map to unknown opponent %d (%f,%f)", static_cast<int>(objBest), pos.getX(),
              pos.getY());
      // The slot is marked unknown, because its shirt was not seen.
      recv.getPlayerPtrFromType(objBest)->setIsKnownPlayer(false);
    } else {
      continue;
    }
    // The sighting keeps its own (incomplete) identity: a record mapped from it is not made
    // known.
    PlayerObject* rec = recv.getPlayerPtrFromType(objBest);
    rec->setRelativePosition(unknown.getRelativePosition(), timeNow);
    rec->setTimeLastSeenByMe(timeNow);
    rec->setDistanciaObservador(unknown.getDistanciaObservador());
    if (unknown.getTimeChangeInformation() == timeNow) {
      rec->setRelativeDistanceChange(unknown.getRelativeDistanceChange(), timeNow);
      rec->setRelativeAngleChange(unknown.getRelativeAngleChange(), timeNow);
    }
    if (unknown.getTimeRelativeAngles() == timeNow) {
      rec->setRelativeBodyAngle(unknown.getRelativeBodyAngle(), timeNow);
      rec->setRelativeNeckAngle(unknown.getRelativeNeckAngle(), timeNow);
    }
    if (unknown.getIsGoalie()) rec->setIsGoalie(true);
    if (unknown.getTimeTackle() == timeNow) rec->setTimeTackle(timeNow);
    // The copied sighting then gives the record its global state, exactly as for an identified
    // player.
    updateDynamicObjectAfterSee(objBest);
    // Listing the record means no later unknown sighting of this message can take it as well.
    seen->push_back(objBest);
  }
}

void PlayerWorldModel::removeGhosts(const std::vector<ObjectT>& seen) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  const AgentObject& agent = recv.getMoving().agentObject;
  AngDeg angHalf = SoccerTypes::getHalfViewAngleValue(agent.getViewAngle());
  for (int i = 0; i < OBJECT_MAX_OBJECTS; ++i) {
    ObjectT o = static_cast<ObjectT>(i);
    if (o != OBJECT_BALL && !SoccerTypes::isKnownPlayer(o)) continue;
    // Only the ball and known players with confidence above zero that this message did not account
    // for are tested.
    if (o == agent.getType() || isListed(seen, o) || recv.getConfidence(o) <= 0) continue;
    Object* rec = recv.getObjectPtrFromType(o);
    VecPosition posRel = rec->getGlobalPosition() - agent.getGlobalPosition();
    AngDeg angRel = VecPosition::normalizeAngle(posRel.getDirection() - agent.getGlobalNeckAngle());
    // Outside the cone, or too close to tell (an object next to the agent is felt, not seen).
    if (std::fabs(angRel) > angHalf - kGhostConeMargin ||
        posRel.getMagnitude() < serverSettingsForUpdate().getVisibleDistance())
      continue;
    if (o == OBJECT_BALL)
      Log.log(556, "ball not in cone: set time ball at -1 %f %f", posRel.getMagnitude(), angRel);
    else
      Log.log(556, "remove %s not in cone at angle %f %f %f",
              SoccerTypes::isTeammate(o) ? "teammate" : "opponent", angRel, posRel.getMagnitude(),
              angHalf);
    rec->deleteInfo();
  }
}

// ---------------------------------------------------------------------------- team messages

bool PlayerWorldModel::storePlayerMessage(int iPlayer, const char* strMsg, int iCycle) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  if (strMsg == nullptr) return false;
  // The copy is capped at kNrSimbolos characters plus the terminator, so m_strPlayerMsg must hold
  // at least that many.
  std::size_t iLength = strnlen(strMsg, MsgComplementoVisaoCoordZaga::kNrSimbolos);
  std::memcpy(m_strPlayerMsg, strMsg, iLength);
  m_strPlayerMsg[iLength] = '\0';
  m_iCycleInMsg = iCycle;
  m_timePlayerMsg = recv.getCurrentTime();
  m_iMessageSender = iPlayer;
  // The flag makes the next updateAll process the message once.
  mNewPlayerMsg = true;
  return true;
}

ObjectT PlayerWorldModel::getCoordenadorZaga() const {
  // The formation's shirt number is turned into the teammate object. Without formations, the
  // result is OBJECT_ILLEGAL.
  return formations != nullptr ? WorldModel::getTeammateFromNumber(formations->getCoordenadorZaga())
                               : OBJECT_ILLEGAL;
}

bool PlayerWorldModel::isHeardBetter(ObjectT o, double dConf, double dDist, double dCell) const {
  const WorldState& recv = mHandOver.getStateForUpdate();
  const Object* rec = recv.getObjectPtrFromType(o);
  if (rec == nullptr) return false;
  bool bBall = o == OBJECT_BALL;
  const DynamicObject* dyn = recv.getDynamicPtrFromType(o);
  // When the observer distance is unknown, the own estimate is judged as if at distance 0.
  double dOwnDist = dyn != nullptr && dyn->getDistanciaObservador() != UnknownDoubleValue
                        ? dyn->getDistanciaObservador()
                        : 0;
  bool bOwnSight = rec->amIFonteDaInformacao();
  double dOwn =
      getAvaliadorInfo().getErroMedio(recv.getConfidence(o), dOwnDist, bBall, !bOwnSight, dCell);
  double dHeard = getAvaliadorInfo().getErroMedio(dConf, dDist, bBall, true, dCell);
  // The heard value replaces the own one only when its mean error is strictly lower.
  return dHeard < dOwn;
}

bool PlayerWorldModel::processarMsgAuditivaTeammate() {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  // The flag is cleared first, so a message that cannot be decoded is not tried again.
  mNewPlayerMsg = false;
  MsgComplementoVisaoCoordZaga& msg = mCodecRecv;
  if (!msg.setMensagem(m_strPlayerMsg)) return false;
  // The raw text is kept for replicarUltimaMensagemOuvida.
  WorldState::copyTeamName(recv.mUltimaMsgCZ, m_strPlayerMsg);

  ObjectT objCoord = getCoordenadorZaga();
  bool bFromCoord =
      objCoord != OBJECT_ILLEGAL && SoccerTypes::getNrCamisa(objCoord) == m_iMessageSender;
  VecPosition posCoord = msg.getPosCoordenador();
  // The coordinator's own position is applied, unless the agent is the coordinator: with the
  // excellent path when the coordinator sent it, otherwise regular with 0.99.
  if (msg.isCoordenadorNaBase() && objCoord != OBJECT_ILLEGAL &&
      objCoord != recv.getAgentObjectType()) {
    if (bFromCoord)
      processarInfoAuditivaExcelente(objCoord, posCoord,
                                     MsgComplementoVisaoCoordZaga::mConfPadraoCoordenador, 0, true);
    else
      processarInfoAuditivaRegular(objCoord, posCoord, 0.99, 0, true);
  }

  if (msg.temBola()) {
    VecPosition posBall = msg.getPosBola();
    double dConf = bFromCoord ? MsgComplementoVisaoCoordZaga::mConfPadraoBola : 0.98;
    // The distance from the coordinator to the ball stands in as the observer distance when the
    // error is judged.
    double dDist = posCoord.getDistanceTo(posBall);
    if (isHeardBetter(OBJECT_BALL, dConf, dDist, MsgComplementoVisaoCoordZaga::mTamCasaTabBola))
      processarInfoAuditivaRegular(OBJECT_BALL, posBall, dConf, dDist, true);
  }

  for (AdversarioT slot : {ADVERSARIO_1, ADVERSARIO_2}) {
    int iShirt = msg.getCamisaAdversario(slot);
    VecPosition pos = msg.getPosAdversario(slot);
    ObjectT o = OBJECT_ILLEGAL;
    bool bIdentified = true;
    if (iShirt >= 1 && iShirt <= 11) {
      o = WorldModel::getOpponentFromNumber(iShirt);
    } else if (iShirt == MsgComplementoVisaoCoordZaga::kCamisaDesconhecida) {
      o = findRecordForUnsure(OBJECT_OPPONENT_UNKNOWN, pos, &bIdentified);
    }
    if (o == OBJECT_ILLEGAL) continue;
    double dConf =
        msg.isConfiancaFullAdversarios() ? MsgComplementoVisaoCoordZaga::mConfPadraoJogador : 0.98;
    // Information relayed by anyone but the coordinator loses 0.01 of confidence.
    if (!bFromCoord) dConf -= 0.01;
    double dDist = posCoord.getDistanceTo(pos);
    if (isHeardBetter(o, dConf, dDist, MsgComplementoVisaoCoordZaga::mTamCasaTabJogador))
      processarInfoAuditivaRegular(o, pos, dConf, dDist, bIdentified);
  }
  return true;
}

ObjectT PlayerWorldModel::findRecordForUnsure(ObjectT o, VecPosition pos,
                                              bool* bKnownRecord) const {
  const WorldState& recv = mHandOver.getStateForUpdate();
  const bool bTeammates = SoccerTypes::isTeammate(o) || o == OBJECT_PLAYER_UNKNOWN;
  const bool bOpponents = SoccerTypes::isOpponent(o) || o == OBJECT_PLAYER_UNKNOWN;
  const ObjectT objAgent = recv.getAgentObjectType();
  *bKnownRecord = false;
  // The nearest known player of the team with some confidence, when close enough to be the same
  // one; opponents first, each team from its highest shirt down.
  ObjectT objBest = OBJECT_ILLEGAL;
  // Only known players closer than the tolerance can match; the nearest wins.
  double dBest = PS->getPlayerDistTolerance();
  auto offer = [&](ObjectT x) {
    if (x == objAgent || !recv.isKnownPlayer(x) || recv.getConfidence(x) <= 0) return;
    double d = recv.getGlobalPosition(x).getDistanceTo(pos);
    if (d < dBest) {
      dBest = d;
      objBest = x;
    }
  };
  if (bOpponents)
    for (int i = WorldState::kMaxOpponents - 1; i >= 0; --i)
      offer(SoccerTypes::getOpponentObjectFromIndex(i));
  if (bTeammates)
    for (int i = WorldState::kMaxTeammates - 1; i >= 0; --i)
      offer(SoccerTypes::getTeammateObjectFromIndex(i));
  if (objBest != OBJECT_ILLEGAL) {
    *bKnownRecord = true;
    return objBest;
  }
  // Else the first record of the team without fresh information; a player of unknown team takes
  // none.
  if (bTeammates == bOpponents) return OBJECT_ILLEGAL;
  for (int i = 0; i < WorldState::kMaxOpponents; ++i) {
    ObjectT x = bOpponents ? SoccerTypes::getOpponentObjectFromIndex(i)
                           : SoccerTypes::getTeammateObjectFromIndex(i);
    // Otherwise, the first record of the team, other than the agent, whose confidence is at or
    // below the threshold is taken.
    if (x != objAgent && recv.getConfidence(x) <= recv.dPlayerConfThr) return x;
  }
  return OBJECT_ILLEGAL;
}

bool PlayerWorldModel::processPerfectHearInfo(ObjectT o, VecPosition pos, double dConf,
                                              bool bIsGoalie) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  if (!SoccerTypes::isKnownPlayer(o) || o == recv.getAgentObjectType()) return false;
  // Perfect information still replaces only what it betters, judged at distance 0.
  if (!isHeardBetter(o, dConf, 0, 0)) return false;
  processarInfoAuditivaRegular(o, pos, dConf, 0, true);
  if (bIsGoalie) recv.getPlayerPtrFromType(o)->setIsGoalie(true);
  return true;
}

bool PlayerWorldModel::processPerfectHearInfoBall(VecPosition posBall, VecPosition velBall,
                                                  double dConf) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  if (!isHeardBetter(OBJECT_BALL, dConf, 0, 0)) return false;
  processarInfoAuditivaRegular(OBJECT_BALL, posBall, dConf, 0, true);
  // The velocity takes the same time as the position, derived from the confidence.
  recv.editMoving().Ball.setGlobalVelocity(velBall, recv.getTimeFromConfidence(dConf));
  return true;
}

bool PlayerWorldModel::processUnsureHearInfo(ObjectT o, VecPosition pos, double dConf) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  if (!SoccerTypes::isPlayer(o) || o == recv.getAgentObjectType()) return false;
  bool bKnownRecord = false;
  ObjectT objRecord = findRecordForUnsure(o, pos, &bKnownRecord);
  if (objRecord == OBJECT_ILLEGAL || !isHeardBetter(objRecord, dConf, 0, 0)) return false;
  // The record is marked known only when the heard position matched a known record.
  return processarInfoAuditivaRegular(objRecord, pos, dConf, 0, bKnownRecord);
}

bool PlayerWorldModel::processarInfoAuditivaRegular(ObjectT o, VecPosition posicao,
                                                    double confianca, double distancia,
                                                    bool identificado) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  Object* rec = recv.getObjectPtrFromType(o);
  if (rec == nullptr || !(o == OBJECT_BALL || SoccerTypes::isKnownPlayer(o))) {
    std::cout << "WARNING: ObjectT OBJECT_ILLEGAL. WMupdate - processaInfoAuditivaRegular()"
              << std::endl;
    return false;
  }
  // The confidence is turned into a time, which stamps both hearing times and the global position.
  Time time = recv.getTimeFromConfidence(confianca);
  rec->setTimeLastHeard(time);
  rec->setTimeLastSeenByTeammate(time);
  rec->setGlobalPosition(posicao, time);
  DynamicObject* dyn = recv.getDynamicPtrFromType(o);
  if (dyn != nullptr) dyn->setDistanciaObservador(distancia);
  if (PlayerObject* player = recv.getPlayerPtrFromType(o)) {
    // The known flag follows whether the sender identified the player; the goalie flag comes from
    // the formation, not from the message.
    player->setIsKnownPlayer(identificado);
    player->setIsGoalie(formations != nullptr && formations->getPlayerType(o) == PT_GOALKEEPER);
  }
  // The relative position is derived again from the heard global one.
  worldupdate::updateObjectRelativeFromGlobal(mHandOver, o);
  return true;
}

bool PlayerWorldModel::processarInfoAuditivaExcelente(ObjectT o, VecPosition posicao,
                                                      double confianca, double distancia,
                                                      bool identificado) {
  ReceptionWrite write(mHandOver);
  WorldState& recv = write.state();
  Object* rec = recv.getObjectPtrFromType(o);
  if (rec == nullptr || !(o == OBJECT_BALL || SoccerTypes::isKnownPlayer(o))) {
    std::cout << "WARNING: ObjectT OBJECT_ILLEGAL. WMupdate - processaInfoAuditivaExcelente()"
              << std::endl;
    return false;
  }
  processarInfoAuditivaRegular(o, posicao, confianca, distancia, identificado);
  // The excellent path also sets the last-see position, which calculateStateBall and others treat
  // as a sighting.
  rec->setGlobalPositionLastSee(posicao, recv.getTimeFromConfidence(confianca));
  return true;
}

// ---------------------------------------------------------------------------- reading side

bool PlayerWorldModel::criarMsgComplementoVisaoCZ(SoccerCommand soc) {
  MsgComplementoVisaoCoordZaga& msg = mMsgComplementoVisaoCZ;
  msg.resetMensagemCZ();
  // The message carries the agent's own position as predicted after the command it is about to
  // send.
  msg.setPosCoordenador(predictAgentPosAfterCommand(soc));

  if (view().getConfidence(OBJECT_BALL) >= 0.99) {
    VecPosition posBall;
    // The ball is included only at confidence 0.99 or above. When the agent kicks, it is predicted
    // after the kick; otherwise it is predicted after one cycle.
    if (isBallKickable() && soc.commandType == CMD_KICK)
      predictBallInfoAfterCommand(soc, &posBall);
    else
      posBall = motion::predictPosAfterNrCycles(view(), *SS, OBJECT_BALL, 1, 100, nullptr, nullptr,
                                                false);
    msg.setPosBola(posBall);
  }

  ObjectT objAgent = getAgentObjectType();
  // The two closest opponents are picked with a confidence threshold of 0.99. Either may be
  // OBJECT_ILLEGAL and is then skipped.
  ObjectT objFirst = coachview::getClosestInSetTo(view(), OBJECT_SET_OPPONENTS, objAgent, nullptr,
                                                  mHandOver.getQueryContext().confThr(0.99));
  ObjectT objSecond = coachview::getSecondClosestInSetTo(
      view(), OBJECT_SET_OPPONENTS, objAgent, nullptr, mHandOver.getQueryContext().confThr(0.99));
  for (ObjectT o : {objFirst, objSecond}) {
    if (o == OBJECT_ILLEGAL) continue;
    // Where the opponent will be: it drifts on with its velocity. Nothing tells which dash it
    // will make, and a full dash along its body would send a standing opponent 0.6 m ahead of
    // where it stands.
    VecPosition pos =
        motion::predictPosAfterNrCycles(view(), *SS, o, 1, 0, nullptr, nullptr, false);
    int iShirt = view().isKnownPlayer(o) ? SoccerTypes::getNrCamisa(o)
                                         : MsgComplementoVisaoCoordZaga::kCamisaDesconhecida;
    // The last argument marks a full-confidence sighting of the opponent.
    msg.addInfoJogador(pos, iShirt, view().getConfidence(o) >= 1.0);
  }
  // The encoded text becomes the team message that the command queue sends with the next commands.
  return setCommunicationString(msg.getMensagemTraduzida().c_str());
}

bool PlayerWorldModel::replicarUltimaMensagemOuvida() {
  return setCommunicationString(view().mUltimaMsgCZ);
}

double PlayerWorldModel::getDistanciaCoordenadorAudivel() const {
  ObjectT o = getCoordenadorZaga();
  double dErro = getAvaliadorInfo().getErroMedio(
      view().getConfidence(o),
      view().getRelativeDistance(o) > 0 ? view().getRelativeDistance(o) : 0, false, true,
      MsgComplementoVisaoCoordZaga::mTamCasaTabCoordenador);
  // The distance counts as audible up to the audio cut distance less 3 and the estimated error. A
  // cut of 50 and an error of 2 give 45.
  return SS->getAudioCutDist() - (3 + dErro);
}

bool PlayerWorldModel::isGarantidoOuvirCoordZaga() const {
  ObjectT o = getCoordenadorZaga();
  if (o == OBJECT_ILLEGAL || o == getAgentObjectType()) return false;
  // Hearing counts as guaranteed only when the coordinator is another player lying closer than
  // that distance.
  return getAgentGlobalPosition().getDistanceTo(view().getGlobalPosition(o)) <
         getDistanciaCoordenadorAudivel();
}
