/*
 * Turns a game log's lines into each side's coach statistics and the facts the match is judged by.
 * The version line goes to readFirstLine and every later line to readLine, which settles on the
 * first non-blank line whether the log is text or JSON, parses the line into the reused mLine and
 * then applies it: server parameters reset the settings, play modes and team lines update both
 * sides' world states, and each show is stored as a global view into both states and counted by
 * each side's statistician. readGameLogFileStatistics drives a whole file through this and gathers
 * the results, a note or the damage.
 */
#include "gamelog/GameLogStatistics.h"

#include <algorithm>

#include "gamelog/GameLogFile.h"
#include "gamelog/GameLogJsonReader.h"
#include "worldmodel/CoachView.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// Walks every play mode below PM_ILLEGAL and compares the log's word with the coach's word for it.
// A word none of them has gives PM_ILLEGAL.
PlayModeT playModeFromWord(const std::string& strWord) {
  for (int pm = 0; pm < PM_ILLEGAL; ++pm) {
    const char* strKnown = SoccerTypes::getPlayModeStr(static_cast<PlayModeT>(pm));
    if (strKnown != nullptr && strWord == strKnown) return static_cast<PlayModeT>(pm);
  }
  // A stopped mode the coach has no word for (a foul, an illegal defence): stopped play.
  return PM_ILLEGAL;
}

// A player is a teammate when its side letter matches the state's side: a right player seen by the
// right state gives (false) == (false), so it is own. Shirt 7 becomes index 6 of either group.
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

// Each side gets its own state and statistician. The kick radius is set from the default sizes
// here, so a log with no server_param line still counts with one.
GameLogStatistics::GameLogStatistics() {
  const SideT sides[2] = {SIDE_LEFT, SIDE_RIGHT};
  for (int i = 0; i < 2; ++i) {
    mSides[i] = std::make_unique<Side>();
    worldupdate::setSide(mSides[i]->state, sides[i]);
    worldupdate::setPlayerNumber(mSides[i]->state, 0);  // a coach: its clock runs on global views
  }
  mSettings.dKickRadius =
      coachview::getKickRadius(mParams.dPlayerSize, mParams.dBallSize, OBJECT_ILLEGAL);
}

GameLogStatistics::~GameLogStatistics() = default;

bool GameLogStatistics::readFirstLine(std::string_view strLine, std::string* strError) {
  return readGameLogVersion(strLine, strError) != 0;
}

// The JSON form runs through three states: before the array only '[' is accepted, inside it every
// record and one ']' pass, and after it every non-blank line fails. Blank lines pass in each
// state. A record accepted here is still applied by readLine; '[' and ']' themselves change
// nothing there.
bool GameLogStatistics::readJsonLine(std::string_view strLine, std::string* strError) {
  if (!readGameLogJsonLine(strLine, mLine, strError)) return false;
  const GameLogLineKind kind = mLine.kind;
  if (kind == GameLogLineKind::Blank) return true;
  auto fault = [&](const char* strWhat) {
    if (strError != nullptr) *strError = strWhat;
    return false;
  };
  switch (mForm) {
    case Form::JsonBeforeArray:
      if (kind != GameLogLineKind::ArrayOpen) return fault("expected '[' after the version line");
      mForm = Form::JsonInArray;
      return true;
    case Form::JsonInArray:
      if (kind == GameLogLineKind::ArrayOpen) return fault("a second '[' inside the records");
      if (kind == GameLogLineKind::ArrayClose) mForm = Form::JsonAfterArray;
      return true;
    default:
      return fault("a line after the records' closing ']'");
  }
}

bool GameLogStatistics::readLine(std::string_view strLine, std::string* strError) {
  // The form is settled only on the first non-blank line after the version line; blank lines
  // before it leave it Unknown and go to the text reader.
  if (mForm == Form::Unknown && strLine.find_first_not_of(" \t\r") != std::string_view::npos)
    mForm = isGameLogJsonStart(strLine) ? Form::JsonBeforeArray : Form::Text;
  if (mForm == Form::Text || mForm == Form::Unknown) {
    if (!readGameLogLine(strLine, mLine, strError)) return false;
  } else if (!readJsonLine(strLine, strError)) {
    return false;
  }
  // Once time_over is reached, lines are still parsed, so a malformed one is still reported, but
  // nothing is applied.
  if (mMatchOver) return true;
  switch (mLine.kind) {
    case GameLogLineKind::ServerParam:
      mParams = mLine.params;
      // A server_param line replaces the defaults, so the kick radius and full-state flags follow
      // the log from here on.
      mSettings.dKickRadius =
          coachview::getKickRadius(mParams.dPlayerSize, mParams.dBallSize, OBJECT_ILLEGAL);
      mSettings.bFullStateLeft = mParams.bFullStateLeft;
      mSettings.bFullStateRight = mParams.bFullStateRight;
      break;
    case GameLogLineKind::PlayMode:
      mPlayMode = playModeFromWord(mLine.strPlayMode);
      // The clock also follows play-mode lines, so time_over's own cycle reaches getClock even
      // when no show of that cycle is counted.
      mClock = std::max(mClock, mLine.iCycle);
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

// Each state sees the line from its own side: for "A B 2 1" the right state gets name B, opponent
// A and score 1 to 2.
void GameLogStatistics::applyTeams(const GameLogLine& line) {
  for (auto& side : mSides) {
    WorldState& state = side->state;
    bool bLeft = state.sideSide == SIDE_LEFT;
    WorldState::copyTeamName(state.strTeamName,
                             (bLeft ? line.strTeamLeft : line.strTeamRight).c_str());
    WorldState::copyTeamName(state.strOppTeamName,
                             (bLeft ? line.strTeamRight : line.strTeamLeft).c_str());
    worldupdate::setScore(state, bLeft ? line.iScoreLeft : line.iScoreRight,
                          bLeft ? line.iScoreRight : line.iScoreLeft);
  }
}

void GameLogStatistics::applyShow(const GameLogShow& show) {
  // The clock is raised before the time_over test, so the ending show's cycle is still recorded
  // even though that show is not counted.
  mClock = std::max(mClock, show.iCycle);
  if (mPlayMode == PM_TIME_OVER) {
    mMatchOver = true;
    return;
  }
  if (show.iCycle < mLastCycle) return;  // a show from the past: nothing the coach would count
  // Cycles skipped between two shows are filled in: a last cycle of 10 and a show of 13 fill 11
  // and 12. Before the first show mLastCycle is 0, so nothing ahead of it is filled.
  if (mLastCycle >= 1 && show.iCycle > mLastCycle + 1)
    countMissingCycles(mLastCycle + 1, show.iCycle - 1);
  // Repeated shows of one cycle get stopped counts 1, 2, ..., so each has its own Time; a new
  // cycle starts again at 0.
  mStopped = show.iCycle == mLastCycle ? mStopped + 1 : 0;
  mLastCycle = show.iCycle;
  const Time time(show.iCycle, mStopped);
  // The count of players runs on every show, but keeps its own record of the last cycle it
  // counted, because mLastCycle has already been moved to this show's cycle.
  countPlayersOnField(show);
  for (auto& side : mSides) {
    WorldState& state = side->state;
    worldupdate::setPlayMode(state, mPlayMode);
    coachview::storeSeeGlobalObject(state, OBJECT_BALL, time, show.ballPos, show.ballVel, 0, 0);
    for (int i = 0; i < show.iPlayers; ++i) {
      const GameLogPlayer& player = show.players[i];
      if (player.iState == 0) continue;  // not on the field: no global view lists it
      coachview::storeSeeGlobalObject(state, objectOf(player, state.sideSide), time, player.pos,
                                      player.vel, player.dBody, player.dNeck);
    }
    worldupdate::setTimeLastSeeMessage(state, time);
    side->stats.analisarCiclo(state, mSettings);
  }
}

// Counts each cycle of play once: cycle 0 and further shows of a cycle already counted are
// skipped. Rows are left (0) and right (1), indexed by shirt.
void GameLogStatistics::countPlayersOnField(const GameLogShow& show) {
  if (show.iCycle < 1 || show.iCycle == mLastCountedForShort) return;
  mLastCountedForShort = show.iCycle;
  bool onField[2][12] = {};
  for (int i = 0; i < show.iPlayers; ++i) {
    const GameLogPlayer& player = show.players[i];
    if (player.iState != 0) onField[player.side == 'r' ? 1 : 0][player.iUnum] = true;
  }
  for (int s = 0; s < 2; ++s) {
    std::string strShirts;
    for (int iUnum = 1; iUnum <= 11; ++iUnum)
      if (!onField[s][iUnum]) strShirts += (strShirts.empty() ? "" : " ") + std::to_string(iUnum);
    if (strShirts.empty()) continue;
    ShortSide& side = mShort[s];
    // Only the first short cycle records its number and shirts; later ones only add to the count.
    if (side.iCycles++ == 0) {
      side.iFirst = show.iCycle;
      side.strShirts = strShirts;
    }
  }
}

std::string GameLogStatistics::getTeamName(char side) const {
  return mSides[side == 'r' ? 1 : 0]->state.strTeamName;
}

// Only the ball is stored, at the centre, so the players stay where the last show put them. The
// play mode is set for these cycles alone; mPlayMode is untouched, so the next show restores the
// log's mode.
void GameLogStatistics::countMissingCycles(int iFirst, int iLast) {
  // Nothing past the match's last cycle is counted: a damaged cycle number far ahead must not
  // make the reader walk to it.
  iLast = std::min(iLast, AnalisadorEstatistico::kUltimoCiclo);
  // When iFirst is already past the clamped last cycle, the loop does nothing.
  for (int c = iFirst; c <= iLast; ++c) {
    const Time time(c, 0);
    for (auto& side : mSides) {
      WorldState& state = side->state;
      worldupdate::setPlayMode(state, PM_BEFORE_KICK_OFF);
      coachview::storeSeeGlobalObject(state, OBJECT_BALL, time, VecPosition(0, 0),
                                      VecPosition(0, 0), 0, 0);
      worldupdate::setTimeLastSeeMessage(state, time);
      side->stats.analisarCiclo(state, mSettings);
    }
  }
}

int GameLogStatistics::getCyclesCounted() const {
  // Each cycle is analysed for both sides alike, so the left statistician's count holds for both.
  return mSides[0]->stats.getCiclosTotais();
}

std::string GameLogStatistics::linhaResumo(char side) const {
  const Side& chosen = *mSides[side == 'r' ? 1 : 0];
  return chosen.stats.linhaResumo(chosen.state, mSettings);
}

GameLogFileStatistics readGameLogFileStatistics(const std::string& strPath) {
  GameLogFileStatistics result;
  GameLogFile file;
  if (!file.open(strPath, &result.strError)) {
    result.bUnreadable = true;
    return result;
  }
  GameLogStatistics statistics;
  std::string_view line;
  std::string strError;
  // Gathers the facts as they stand when called, both at a damaged line and at the end of the
  // file.
  auto facts = [&] {
    result.iCycles = statistics.getCyclesCounted();
    result.bMatchOver = statistics.isMatchOver();
    result.strCutReason = file.cutReason();
    result.iLastLine = file.lineNumber();
    result.iLastCycle = statistics.getClock();
    result.iMatchEnd = statistics.getMatchEndCycle();
    for (int s = 0; s < 2; ++s) {
      const char side = s == 0 ? 'l' : 'r';
      result.iShortCycles[s] = statistics.getShortCycles(side);
      result.iFirstShortCycle[s] = statistics.getFirstShortCycle(side);
      result.strFirstShortShirts[s] = statistics.getFirstShortShirts(side);
      result.strTeams[s] = statistics.getTeamName(side);
    }
  };
  // Builds "PATH: line N: WHAT" and returns a copy of the result, so the caller gets what was
  // gathered so far.
  auto fault = [&](const std::string& strWhat) {
    result.strError = strPath + ": line " + std::to_string(file.lineNumber()) + ": " + strWhat;
    return result;
  };
  if (!file.nextLine(line)) {
    result.bUnreadable = true;
    // A read fault on the first line is named rather than the file being called empty.
    if (!file.cutReason().empty()) return fault(file.cutReason());
    return fault("the file is empty");
  }
  if (!statistics.readFirstLine(line, &strError)) {
    result.bUnreadable = true;
    return fault(strError);
  }
  while (file.nextLine(line)) {
    if (statistics.readLine(line, &strError)) continue;
    // A last line without its line end, cut where the writer stopped: the cycles before it.
    if (file.lastLineUnended() || !file.cutReason().empty()) {
      result.bCutInRecord = true;
      break;
    }
    // Any other failing line is damage: the facts up to it are kept, lines[] stay empty, and the
    // error makes ok() false.
    facts();
    result.strDamage = "line " + std::to_string(file.lineNumber()) + ": " + strError;
    return fault(strError);
  }
  facts();
  if (!statistics.isMatchOver()) {
    result.strNote =
        strPath + ": the log ends at line " + std::to_string(file.lineNumber()) +
        (result.bCutInRecord ? ", inside a record," : "") + " before the end of the match" +
        (file.cutReason().empty() ? "" : " (" + file.cutReason() + ")") + ": statistics of the " +
        std::to_string(result.iCycles) + " cycles present (up to cycle " +
        std::to_string(statistics.getLastCycle()) + ")";
  }
  result.lines[0] = statistics.linhaResumo('l');
  result.lines[1] = statistics.linhaResumo('r');
  return result;
}
