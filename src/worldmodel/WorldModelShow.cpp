// The world model's log line and debugging texts; all read the reader's view.

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <string>

#include "runtime/Logger.h"
#include "worldmodel/WorldModel.h"

namespace {

// A line of bounded length that numbers are appended to; what does not fit is cut.
class LogLine {
 public:
  void append(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    // A full buffer ignores further appends. When vsnprintf truncates, it returns the untruncated
    // length. Example: with mUsed at 2040 and 12 characters wanted, 7 are written, mUsed becomes
    // 2052 and is clamped to 2047. The next append then stops at the first check.
    if (mUsed + 1 >= sizeof(mStr)) return;
    va_list args;
    va_start(args, fmt);
    int iWritten = std::vsnprintf(mStr + mUsed, sizeof(mStr) - mUsed, fmt, args);
    va_end(args);
    if (iWritten < 0) return;
    mUsed += static_cast<std::size_t>(iWritten);
    if (mUsed >= sizeof(mStr)) mUsed = sizeof(mStr) - 1;
  }
  // Each number takes at least 13 characters, a space plus a field of width 12.
  void number(double d) { append(" %12.6f", d); }
  void pair(const VecPosition& v) {
    number(v.getX());
    number(v.getY());
  }
  const char* str() const { return mStr; }

 private:
  // The buffer starts empty, so str() is valid before any append.
  char mStr[2048] = "";
  std::size_t mUsed = 0;
};

// This value is printed for positions, velocities and confidences that are not reported.
constexpr double kMissing = -10.0;
// Objects farther than this from the observer are not reported.
constexpr double kReportDistance = 20.0;

const char* textOr(const char* str, const char* strDefault) {
  return str != nullptr ? str : strDefault;
}

}  // namespace

bool WorldModel::logObjectInformation(int iLogLevel, ObjectT obj) {
  // Nothing is logged when the level is inactive or at cycle 3000, and false is returned.
  if (!Log.isInLogLevel(iLogLevel) || getCurrentCycle() == 3000) return false;
  double dConfThr = PS->getPlayerConfThr();
  // A velocity is reported only if it is newer than the time that the confidence threshold
  // corresponds to.
  Time timeOldest = getTimeFromConfidence(dConfThr);
  const VecPosition missing(kMissing, kMissing);

  LogLine line;
  line.append("(%4d,%3d) ", getCurrentCycle(), getCurrentTime().getTimeStopped());
  // Without an object, the line goes straight from the time to the ball.
  if (obj != OBJECT_ILLEGAL) {
    line.pair(getGlobalPosition(obj));
    line.pair(getGlobalVelocity(obj));
    line.number(getGlobalBodyAngle(obj));
    line.number(getGlobalNeckAngle(obj));
  }

  bool bBallNear = getRelativeDistance(OBJECT_BALL) < kReportDistance;
  // The ball's position needs both the confidence and the distance limit. Its confidence is
  // printed in every case.
  bool bBallPos = getConfidence(OBJECT_BALL) > dConfThr && bBallNear;
  bool bBallVel = getTimeGlobalVelocity(OBJECT_BALL) > timeOldest && bBallNear;
  line.pair(bBallPos ? getGlobalPosition(OBJECT_BALL) : missing);
  line.pair(bBallVel ? getGlobalVelocity(OBJECT_BALL) : missing);
  line.number(getConfidence(OBJECT_BALL));

  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, 0); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, OBJECT_SET_PLAYERS, 0)) {
    // The number is the index plus 1 for teammates and plus 12 for opponents. Teammate index 0
    // prints 1, and opponent index 0 prints 12.
    int iNr = SoccerTypes::getIndex(o) + (SoccerTypes::isTeammate(o) ? 1 : 12);
    line.append(" %d", iNr);
    // A player also has to be known to be reported.
    bool bNear = getRelativeDistance(o) < kReportDistance && isKnownPlayer(o);
    bool bPos = getConfidence(o) > dConfThr && bNear;
    bool bVel = getTimeGlobalVelocity(o) > timeOldest && bNear;
    line.pair(bPos ? getGlobalPosition(o) : missing);
    line.pair(bVel ? getGlobalVelocity(o) : missing);
    // The confidence is printed only if the position or the velocity was printed.
    line.number(bPos || bVel ? getConfidence(o) : kMissing);
  }
  // Each walk needs start, then next until OBJECT_ILLEGAL, then done on the same index.
  iterateObjectDone(iIndex);
  return Log.log(iLogLevel, line.str());
}

void WorldModel::show(std::ostream& os) const {
  os << "Worldmodel (" << getCurrentTime() << ")" << std::endl
     << "========================" << std::endl
     << "Teamname: " << getTeamName() << std::endl;
  // The ball needs only a positive confidence, while players need isConfidenceGood.
  if (getConfidence(OBJECT_BALL) > 0.0) mView.getMoving().Ball.show(os);
  os << "Teammates: " << std::endl;
  for (const PlayerObject& player : mView.getMoving().Teammates)
    if (isConfidenceGood(player.getType())) player.show(getTeamName(), os);
  os << "Opponents: " << std::endl;
  for (const PlayerObject& player : mView.getMoving().Opponents)
    if (isConfidenceGood(player.getType())) player.show("Team_R", os);
  os << "Agent: " << std::endl;
  mView.getMoving().agentObject.show(os);
  os << "General Info: " << std::endl
     << "side: " << textOr(SoccerTypes::getSideStr(getSide()), "") << std::endl
     << "kicks: " << mView.iCommandCounters[CMD_KICK] << std::endl
     << "turns: " << mView.iCommandCounters[CMD_TURN] << std::endl
     << "dashes: " << mView.iCommandCounters[CMD_DASH] << std::endl
     << "turnnecks: " << mView.iCommandCounters[CMD_TURNNECK] << std::endl
     << "says: " << mView.iCommandCounters[CMD_SAY] << std::endl
     << "playmode: " << textOr(SoccerTypes::getPlayModeStr(getPlayMode()), "") << std::endl
     << std::string(36, '=') << std::endl;
}

void WorldModel::show(ObjectT o, std::ostream& os) const {
  const Object* rec = getObjectPtrFromType(o);
  // An object with no record prints nothing.
  if (rec == nullptr) return;
  if (const PlayerObject* player = mView.getPlayerPtrFromType(o)) {
    bool bOwn = SoccerTypes::isTeammate(player->getType());
    // Players are labelled with the team name or "Opponent". Any other record uses its own show.
    player->show(bOwn ? getTeamName() : "Opponent", os);
  } else {
    rec->show(os);
  }
}

void WorldModel::show(ObjectSetT set, std::ostream& os) const {
  int iIndex;
  for (ObjectT o = iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = iterateObjectNext(iIndex, set))
    show(o, os);
  iterateObjectDone(iIndex);
  // One newline closes the whole set's output.
  os << std::endl;
}

void WorldModel::imprimirVisao() const {
  std::cout << ">>>>> Ciclo:" << getCurrentCycle() << std::endl;
  // Every teammate and opponent index is tried. Those without a record are skipped silently by
  // show(ObjectT).
  for (int i = 0; i < WorldState::kMaxTeammates; ++i)
    show(SoccerTypes::getTeammateObjectFromIndex(i), std::cout);
  for (int i = 0; i < WorldState::kMaxOpponents; ++i)
    show(SoccerTypes::getOpponentObjectFromIndex(i), std::cout);
}
