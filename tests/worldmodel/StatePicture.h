/*
 * Renders a whole WorldState as one text so that two states can be compared with a single string
 * equality. The text starts with one "version i: v" line per section, then the small part, the
 * flag and line records, the unknown players and their count, each heterogeneous type's settings,
 * and finally the ball, the agent, the teammates and the opponents, one line per record. The small
 * `put` overloads each write one " name(...)" or " name=value" item, and the put* functions chain
 * them per record kind. Doubles are written in hexfloat, so any bit of difference shows in the
 * text.
 */
#pragma once

// The whole world state as text, section by section with each section's version, for the
// hand-over tests (tests/worldmodel/WorldStateHandOverTest.cpp, and a player's visual messages
// in tests/player/PlayerHandOverTest.cpp): two pictures are equal only when every field is.
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "worldmodel/WorldState.h"

namespace statepicture {

// Doubles exactly, so that two pictures are equal only when every bit is.
struct Exact {
  double d;
};
// hexfloat prints the exact binary value of the double; switching back to defaultfloat afterwards
// keeps the flag from staying set on the stream.
inline std::ostream& operator<<(std::ostream& os, Exact x) {
  return os << std::hexfloat << x.d << std::defaultfloat;
}
inline void put(std::ostream& os, const char* strName, VecPosition p) {
  os << ' ' << strName << '(' << Exact{p.getX()} << ',' << Exact{p.getY()} << ')';
}
// Both parts of the time are written, so two times that differ only in getTimeStopped still give
// different text.
inline void put(std::ostream& os, const char* strName, Time t) {
  os << ' ' << strName << '(' << t.getTime() << ',' << t.getTimeStopped() << ')';
}
inline void put(std::ostream& os, const char* strName, double d) {
  os << ' ' << strName << '=' << Exact{d};
}
// bools and unscoped enums such as the object type, side and play mode take this overload through
// integral promotion, so they print as plain numbers.
inline void put(std::ostream& os, const char* strName, int i) {
  os << ' ' << strName << '=' << i;
}

// Everything a reader can take from a record.
inline void putRecord(std::ostream& os, const Object& rec) {
  put(os, "type", rec.getType());
  put(os, "seenByMe", rec.getTimeLastSeenByMe());
  put(os, "seenByTeammate", rec.getTimeLastSeenByTeammate());
  put(os, "heard", rec.getTimeLastHeard());
  put(os, "pos", rec.getGlobalPosition());
  put(os, "posTime", rec.getTimeGlobalPosition());
  put(os, "rel", rec.getRelativePosition());
  put(os, "relTime", rec.getTimeRelativePosition());
  put(os, "posLastSee", rec.getGlobalPositionLastSee());
  put(os, "posLastSeeTime", rec.getTimeGlobalPosDerivedFromSee());
  if (const auto* dyn = dynamic_cast<const DynamicObject*>(&rec)) {
    put(os, "vel", dyn->getGlobalVelocity());
    put(os, "velTime", dyn->getTimeGlobalVelocity());
    put(os, "distChange", dyn->getRelativeDistanceChange());
    put(os, "angChange", dyn->getRelativeAngleChange());
    put(os, "changeTime", dyn->getTimeChangeInformation());
    put(os, "velLastSee", dyn->getGlobalVelocityLastSee());
    put(os, "observer", dyn->getDistanciaObservador());
  }
  if (const auto* player = dynamic_cast<const PlayerObject*>(&rec)) {
    put(os, "relBody", player->getRelativeBodyAngle());
    put(os, "relNeck", player->getRelativeNeckAngle());
    put(os, "relAnglesTime", player->getTimeRelativeAngles());
    put(os, "body", player->getGlobalBodyAngle());
    put(os, "neck", player->getGlobalNeckAngle());
    put(os, "anglesTime", player->getTimeGlobalAngles());
    put(os, "bodyLastSee", player->getGlobalBodyAngleLastSee());
    // Two values are packed into one item: with min range 2 and max range 5 the item is 2005.
    put(os, "range", player->getMinRange() * 1000 + player->getMaxRange());
    put(os, "known", player->getIsKnownPlayer());
    put(os, "goalie", player->getIsGoalie());
    put(os, "hetero", player->getHeteroPlayerType());
    put(os, "tackle", player->getTimeTackle());
    put(os, "arm", player->getGlobalArm());
    put(os, "armTime", player->getTimeGlobalArm());
  }
  if (const auto* agent = dynamic_cast<const AgentObject*>(&rec)) {
    // View angle and quality are packed as angle * 100 + quality: values 2 and 1 give 201.
    put(os, "view", agent->getViewAngle() * 100 + agent->getViewQuality());
    put(os, "stamina", agent->getStamina().getStamina());
    put(os, "effort", agent->getStamina().getEffort());
    put(os, "recovery", agent->getStamina().getRecovery());
    put(os, "speedRelToNeck", agent->getSpeedRelToNeck());
    put(os, "bodyRelToNeck", agent->getBodyAngleRelToNeck());
    put(os, "posDifference", agent->getPositionDifference());
    put(os, "armMovable", agent->getArmMovable());
    put(os, "armExpires", agent->getArmExpires());
    put(os, "armPos", agent->getGlobalArmPosition());
    put(os, "tackleExpires", agent->getTackleExpires());
  }
  os << '\n';
}

// All small-part fields go on one line; the two team names share one item, split by '|'.
inline void putSmallPart(std::ostream& os, const WorldStateSmallPart& s) {
  put(os, "see", s.timeLastSeeMessage);
  put(os, "recvSee", s.timeLastRecvSeeMessage);
  put(os, "sense", s.timeLastSenseMessage);
  put(os, "recvSense", s.timeLastRecvSenseMessage);
  put(os, "hear", s.timeLastHearMessage);
  put(os, "catch", s.timeLastCatch);
  put(os, "ref", s.timeLastRefMessage);
  put(os, "checkBall", s.timeCheckBall);
  put(os, "ballStatus", s.bsCheckBall);
  os << " names(" << s.strTeamName << '|' << s.strOppTeamName << ')';
  put(os, "number", s.iPlayerNumber);
  put(os, "side", s.sideSide);
  put(os, "mode", s.playMode);
  put(os, "goalDiff", s.iGoalDiff);
  // The two goal counts are packed as the first * 1000 + the second: 3 and 1 give 3001.
  put(os, "goals", s.mGolsVorlaxa * 1000 + s.mGolsOponente);
  put(os, "penaltySide", s.m_sidePenalty);
  put(os, "think", s.m_bRecvThink);
  // One "subst" item is written per entry, so the number of items follows the container's size.
  for (int n : s.mSubstitutions) put(os, "subst", n);
  put(os, "offsideX", s.m_dCommOffsideX);
  put(os, "offsideTime", s.m_timeCommOffsideX);
  os << " message(" << s.mUltimaMsgCZ << ')';
  // Packed as teammates * 100 + opponents: 4 and 7 give 407.
  put(os, "seen", s.iNrTeammatesSeen * 100 + s.iNrOpponentsSeen);
  put(os, "mult", s.m_iMultX * 10 + s.m_iMultY);
  // One item per command index, packed as counter * 2 + performed: a counter of 5 with the command
  // performed gives 11.
  for (int c = 0; c < CMD_MAX_COMMANDS; ++c)
    put(os, "command", s.iCommandCounters[c] * 2 + s.performedCommands[c]);
  put(os, "confThr", s.dPlayerConfThr);
  put(os, "goalWidth", s.dGoalWidth);
  os << '\n';
}

// The thirteen settings go out in this fixed order as unnamed exact doubles, each written as " ="
// followed by the value. The braced list only compiles because every field is a double.
inline void putType(std::ostream& os, const HeteroPlayerSettings& t) {
  for (double d : {t.dPlayerSpeedMax, t.dStaminaIncMax, t.dPlayerDecay, t.dInertiaMoment,
                   t.dDashPowerRate, t.dPlayerSize, t.dKickableMargin, t.dKickRand, t.dExtraStamina,
                   t.dEffortMax, t.dEffortMin, t.dMaximalKickDist, t.dSpeed})
    put(os, "", d);
  os << '\n';
}

// The whole state as text, section by section with each section's version.
inline std::string picture(const WorldState& s) {
  std::ostringstream os;
  // Section versions come first, so two states that differ only in a version still give different
  // pictures.
  for (int i = 0; i < WorldState::kSectionCount; ++i)
    os << "version " << i << ": " << s.getSectionVersion(static_cast<WorldState::SectionT>(i))
       << '\n';
  // The state is passed where a WorldStateSmallPart is expected, so only that part's fields are
  // written here.
  putSmallPart(os, s);
  for (const FixedObject& rec : s.getMarks().Flags) putRecord(os, rec);
  for (const FixedObject& rec : s.getMarks().Lines) putRecord(os, rec);
  for (const PlayerObject& rec : s.getUnknownPlayers().UnknownPlayers) putRecord(os, rec);
  // The count is written after the records, so a record array whose entries match but whose count
  // differs still shows.
  put(os, "unknown", s.getUnknownPlayers().iNrUnknownPlayers);
  for (const HeteroPlayerSettings& type : s.getTypes().pt) putType(os, type);
  const WorldState::MovingObjects& moving = s.getMoving();
  putRecord(os, moving.Ball);
  putRecord(os, moving.agentObject);
  for (const PlayerObject& rec : moving.Teammates) putRecord(os, rec);
  for (const PlayerObject& rec : moving.Opponents) putRecord(os, rec);
  return os.str();
}

}  // namespace statepicture
