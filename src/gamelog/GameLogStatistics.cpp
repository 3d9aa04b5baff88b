#include "gamelog/GameLogStatistics.h"

#include <algorithm>

#include "gamelog/GameLogFile.h"
#include "worldmodel/CoachView.h"

namespace {

PlayModeT playModeFromWord(const std::string& strWord) {
  for (int pm = 0; pm < PM_ILLEGAL; ++pm) {
    const char* strKnown = SoccerTypes::getPlayModeStr(static_cast<PlayModeT>(pm));
    if (strKnown != nullptr && strWord == strKnown) return static_cast<PlayModeT>(pm);
  }
  // A stopped mode the coach has no word for (a foul, an illegal defence): stopped play.
  return PM_ILLEGAL;
}

ObjectT objectOf(const GameLogPlayer& player, SideT own) {
  bool bOwn = (player.side == 'l') == (own == SIDE_LEFT);
  return bOwn ? SoccerTypes::getTeammateObjectFromIndex(player.iUnum - 1)
              : SoccerTypes::getOpponentObjectFromIndex(player.iUnum - 1);
}

}  // namespace

// One side's picture and its statistician.
struct GameLogStatistics::Side {
  WorldState state;
  AnalisadorEstatistico stats;
};

GameLogStatistics::GameLogStatistics() {
  const SideT sides[2] = {SIDE_LEFT, SIDE_RIGHT};
  for (int i = 0; i < 2; ++i) {
    mSides[i] = std::make_unique<Side>();
    mSides[i]->state.sideSide = sides[i];
    mSides[i]->state.iPlayerNumber = 0;  // a coach: its clock runs on global views
  }
  mSettings.dKickRadius =
      coachview::getKickRadius(mParams.dPlayerSize, mParams.dBallSize, OBJECT_ILLEGAL);
}

GameLogStatistics::~GameLogStatistics() = default;

bool GameLogStatistics::readFirstLine(std::string_view strLine, std::string* strError) {
  return readGameLogVersion(strLine, strError) != 0;
}

bool GameLogStatistics::readLine(std::string_view strLine, std::string* strError) {
  if (!readGameLogLine(strLine, mLine, strError)) return false;
  if (mMatchOver) return true;
  switch (mLine.kind) {
    case GameLogLineKind::ServerParam:
      mParams = mLine.params;
      mSettings.dKickRadius =
          coachview::getKickRadius(mParams.dPlayerSize, mParams.dBallSize, OBJECT_ILLEGAL);
      mSettings.bFullStateLeft = mParams.bFullStateLeft;
      mSettings.bFullStateRight = mParams.bFullStateRight;
      break;
    case GameLogLineKind::PlayMode:
      mPlayMode = playModeFromWord(mLine.strPlayMode);
      break;
    case GameLogLineKind::Team:
      applyTeams(mLine);
      break;
    case GameLogLineKind::Show:
      applyShow(mLine.show);
      break;
    default:
      break;
  }
  return true;
}

void GameLogStatistics::applyTeams(const GameLogLine& line) {
  for (auto& side : mSides) {
    WorldState& state = side->state;
    bool bLeft = state.sideSide == SIDE_LEFT;
    WorldState::copyTeamName(state.strTeamName,
                             (bLeft ? line.strTeamLeft : line.strTeamRight).c_str());
    WorldState::copyTeamName(state.strOppTeamName,
                             (bLeft ? line.strTeamRight : line.strTeamLeft).c_str());
    state.mGolsVorlaxa = bLeft ? line.iScoreLeft : line.iScoreRight;
    state.mGolsOponente = bLeft ? line.iScoreRight : line.iScoreLeft;
    state.iGoalDiff = state.mGolsVorlaxa - state.mGolsOponente;
  }
}

void GameLogStatistics::applyShow(const GameLogShow& show) {
  if (mPlayMode == PM_TIME_OVER) {
    mMatchOver = true;
    return;
  }
  if (show.iCycle < mLastCycle) return;  // a show from the past: nothing the coach would count
  if (mLastCycle >= 1 && show.iCycle > mLastCycle + 1)
    countMissingCycles(mLastCycle + 1, show.iCycle - 1);
  mStopped = show.iCycle == mLastCycle ? mStopped + 1 : 0;
  mLastCycle = show.iCycle;
  const Time time(show.iCycle, mStopped);
  for (auto& side : mSides) {
    WorldState& state = side->state;
    state.playMode = mPlayMode;
    coachview::storeSeeGlobalObject(state, OBJECT_BALL, time, show.ballPos, show.ballVel, 0, 0);
    for (int i = 0; i < show.iPlayers; ++i) {
      const GameLogPlayer& player = show.players[i];
      if (player.iState == 0) continue;  // not on the field: no global view lists it
      coachview::storeSeeGlobalObject(state, objectOf(player, state.sideSide), time, player.pos,
                                      player.vel, player.dBody, player.dNeck);
    }
    state.timeLastRecvSeeMessage = time;
    side->stats.analisarCiclo(state, mSettings);
  }
}

void GameLogStatistics::countMissingCycles(int iFirst, int iLast) {
  // Nothing past the match's last cycle is counted: a damaged cycle number far ahead must not
  // make the reader walk to it.
  iLast = std::min(iLast, AnalisadorEstatistico::kUltimoCiclo);
  for (int c = iFirst; c <= iLast; ++c) {
    const Time time(c, 0);
    for (auto& side : mSides) {
      WorldState& state = side->state;
      state.playMode = PM_BEFORE_KICK_OFF;
      coachview::storeSeeGlobalObject(state, OBJECT_BALL, time, VecPosition(0, 0),
                                      VecPosition(0, 0), 0, 0);
      state.timeLastRecvSeeMessage = time;
      side->stats.analisarCiclo(state, mSettings);
    }
  }
}

int GameLogStatistics::getCyclesCounted() const {
  return mSides[0]->stats.getCiclosTotais();
}

std::string GameLogStatistics::linhaResumo(char side) const {
  const Side& chosen = *mSides[side == 'r' ? 1 : 0];
  return chosen.stats.linhaResumo(chosen.state, mSettings);
}

GameLogFileStatistics readGameLogFileStatistics(const std::string& strPath) {
  GameLogFileStatistics result;
  GameLogFile file;
  if (!file.open(strPath, &result.strError)) return result;
  GameLogStatistics statistics;
  std::string_view line;
  std::string strError;
  auto fault = [&](const std::string& strWhat) {
    result.strError = strPath + ": line " + std::to_string(file.lineNumber()) + ": " + strWhat;
    return result;
  };
  if (!file.nextLine(line)) {
    if (!file.cutReason().empty()) return fault(file.cutReason());
    return fault("the file is empty");
  }
  if (!statistics.readFirstLine(line, &strError)) return fault(strError);
  bool bCutInLine = false;
  while (file.nextLine(line)) {
    if (statistics.readLine(line, &strError)) continue;
    // A last line without its line end, cut where the writer stopped: the cycles before it.
    if (file.lastLineUnended() || !file.cutReason().empty()) {
      bCutInLine = true;
      break;
    }
    return fault(strError);
  }
  result.iCycles = statistics.getCyclesCounted();
  if (!statistics.isMatchOver()) {
    result.strNote = strPath + ": the log ends at line " + std::to_string(file.lineNumber()) +
                     (bCutInLine ? ", inside a record," : "") + " before the end of the match" +
                     (file.cutReason().empty() ? "" : " (" + file.cutReason() + ")") +
                     ": statistics of the " + std::to_string(result.iCycles) +
                     " cycles present (up to cycle " + std::to_string(statistics.getLastCycle()) +
                     ")";
  }
  result.lines[0] = statistics.linhaResumo('l');
  result.lines[1] = statistics.linhaResumo('r');
  return result;
}
