#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gamelog/GameLogReader.h"
#include "stats/AnalisadorEstatistico.h"
#include "worldmodel/WorldState.h"

// The coach's match statistics of a recorded match, for each side: the game log's lines go in
// one at a time, and every show becomes a global view stored into a plain world state per side
// by the coach's own global-view write (coachview::storeSeeGlobalObject), which the coach's own
// statistician then counts, as the live coach does at each pass of its loop. The kick radius and
// the full-state flags come from the log's server parameters.
//
// What the log does not hold, the live coach's picture is rebuilt as the server gave it:
// - A cycle without a show (the half time: the server switches to before_kick_off inside the
//   step, so no show of that cycle is written) is counted as before_kick_off with the ball
//   still at the centre spot and the players where the last show had them: the live coach's
//   picture of that cycle, whose players the server moves only afterwards.
// - A show with the play mode time_over ends the match uncounted: the live coach shuts down on
//   that pass.
// Shows of a cycle whose clock stood (a goal, a stopped match) are stored but counted once.
class GameLogStatistics {
 public:
  GameLogStatistics();
  ~GameLogStatistics();

  // The first line of the log; false with `strError` when the version is not read.
  bool readFirstLine(std::string_view strLine, std::string* strError);
  // One line after the first; false with `strError` ("expected ...") when malformed. Lines
  // after the end of the match are read but change nothing.
  bool readLine(std::string_view strLine, std::string* strError);

  // Whether the match reached time_over.
  bool isMatchOver() const { return mMatchOver; }
  // Cycles counted so far (the third column of either line).
  int getCyclesCounted() const;
  // The last cycle seen in a show, 0 before the first.
  int getLastCycle() const { return mLastCycle; }
  // The sixteen-field line of side 'l' or 'r', with its line end.
  std::string linhaResumo(char side) const;

 private:
  struct Side;
  void applyShow(const GameLogShow& show);
  void countMissingCycles(int iFirst, int iLast);
  void applyTeams(const GameLogLine& line);

  GameLogLine mLine;  // reused from line to line
  GameLogParams mParams;
  StatsSettings mSettings;
  std::unique_ptr<Side> mSides[2];
  PlayModeT mPlayMode = PM_BEFORE_KICK_OFF;
  int mLastCycle = 0;
  int mStopped = 0;
  bool mMatchOver = false;
};

// A whole game log file (plain or gzip) read into statistics.
struct GameLogFileStatistics {
  std::string strError;  // "FILE: line N: ..." or "cannot open ..."; empty when read
  std::string strNote;   // set when the log was cut before the end of the match
  std::string lines[2];  // left's and right's lines
  int iCycles = 0;

  bool ok() const { return strError.empty(); }
};
GameLogFileStatistics readGameLogFileStatistics(const std::string& strPath);
