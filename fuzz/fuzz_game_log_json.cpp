// Fuzz target: the JSON form of a version-6 game log, its reader and the statistics counted from
// it, on arbitrary text split into lines as a log file is (after the version line and the
// array's '[', so that every input reaches the records). Each line is also read by nlohmann-json:
// where both readers accept a record they must agree on every field the statistics use.
// Whatever was accepted, both sides' lines must have sixteen fields and count at most the
// match's 6000 cycles.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../tests/gamelog/NlohmannGameLogRecord.h"
#include "gamelog/GameLogJsonReader.h"
#include "gamelog/GameLogStatistics.h"

namespace {

bool samePlayer(const GameLogPlayer& p, const GameLogPlayer& q) {
  return p.side == q.side && p.iUnum == q.iUnum && p.iState == q.iState &&
         p.pos.getX() == q.pos.getX() && p.pos.getY() == q.pos.getY() &&
         p.vel.getX() == q.vel.getX() && p.vel.getY() == q.vel.getY() && p.dBody == q.dBody &&
         p.dNeck == q.dNeck;
}

// Where both readers accepted the line: the same record.
void compare(const GameLogLine& ours, const GameLogLine& theirs) {
  if (ours.kind != theirs.kind) std::abort();
  switch (ours.kind) {
    case GameLogLineKind::Show:
      if (ours.show.iCycle != theirs.show.iCycle || ours.show.iPlayers != theirs.show.iPlayers ||
          ours.show.ballPos.getX() != theirs.show.ballPos.getX() ||
          ours.show.ballPos.getY() != theirs.show.ballPos.getY() ||
          ours.show.ballVel.getX() != theirs.show.ballVel.getX() ||
          ours.show.ballVel.getY() != theirs.show.ballVel.getY())
        std::abort();
      for (int i = 0; i < ours.show.iPlayers; ++i)
        if (!samePlayer(ours.show.players[i], theirs.show.players[i])) std::abort();
      break;
    case GameLogLineKind::PlayMode:
      if (ours.iCycle != theirs.iCycle || ours.strPlayMode != theirs.strPlayMode) std::abort();
      break;
    case GameLogLineKind::Team:
      if (ours.iCycle != theirs.iCycle || ours.strTeamLeft != theirs.strTeamLeft ||
          ours.strTeamRight != theirs.strTeamRight || ours.iScoreLeft != theirs.iScoreLeft ||
          ours.iScoreRight != theirs.iScoreRight)
        std::abort();
      break;
    case GameLogLineKind::ServerParam:
      if (ours.params.dPlayerSize != theirs.params.dPlayerSize ||
          ours.params.dBallSize != theirs.params.dBallSize ||
          ours.params.bFullStateLeft != theirs.params.bFullStateLeft ||
          ours.params.bFullStateRight != theirs.params.bFullStateRight ||
          ours.params.matchEndCycle() != theirs.params.matchEndCycle())
        std::abort();
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GameLogStatistics statistics;
  GameLogLine ours, theirs;
  std::string strError;
  if (!statistics.readFirstLine("ULG6", &strError) || !statistics.readLine("[", &strError))
    std::abort();
  std::size_t iStart = 0;
  while (iStart <= text.size()) {
    std::size_t iEnd = text.find('\n', iStart);
    if (iEnd == std::string_view::npos) iEnd = text.size();
    const std::string_view strLine = text.substr(iStart, iEnd - iStart);
    iStart = iEnd + 1;
    strError.clear();
    const bool bOurs = readGameLogJsonLine(strLine, ours, &strError);
    if (!bOurs && strError.empty()) std::abort();
    if (bOurs && ours.kind == GameLogLineKind::Show) {
      if (ours.show.iPlayers < 0 || ours.show.iPlayers > GameLogShow::kMaxPlayers) std::abort();
      for (int i = 0; i < ours.show.iPlayers; ++i)
        if (ours.show.players[i].iUnum < 1 || ours.show.players[i].iUnum > 11) std::abort();
      if (ours.show.iCycle < 0 || ours.show.iCycle > kMaxGameLogCycle) std::abort();
    }
    if (bOurs && nlohmannlog::readRecord(strLine, theirs)) compare(ours, theirs);
    strError.clear();
    if (!statistics.readLine(strLine, &strError) && strError.empty()) std::abort();
  }
  for (char side : {'l', 'r'}) {
    const std::string strStats = statistics.linhaResumo(side);
    if (std::count(strStats.begin(), strStats.end(), '\t') != 15) std::abort();
    if (statistics.getShortCycles(side) < 0) std::abort();
  }
  if (statistics.getCyclesCounted() < 0 || statistics.getCyclesCounted() > 6000) std::abort();
  return 0;
}
