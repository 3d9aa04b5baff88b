/*
 * Turns a WorldState into text, either as one bounded log line per call or as readable dumps to a
 * stream. logObjectInformation appends, in order: the time, the chosen object's kinematics, the
 * ball, and then every player the backward walk over OBJECT_SET_PLAYERS returns. A field that is
 * stale or farther than kReportDistance is replaced by kMissing. The show overloads build on one
 * another: the set form walks the set and calls the single-object form, which picks the player or
 * plain record printer. imprimirVisao calls it for every shirt of both sides with no confidence
 * filter.
 */
#include "worldmodel/WorldStatePrint.h"

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

#include "runtime/Logger.h"

namespace {

// A line of bounded length that numbers are appended to; what does not fit is cut.
class LogLine {
 public:
  void append(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    // Once the buffer is full, every further append returns here and adds nothing.
    if (mUsed + 1 >= sizeof(mStr)) return;
    va_list args;
    va_start(args, fmt);
    int iWritten = std::vsnprintf(mStr + mUsed, sizeof(mStr) - mUsed, fmt, args);
    va_end(args);
    if (iWritten < 0) return;
    mUsed += static_cast<std::size_t>(iWritten);
    // vsnprintf returns the length the text would have had. Example: with 2040 bytes used, a
    // 13-character number writes 7 characters plus the terminator but returns 13, so mUsed would
    // be 2053; it is held at 2047.
    if (mUsed >= sizeof(mStr)) mUsed = sizeof(mStr) - 1;
  }
  void number(double d) { append(" %12.6f", d); }
  void pair(const VecPosition& v) {
    number(v.getX());
    number(v.getY());
  }
  const char* str() const { return mStr; }

 private:
  char mStr[2048] = "";
  std::size_t mUsed = 0;
};

constexpr double kMissing = -10.0;
// Objects farther than this from the observer are not reported.
constexpr double kReportDistance = 20.0;

const char* textOr(const char* str, const char* strDefault) {
  return str != nullptr ? str : strDefault;
}

}  // namespace

namespace worldprint {

bool logObjectInformation(const WorldState& state, int iLogLevel, ObjectT obj) {
  // Returning false here means nothing was logged: the level is off or the current cycle is 3000.
  if (!Log.isInLogLevel(iLogLevel) || state.getCurrentCycle() == 3000) return false;
  double dConfThr = state.dPlayerConfThr;
  // Velocities older than this time count as stale. With a threshold of 0.88, that is the current
  // time minus 12 cycles.
  Time timeOldest = state.getTimeFromConfidence(dConfThr);
  const VecPosition missing(kMissing, kMissing);

  LogLine line;
  line.append("(%4d,%3d) ", state.getCurrentCycle(), state.getCurrentTime().getTimeStopped());
  if (obj != OBJECT_ILLEGAL) {
    line.pair(state.getGlobalPosition(obj));
    line.pair(state.getGlobalVelocity(obj));
    line.number(state.getGlobalBodyAngle(obj));
    line.number(state.getGlobalNeckAngle(obj));
  }

  bool bBallNear = state.getRelativeDistance(OBJECT_BALL) < kReportDistance;
  bool bBallPos = state.getConfidence(OBJECT_BALL) > dConfThr && bBallNear;
  bool bBallVel = state.getTimeGlobalVelocity(OBJECT_BALL) > timeOldest && bBallNear;
  line.pair(bBallPos ? state.getGlobalPosition(OBJECT_BALL) : missing);
  line.pair(bBallVel ? state.getGlobalVelocity(OBJECT_BALL) : missing);
  line.number(state.getConfidence(OBJECT_BALL));

  int iIndex;
  // Passing dConf 0 instead of -1 keeps the walk from applying the threshold, so each player with
  // a record is listed and the threshold is applied field by field below.
  for (ObjectT o = state.iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, 0); o != OBJECT_ILLEGAL;
       o = state.iterateObjectNext(iIndex, OBJECT_SET_PLAYERS, 0)) {
    // This numbers players from 1 for teammates and from 12 for opponents; an index of 0 gives 1
    // and 12 respectively.
    int iNr = SoccerTypes::getIndex(o) + (SoccerTypes::isTeammate(o) ? 1 : 12);
    line.append(" %d", iNr);
    bool bNear = state.getRelativeDistance(o) < kReportDistance && state.isKnownPlayer(o);
    bool bPos = state.getConfidence(o) > dConfThr && bNear;
    bool bVel = state.getTimeGlobalVelocity(o) > timeOldest && bNear;
    line.pair(bPos ? state.getGlobalPosition(o) : missing);
    line.pair(bVel ? state.getGlobalVelocity(o) : missing);
    // The confidence is printed only when the position or the velocity was; otherwise kMissing
    // takes its place.
    line.number(bPos || bVel ? state.getConfidence(o) : kMissing);
  }
  state.iterateObjectDone(iIndex);
  return Log.log(iLogLevel, line.str());
}

void show(const WorldState& state, std::ostream& os) {
  os << "Worldmodel (" << state.getCurrentTime() << ")" << std::endl
     << "========================" << std::endl
     << "Teamname: " << state.getTeamName() << std::endl;
  // The ball is shown at any confidence above 0, while the players below must pass
  // isConfidenceGood.
  if (state.getConfidence(OBJECT_BALL) > 0.0) state.getMoving().Ball.show(os);
  os << "Teammates: " << std::endl;
  for (const PlayerObject& player : state.getMoving().Teammates)
    if (state.isConfidenceGood(player.getType())) player.show(state.getTeamName(), os);
  os << "Opponents: " << std::endl;
  for (const PlayerObject& player : state.getMoving().Opponents)
    if (state.isConfidenceGood(player.getType())) player.show("Team_R", os);
  os << "Agent: " << std::endl;
  state.getMoving().agentObject.show(os);
  os << "General Info: " << std::endl
     << "side: " << textOr(SoccerTypes::getSideStr(state.getSide()), "") << std::endl
     << "kicks: " << state.iCommandCounters[CMD_KICK] << std::endl
     << "turns: " << state.iCommandCounters[CMD_TURN] << std::endl
     << "dashes: " << state.iCommandCounters[CMD_DASH] << std::endl
     << "turnnecks: " << state.iCommandCounters[CMD_TURNNECK] << std::endl
     << "says: " << state.iCommandCounters[CMD_SAY] << std::endl
     << "playmode: " << textOr(SoccerTypes::getPlayModeStr(state.getPlayMode()), "") << std::endl
     << std::string(36, '=') << std::endl;
}

void show(const WorldState& state, ObjectT o, std::ostream& os) {
  const Object* rec = state.getObjectPtrFromType(o);
  if (rec == nullptr) return;
  // A player is printed under the own team's name or under "Opponent". Any other record, such as
  // the ball, a flag or a line, uses its own printer.
  if (const PlayerObject* player = state.getPlayerPtrFromType(o)) {
    bool bOwn = SoccerTypes::isTeammate(player->getType());
    player->show(bOwn ? state.getTeamName() : "Opponent", os);
  } else {
    rec->show(os);
  }
}

void show(const WorldState& state, ObjectSetT set, std::ostream& os) {
  int iIndex;
  for (ObjectT o = state.iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = state.iterateObjectNext(iIndex, set))
    show(state, o, os);
  state.iterateObjectDone(iIndex);
  os << std::endl;
}

void imprimirVisao(const WorldState& state, std::ostream& os) {
  os << ">>>>> Ciclo:" << state.getCurrentCycle() << std::endl;
  for (int i = 0; i < WorldState::kMaxTeammates; ++i)
    show(state, SoccerTypes::getTeammateObjectFromIndex(i), os);
  for (int i = 0; i < WorldState::kMaxOpponents; ++i)
    show(state, SoccerTypes::getOpponentObjectFromIndex(i), os);
}

}  // namespace worldprint
