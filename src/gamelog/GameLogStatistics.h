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
//
// Both forms of a version-6 log are read, told apart by the line after the version line: "["
// begins the JSON form (GameLogJsonReader.h), anything else is the text form.
//
// Beside the statistics it keeps what the validity of the match is judged by: how many cycles
// of the match each side had fewer than eleven players on the field. A player is on the field
// when a show lists it with a state other than 0: the version-19 server leaves out of its shows
// a player that has left the match (bye) or never came, and state 0 is the server's mark of a
// player it lists but does not have on the pitch. The cycles are those of play, from cycle 1 to
// the show before time_over, each counted once.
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
  // The last cycle the match's clock reached: of a show or a play mode, time_over's included.
  int getClock() const { return mClock; }
  // The sixteen-field line of side 'l' or 'r', with its line end.
  std::string linhaResumo(char side) const;
  // The cycle at which the match's normal time ends, from the log's server parameters (6000 by
  // default); 0 when they give none.
  int getMatchEndCycle() const { return mParams.matchEndCycle(); }
  // Cycles of play in which side 'l' or 'r' had fewer than eleven players on the field, the
  // first such cycle (0 when none) and the shirts it lacked then ("4 7").
  int getShortCycles(char side) const { return mShort[side == 'r' ? 1 : 0].iCycles; }
  int getFirstShortCycle(char side) const { return mShort[side == 'r' ? 1 : 0].iFirst; }
  const std::string& getFirstShortShirts(char side) const {
    return mShort[side == 'r' ? 1 : 0].strShirts;
  }
  // The team name of side 'l' or 'r' as the log last gave it.
  std::string getTeamName(char side) const;

 private:
  struct Side;
  void applyShow(const GameLogShow& show);
  void countMissingCycles(int iFirst, int iLast);
  void applyTeams(const GameLogLine& line);

  // Where the line after the version line puts the log: not yet known, the text form, or the
  // JSON form before, inside and after its array.
  enum class Form { Unknown, Text, JsonBeforeArray, JsonInArray, JsonAfterArray };
  bool readJsonLine(std::string_view strLine, std::string* strError);
  void countPlayersOnField(const GameLogShow& show);

  struct ShortSide {
    int iCycles = 0;
    int iFirst = 0;
    std::string strShirts;
  };

  Form mForm = Form::Unknown;
  ShortSide mShort[2];
  int mLastCountedForShort = 0;
  GameLogLine mLine;  // reused from line to line
  GameLogParams mParams;
  StatsSettings mSettings;
  std::unique_ptr<Side> mSides[2];
  PlayModeT mPlayMode = PM_BEFORE_KICK_OFF;
  int mLastCycle = 0;
  int mClock = 0;
  int mStopped = 0;
  bool mMatchOver = false;
};

// A whole game log file (plain or gzip) read into statistics.
struct GameLogFileStatistics {
  std::string strError;  // "FILE: line N: ..." or "cannot open ..."; empty when read
  std::string strNote;   // set when the log was cut before the end of the match
  std::string lines[2];  // left's and right's lines
  int iCycles = 0;

  // What the match's validity is judged by (MatchValidity.h).
  bool bUnreadable = false;   // the file could not be opened or is no game log at all
  bool bMatchOver = false;    // the log reached time_over
  bool bCutInRecord = false;  // its last line ends inside a record
  std::string strDamage;      // "line N: ..." when a line inside the log is malformed
  std::string strCutReason;   // the compressed stream's or the read's fault, if any
  int iLastLine = 0;          // the number of the last line read
  int iLastCycle = 0;         // the last cycle of a show
  int iMatchEnd = 6000;       // the match's end from the server parameters (0: none given)
  int iShortCycles[2] = {0, 0};
  int iFirstShortCycle[2] = {0, 0};
  std::string strFirstShortShirts[2];
  std::string strTeams[2];

  bool ok() const { return strError.empty(); }
};
GameLogFileStatistics readGameLogFileStatistics(const std::string& strPath);
