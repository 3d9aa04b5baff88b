#pragma once

#include <string>
#include <string_view>

#include "geometry/VecPosition.h"

// The soccer server's game log read back, one line at a time: text in, records out, nothing
// else touched. The format is text:
//   ULG6                                   (or ULG5; the first line)
//   (server_param (KEY VALUE)...)          (player_param ...), (player_type ...)
//   (playmode T MODE)                      when the play mode changes
//   (team T LEFT RIGHT SCORE_L SCORE_R)    when a name or a score changes
//   (show T ((b) X Y VX VY) ((l 1) TYPE STATE X Y VX VY BODY NECK ...) ...)
//   (msg T BOARD "TEXT")
// Versions 5 and 6 differ only in what follows a player's numbers (the focus point, written
// as a parenthesised list), which the reader steps over: both are read. Other versions are
// refused.

// The cycles a line may carry: from 0 to a bound beyond any match the server plays (6000 cycles
// by default; a synchronous session at 10 000 cycles a second takes more than a day to reach
// it) and far below the end of an int, so that the next cycle and the gap between two cycles are
// always numbers. A line with a cycle outside is refused.
constexpr int kMaxGameLogCycle = 1000000000;

// The goals a team line may give each side: from 0 to far beyond any match, so that the
// difference of two scores is always a number. A line with a score outside is refused.
constexpr int kMaxGameLogScore = 1000000;

// One player of a show. STATE 0 is a player the server does not have on the field.
struct GameLogPlayer {
  char side = 'l';  // 'l' or 'r'
  int iUnum = 0;    // 1 to 11
  int iState = 0;
  VecPosition pos;
  VecPosition vel;
  double dBody = 0;
  double dNeck = 0;
};

// One show: the ball and the players as the server had them after the cycle's step.
struct GameLogShow {
  static constexpr int kMaxPlayers = 22;
  int iCycle = 0;
  VecPosition ballPos;
  VecPosition ballVel;
  GameLogPlayer players[kMaxPlayers];
  int iPlayers = 0;
};

// The server parameters a reader of the log needs (the log's values; these defaults where a
// key is absent).
struct GameLogParams {
  double dPlayerSize = 0.3;
  double dBallSize = 0.085;
  bool bFullStateLeft = false;
  bool bFullStateRight = false;
  double dHalfTime = 300;       // half_time: seconds of a half
  double dSimulatorStep = 100;  // simulator_step: milliseconds of a cycle
  double dNormalHalves = 2;     // nr_normal_halfs

  // The cycle at which the match's normal time ends (half_time * 1000 / simulator_step cycles
  // a half, times the halves: 6000 by default), or 0 when the parameters give none (a half
  // time or step of zero or less, as in a server run without halves) or a cycle no log holds.
  int matchEndCycle() const;
};

enum class GameLogLineKind {
  Blank,
  ServerParam,
  PlayerParam,
  PlayerType,
  PlayMode,
  Team,
  Show,
  Message,
  ArrayOpen,   // the JSON form's "[" after the version line
  ArrayClose,  // the JSON form's "]" after the last record
  Other        // a record of a kind this reader has no use for, skipped
};

// One line read. Only the fields of its kind are set.
struct GameLogLine {
  GameLogLineKind kind = GameLogLineKind::Blank;
  int iCycle = 0;            // playmode, team, show, msg
  std::string strPlayMode;   // playmode: the server's word
  std::string strTeamLeft;   // team
  std::string strTeamRight;  // team
  int iScoreLeft = 0;        // team
  int iScoreRight = 0;       // team
  GameLogShow show;          // show
  GameLogParams params;      // server_param
};

// The version of the first line: 5 or 6, or 0 with `strError` saying what was found.
int readGameLogVersion(std::string_view strFirstLine, std::string* strError);

// Reads one line after the first (without its line end). Returns false with `strError` saying
// what was expected where; `line` is then unspecified. Records with unknown heads are kind
// Other; a line that is not a parenthesised record is an error. `line` is reused from call to
// call, so that a long log allocates nothing per show.
bool readGameLogLine(std::string_view strText, GameLogLine& line, std::string* strError);
