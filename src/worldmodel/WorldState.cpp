/*
 * Holds the world model's state as four versioned sections plus a small part that is always
 * copied, and answers questions about it from the data alone. The object lookups are the core:
 * each one resolves the goalie aliases, finds a record by ObjectT range, and returns nullptr when
 * there is none. The per-object reads, confidence tests, goalie searches and set walks are all
 * built on those lookups. The mutable lookups mark the returned record's section as edited, and
 * copyChangedFrom relies on that to copy only sections whose version changed. The opponent goalie
 * answer is cached in mutable members keyed on everything it is computed from.
 */
#include "worldmodel/WorldState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/BoundedCopy.h"

namespace {

// Fallback values for reads of objects that have no suitable record; kNoTime is cycle -1.
const Time kUnknownTime(UnknownTime, 0);
const Time kNoTime(-1, 0);
const VecPosition kUnknownPosition(UnknownDoubleValue, UnknownDoubleValue);

// Only these sets turn a dConf of -1 into the client's threshold in iterateObjectNext.
bool isPlayerSet(ObjectSetT g) {
  return g == OBJECT_SET_TEAMMATES || g == OBJECT_SET_OPPONENTS || g == OBJECT_SET_PLAYERS ||
         g == OBJECT_SET_TEAMMATES_NO_GOALIE || g == OBJECT_SET_OPPONENTS_NO_GOALIE;
}

// The lowest and highest object that can be a member of set g; for a set of no objects an
// empty range. A walk over the set looks at these objects alone, in the table's order.
struct ObjectRange {
  int iLow;
  int iHigh;
};
// An unknown set gets {0, -1}, whose low end is above its high end, so both walk loops in
// iterateObjectNext run zero times and the walk returns OBJECT_ILLEGAL at once.
ObjectRange membersHull(ObjectSetT g) {
  switch (g) {
    case OBJECT_SET_TEAMMATES:
    case OBJECT_SET_TEAMMATES_NO_GOALIE:
      return {OBJECT_TEAMMATE_1, OBJECT_TEAMMATE_11};
    case OBJECT_SET_OPPONENTS:
    case OBJECT_SET_OPPONENTS_NO_GOALIE:
      return {OBJECT_OPPONENT_1, OBJECT_OPPONENT_11};
    case OBJECT_SET_PLAYERS:
      return {OBJECT_TEAMMATE_1, OBJECT_OPPONENT_11};
    case OBJECT_SET_FLAGS:
      return {OBJECT_GOAL_L, OBJECT_FLAG_C};  // the goals count as flags
    case OBJECT_SET_LINES:
      return {OBJECT_LINE_L, OBJECT_LINE_T};
    default:
      return {0, -1};
  }
}

bool isIndexIn(int i, int iSize) {
  return i >= 0 && i < iSize;
}

}  // namespace

// Sets the ball and the twenty-two player types here, so lookups and the printers can read
// getType() before any message arrives; the agent record's type is not set here.
WorldState::MovingObjects::MovingObjects() {
  Ball.setType(OBJECT_BALL);
  for (int i = 0; i < kMaxTeammates; ++i)
    Teammates[i].setType(SoccerTypes::getTeammateObjectFromIndex(i));
  for (int i = 0; i < kMaxOpponents; ++i)
    Opponents[i].setType(SoccerTypes::getOpponentObjectFromIndex(i));
}

// ---------------------------------------------------------------- sections and hand-over

std::uint64_t WorldState::getSectionVersion(SectionT section) const {
  // A value outside the enum falls out of the switch and reads as version 0.
  switch (section) {
    case SECTION_MARKS:
      return mMarks.getVersion();
    case SECTION_UNKNOWN_PLAYERS:
      return mUnknownPlayers.getVersion();
    case SECTION_TYPES:
      return mTypes.getVersion();
    case SECTION_MOVING:
      return mMoving.getVersion();
  }
  return 0;
}

int WorldState::copyChangedFrom(const WorldState& source) {
  // The sliced assignment copies the whole small part on every call. mOppGoalie lives outside both
  // the small part and the sections, so it must be copied by hand.
  static_cast<WorldStateSmallPart&>(*this) = source;
  mOppGoalie = source.mOppGoalie;
  return mMarks.copyFrom(source.mMarks) + mUnknownPlayers.copyFrom(source.mUnknownPlayers) +
         mTypes.copyFrom(source.mTypes) + mMoving.copyFrom(source.mMoving);
}

// ---------------------------------------------------------------- object table

ObjectT WorldState::resolveGoalie(ObjectT o) const {
  // Each alias is replaced by a fresh goalie search; if the search finds nobody, the result is
  // OBJECT_ILLEGAL, which no lookup resolves.
  if (o == OBJECT_OPPONENT_GOALIE) return getOppGoalieType();
  if (o == OBJECT_TEAMMATE_GOALIE) return getOwnGoalieType();
  return o;
}

// The record of a player named by its own object (no goalie alias): the agent's record when it
// is the agent, else its slot in its team's table; nullptr for anything but the eleven shirts of
// either side. The ranges are the ones SoccerTypes::isKnownPlayer, isTeammate and getIndex
// test, here without their calls, as every query of every cycle comes this way.
const PlayerObject* WorldState::playerRecordOf(ObjectT o) const {
  const bool bTeammate = o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_11;
  if (!bTeammate && !(o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_11)) return nullptr;
  const MovingObjects& moving = mMoving.get();
  // The agent is checked before the tables, so asking for the agent's own type returns agentObject
  // and never its slot in Teammates.
  if (o == moving.agentObject.getType()) return &moving.agentObject;
  return bTeammate ? &moving.Teammates[o - OBJECT_TEAMMATE_1]
                   : &moving.Opponents[o - OBJECT_OPPONENT_1];
}

const PlayerObject* WorldState::getPlayerPtrFromType(ObjectT o) const {
  return playerRecordOf(resolveGoalie(o));
}

const DynamicObject* WorldState::getDynamicPtrFromType(ObjectT o) const {
  o = resolveGoalie(o);
  if (o == OBJECT_BALL) return &mMoving.get().Ball;
  return playerRecordOf(o);
}

const Object* WorldState::getObjectPtrFromType(ObjectT o) const {
  o = resolveGoalie(o);
  if (o == OBJECT_BALL) return &mMoving.get().Ball;
  if (const PlayerObject* player = playerRecordOf(o)) return player;
  // Reached only for objects that are neither the ball nor players. The index bounds guard Flags
  // and Lines against a flag or line type whose index lies outside the arrays.
  int i = SoccerTypes::getIndex(o);
  const FieldMarks& marks = mMarks.get();
  if (SoccerTypes::isFlag(o)) return isIndexIn(i, kMaxFlags) ? &marks.Flags[i] : nullptr;
  if (SoccerTypes::isLine(o)) return isIndexIn(i, kMaxLines) ? &marks.Lines[i] : nullptr;
  return nullptr;
}

// The mutable lookups find the record as the reading ones do and mark its section: every
// record they can return lies in the moving objects or in the field marks.
PlayerObject* WorldState::getPlayerPtrFromType(ObjectT o) {
  // The const lookup runs first, and the section's version is raised only when a record is found,
  // so a failed lookup forces no copy at the next hand-over. The const_cast is valid because *this
  // is not const here.
  const PlayerObject* rec = static_cast<const WorldState*>(this)->getPlayerPtrFromType(o);
  if (rec == nullptr) return nullptr;
  mMoving.edit();
  return const_cast<PlayerObject*>(rec);
}

DynamicObject* WorldState::getDynamicPtrFromType(ObjectT o) {
  const DynamicObject* rec = static_cast<const WorldState*>(this)->getDynamicPtrFromType(o);
  if (rec == nullptr) return nullptr;
  mMoving.edit();
  return const_cast<DynamicObject*>(rec);
}

Object* WorldState::getObjectPtrFromType(ObjectT o) {
  // The ball and players are tried first so that they mark the moving section. Only what is left,
  // flags, goals and lines, marks the field marks.
  if (DynamicObject* dyn = getDynamicPtrFromType(o)) return dyn;
  const Object* rec = static_cast<const WorldState*>(this)->getObjectPtrFromType(o);
  if (rec == nullptr) return nullptr;
  mMarks.edit();
  return const_cast<Object*>(rec);
}

// ---------------------------------------------------------------- time and confidence

Time WorldState::getCurrentTime() const {
  // Player number 0 is the coach, whose clock follows global visual messages.
  return iPlayerNumber != 0 ? timeLastRecvSenseMessage : timeLastRecvSeeMessage;
}

int WorldState::getTimeSinceLastCatch() const {
  // A catch time of cycle -1 means no catch was recorded, and the count is then 1000.
  if (timeLastCatch.getTime() == -1) return 1000;
  return timeLastSenseMessage - timeLastCatch;
}

double WorldState::getConfidence(ObjectT o) const {
  const Object* rec = getObjectPtrFromType(o);
  return rec != nullptr ? rec->getConfidence(getCurrentTime()) : 0.0;
}

bool WorldState::isConfidenceGood(ObjectT o) const {
  // The agent never counts as confidently seen, so the goalie searches and printers that test this
  // skip the agent's own record.
  return getConfidence(o) > dPlayerConfThr && o != getAgentObjectType();
}

Time WorldState::getTimeFromConfidence(double c) const {
  // (1 - c) * 100 carries the rounding error of c: 0.9 gives 9.999...; a count that is whole
  // up to that error is taken as whole, any other is truncated.
  double dCycles = (1.0 - c) * 100.0;
  // For example, c = 0.9 gives 9.999999999999998, which is within 1e-9 of 10, so 10 cycles are
  // used. c = 0.875 gives 12.5, which is not whole, so getParteInteira takes it.
  double dNearest = std::round(dCycles);
  int iCycles =
      std::fabs(dCycles - dNearest) < 1e-9 ? doubleToInt(dNearest) : getParteInteira(dCycles);
  return getCurrentTime() - iCycles;
}

ObjectT WorldState::getOppGoalieType() const {
  OppGoalieAnswer& last = mOppGoalieAnswer;
  const Time now = getCurrentTime();
  // The cached answer is reused only while the moving version, the current time, the threshold,
  // the goal width and the flagged goalie all match. A walk over OBJECT_SET_OPPONENTS_NO_GOALIE
  // therefore searches once per call instead of once per member.
  if (last.bKnown && last.iMovingVersion == mMoving.getVersion() && last.time == now &&
      last.dConfThr == dPlayerConfThr && last.dGoalWidth == dGoalWidth &&
      last.flagged == mOppGoalie)
    return last.answer;
  const ObjectT answer = findOppGoalie();
  // mOppGoalie is stored after the search, because findOppGoalie may have just set it; the next
  // identical question then matches.
  last = OppGoalieAnswer{true,       mMoving.getVersion(), now,   dPlayerConfThr,
                         dGoalWidth, mOppGoalie,           answer};
  return answer;
}

ObjectT WorldState::findOppGoalie() const {
  // A flagged goalie is kept while it stays fresh and known. Once it does not, the full search
  // runs again, and only a goalie flag found there replaces it.
  if (mOppGoalie != OBJECT_ILLEGAL && isConfidenceGood(mOppGoalie) && isKnownPlayer(mOppGoalie))
    return mOppGoalie;

  ObjectT objBest = OBJECT_ILLEGAL;
  double dX = -100.0, dY = 0.0;
  // The search starts at x = -100, so any fresh opponent becomes the first candidate. The goalie
  // flag returns at once and wins over position.
  for (int i = 0; i < kMaxOpponents; ++i) {
    ObjectT o = SoccerTypes::getOpponentObjectFromIndex(i);
    if (!isConfidenceGood(o)) continue;
    const PlayerObject* rec = getPlayerPtrFromType(o);
    if (rec->getIsGoalie()) {
      mOppGoalie = o;
      return o;
    }
    VecPosition pos = rec->getGlobalPosition();
    if (pos.getX() > dX) {
      objBest = o;
      dX = pos.getX();
      dY = pos.getY();
    }
  }
  if (objBest == OBJECT_ILLEGAL) return OBJECT_ILLEGAL;
  // Opponent 1 needs only x > 40. Any other opponent needs x > 46.5 and |y| below half the goal
  // width: with width 14.02, a candidate at (47, 3) passes because |3| < 7.01, while one at (47,
  // 8) does not.
  if (objBest == OBJECT_OPPONENT_1 && dX > 40.0) return objBest;
  if (dX > 46.5 && std::fabs(dY) < dGoalWidth / 2.0) return objBest;
  return OBJECT_ILLEGAL;
}

// This is the mirror of findOppGoalie for teammates, searching from x = 100 toward the lowest x.
// Its answer is neither cached nor remembered.
ObjectT WorldState::getOwnGoalieType() const {
  ObjectT objBest = OBJECT_ILLEGAL;
  double dX = 100.0, dY = 0.0;
  for (int i = 0; i < kMaxTeammates; ++i) {
    ObjectT o = SoccerTypes::getTeammateObjectFromIndex(i);
    if (!isConfidenceGood(o)) continue;
    const PlayerObject* rec = getPlayerPtrFromType(o);
    if (rec->getIsGoalie()) return o;
    VecPosition pos = rec->getGlobalPosition();
    if (pos.getX() < dX) {
      objBest = o;
      dX = pos.getX();
      dY = pos.getY();
    }
  }
  if (objBest == OBJECT_ILLEGAL) return OBJECT_ILLEGAL;
  if (objBest == OBJECT_TEAMMATE_1 && dX < -40.0) return objBest;
  if (dX < -46.5 && std::fabs(dY) < dGoalWidth / 2.0) return objBest;
  return OBJECT_ILLEGAL;
}

// ---------------------------------------------------------------- walks over object sets

ObjectT WorldState::iterateObjectStart(int& iIndex, ObjectSetT g, double dConf,
                                       bool bForward) const {
  iIndex = -1;
  return iterateObjectNext(iIndex, g, dConf, bForward);
}

ObjectT WorldState::iterateObjectNext(int& iIndex, ObjectSetT g, double dConf,
                                      bool bForward) const {
  // A negative index starts the walk: -1 going forward or OBJECT_MAX_OBJECTS going backward, so
  // the first step lands on the table's first or last entry.
  if (iIndex < 0) iIndex = bForward ? -1 : OBJECT_MAX_OBJECTS;
  if (dConf == -1 && isPlayerSet(g)) dConf = dPlayerConfThr;
  // Only the opponents-without-goalie set pays for a goalie search. Every other set passes
  // OBJECT_TEAMMATE_1 to isInSet.
  ObjectT objGoalie = g == OBJECT_SET_OPPONENTS_NO_GOALIE ? getOppGoalieType() : OBJECT_TEAMMATE_1;

  // An index beyond the table walks as if it stood just past its end. No object outside the
  // set's hull is in the set, so the walk starts and stops at the hull's ends.
  const ObjectRange hull = membersHull(g);
  // Example: a backward walk over teammates starts at OBJECT_MAX_OBJECTS, and
  // min(OBJECT_MAX_OBJECTS - 1, OBJECT_TEAMMATE_11) starts the loop at teammate 11. After
  // returning object i, the next call resumes at i - 1.
  int iFrom = iIndex < OBJECT_MAX_OBJECTS ? iIndex : OBJECT_MAX_OBJECTS;
  if (bForward) {
    for (int i = std::max(iFrom + 1, hull.iLow); i <= hull.iHigh; ++i)
      if (isMemberWithConfidence(static_cast<ObjectT>(i), g, objGoalie, dConf)) {
        iIndex = i;
        return static_cast<ObjectT>(i);
      }
  } else {
    for (int i = std::min(iFrom - 1, hull.iHigh); i >= hull.iLow; --i)
      if (isMemberWithConfidence(static_cast<ObjectT>(i), g, objGoalie, dConf)) {
        iIndex = i;
        return static_cast<ObjectT>(i);
      }
  }
  // iIndex is left unchanged here, so calling again after the end gives OBJECT_ILLEGAL again.
  return OBJECT_ILLEGAL;
}

bool WorldState::isMemberWithConfidence(ObjectT o, ObjectSetT g, ObjectT objGoalie,
                                        double dConf) const {
  return SoccerTypes::isInSet(o, g, objGoalie) && getConfidence(o) >= dConf;
}

// ---------------------------------------------------------------- per-object reads

VecPosition WorldState::getGlobalPosition(ObjectT o) const {
  // Flags and goals are answered from fixed positions for the own side and goal width, never from
  // their records.
  if (SoccerTypes::isFlag(o)) return SoccerTypes::getGlobalPositionFlag(o, sideSide, dGoalWidth);
  const Object* rec = getObjectPtrFromType(o);
  return rec != nullptr ? rec->getGlobalPosition() : kUnknownPosition;
}

Time WorldState::getTimeGlobalPosition(ObjectT o) const {
  const Object* rec = getObjectPtrFromType(o);
  return rec != nullptr ? rec->getTimeGlobalPosition() : kUnknownTime;
}

VecPosition WorldState::getGlobalVelocity(ObjectT o) const {
  const DynamicObject* rec = getDynamicPtrFromType(o);
  return rec != nullptr ? rec->getGlobalVelocity() : kUnknownPosition;
}

Time WorldState::getTimeGlobalVelocity(ObjectT o) const {
  const DynamicObject* rec = getDynamicPtrFromType(o);
  return rec != nullptr ? rec->getTimeGlobalVelocity() : kUnknownTime;
}

VecPosition WorldState::getGlobalPositionLastSee(ObjectT o) const {
  const Object* rec = getObjectPtrFromType(o);
  return rec != nullptr ? rec->getGlobalPositionLastSee() : kUnknownPosition;
}

Time WorldState::getTimeGlobalPositionLastSee(ObjectT o) const {
  const Object* rec = getObjectPtrFromType(o);
  return rec != nullptr ? rec->getTimeGlobalPosDerivedFromSee() : kUnknownTime;
}

VecPosition WorldState::getGlobalVelocityLastSee(ObjectT o) const {
  const DynamicObject* rec = getDynamicPtrFromType(o);
  return rec != nullptr ? rec->getGlobalVelocityLastSee() : kUnknownPosition;
}

VecPosition WorldState::getRelativePosition(ObjectT o) const {
  const Object* rec = getObjectPtrFromType(o);
  return rec != nullptr ? rec->getRelativePosition() : kUnknownPosition;
}

double WorldState::getRelativeDistance(ObjectT o) const {
  const Object* rec = getObjectPtrFromType(o);
  return rec != nullptr ? rec->getRelativeDistance() : UnknownDoubleValue;
}

AngDeg WorldState::getRelativeAngle(ObjectT o, bool bWithBody) const {
  const Object* rec = getObjectPtrFromType(o);
  if (rec == nullptr) return UnknownAngleValue;
  AngDeg ang = rec->getRelativeAngle();
  // bWithBody subtracts the agent's body angle relative to its neck, which turns a neck-relative
  // angle into a body-relative one; the result is then normalised.
  if (bWithBody) ang -= mMoving.get().agentObject.getBodyAngleRelToNeck();
  return VecPosition::normalizeAngle(ang);
}

AngDeg WorldState::getGlobalBodyAngle(ObjectT o) const {
  const PlayerObject* rec = getPlayerPtrFromType(o);
  return rec != nullptr ? rec->getGlobalBodyAngle() : UnknownAngleValue;
}

AngDeg WorldState::getGlobalNeckAngle(ObjectT o) const {
  const PlayerObject* rec = getPlayerPtrFromType(o);
  return rec != nullptr ? rec->getGlobalNeckAngle() : UnknownAngleValue;
}

AngDeg WorldState::getGlobalBodyAngleLastSee(ObjectT o) const {
  const PlayerObject* rec = getPlayerPtrFromType(o);
  return rec != nullptr ? rec->getGlobalBodyAngleLastSee() : UnknownAngleValue;
}

AngDeg WorldState::getGlobalArmDirection(ObjectT o) const {
  const PlayerObject* rec = getPlayerPtrFromType(o);
  return rec != nullptr ? rec->getGlobalArm() : UnknownAngleValue;
}

Time WorldState::getTimeGlobalAngles(ObjectT o) const {
  const PlayerObject* rec = getPlayerPtrFromType(o);
  return rec != nullptr ? rec->getTimeGlobalAngles() : kNoTime;
}

Time WorldState::getTimeGlobalArmDirection(ObjectT o) const {
  const PlayerObject* rec = getPlayerPtrFromType(o);
  return rec != nullptr ? rec->getTimeGlobalArm() : kNoTime;
}

Time WorldState::getTimeChangeInformation(ObjectT o) const {
  const DynamicObject* rec = getDynamicPtrFromType(o);
  return rec != nullptr ? rec->getTimeChangeInformation() : kNoTime;
}

Time WorldState::getTimeLastSeen(ObjectT o) const {
  const Object* rec = getObjectPtrFromType(o);
  return rec != nullptr ? rec->getTimeLastSeen() : kNoTime;
}

Time WorldState::getTimeLastSeenByMe(ObjectT o) const {
  const Object* rec = getObjectPtrFromType(o);
  return rec != nullptr ? rec->getTimeLastSeenByMe() : kNoTime;
}

Time WorldState::getTimeLastHeard(ObjectT o) const {
  const Object* rec = getObjectPtrFromType(o);
  return rec != nullptr ? rec->getTimeLastHeard() : kNoTime;
}

bool WorldState::isKnownPlayer(ObjectT o) const {
  const PlayerObject* rec = getPlayerPtrFromType(o);
  return rec != nullptr && rec->getIsKnownPlayer();
}

AngDeg WorldState::getGlobalAngle(ObjectT o) const {
  if (!SoccerTypes::isLine(o)) return UnknownAngleValue;
  return SoccerTypes::getGlobalAngleLine(o, sideSide);
}

int WorldState::getHeteroPlayerType(ObjectT o) const {
  const PlayerObject* rec = getPlayerPtrFromType(o);
  // A non-player, or an alias that found no goalie, gets the agent's type index instead of a fixed
  // value.
  return rec != nullptr ? rec->getHeteroPlayerType()
                        : mMoving.get().agentObject.getHeteroPlayerType();
}

HeteroPlayerSettings WorldState::getInfoHeteroPlayer(int iIndex) const {
  const TypeTable& types = mTypes.get();
  // An index of -1 or 18 gives pt[0] rather than reading outside the table.
  return isIndexIn(iIndex, kMaxHeteroPlayers) ? types.pt[iIndex] : types.pt[0];
}

HeteroPlayerSettings WorldState::getHeteroInfoPlayer(ObjectT o) const {
  return getInfoHeteroPlayer(getHeteroPlayerType(o));
}

// ---------------------------------------------------------------- match state

void WorldState::copyTeamName(char* strDest, const char* strName) {
  copyBounded(strDest, kMaxTeamName, strName);
}
