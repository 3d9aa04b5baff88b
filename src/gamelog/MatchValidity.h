#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gamelog/GameLogStatistics.h"

// Whether a recorded match counts: judged from what its game log held (GameLogFileStatistics)
// and, when there is one, the statistics line its online coach wrote. Pure: facts in, verdict
// out; the files are read by the caller (match_stats --check).
//
// A match is invalid, for each of these reasons:
// - the log is damaged: a line inside it is malformed;
// - the log is cut short: it ends before the show that carries time_over (a server killed, a
//   disk full), or inside a record;
// - the clock stops before the match's end: the last show's cycle is below the end of normal
//   time the log's server parameters give (half_time * 1000 / simulator_step cycles a half,
//   times nr_normal_halfs: 6000 by default), as when a match is ended early;
// - a side had fewer than eleven players on the field for more than `iMaxShortCycles` cycles
//   of play (a player that crashed, disconnected or never connected; see GameLogStatistics for
//   how "on the field" is read from the shows; a player sent off counts as off the field too,
//   and the reason names the shirts, so that a user can tell);
// - the coach's line is missing (asked for, but its file is absent or empty) or differs from
//   the log's line of the same side beyond what the play-mode race explains: the opponent, the
//   full-state mark, the cycles and the three goal fields must be equal; each count behind a
//   share (the play-on cycles, the six zone counts, the three possession counts) may differ by
//   `iCountTolerance` cycles. On a real server a set-piece kick, a goalie's catch or a back pass
//   can change the play mode while the cycle waits for (done), and the referee's message can
//   reach the coach before it takes its picture of that cycle; up to 5 cycles per count have
//   been seen in a 6000-cycle match. On the bundled simulator (synchronous) the two lines are
//   equal: a tolerance of 0 asks for that.

struct ValidityRules {
  int iMaxShortCycles = 50;  // cycles of play a side may lack a player (5 s of a match)
  int iCountTolerance = 5;   // cycles each count of the coach's line may be off by
};

// The coach's line as the caller found it: the line, or why there is none.
struct CoachLine {
  std::optional<std::string> strLine;  // without its line end
  std::string strMissing;              // "cannot open FILE", "FILE is empty"
};

// The verdict on one match. (The season report's MatchValidity is the same verdict read back
// from a season's sidecar; this is the one that writes it.)
struct MatchVerdict {
  std::vector<std::string> reasons;  // in the order of the list above; empty when valid
  bool valid() const { return reasons.empty(); }
};

// Judges the match. `side` is the coach's side, 'l' or 'r', or 0 to take it from the coach's
// line (the side whose opponent the line names; the left when neither or both do). `coach` is
// null when no coach's line was asked for. `log` must be readable (not bUnreadable).
MatchVerdict judgeMatch(const GameLogFileStatistics& log, const CoachLine* coach, char side,
                        const ValidityRules& rules = ValidityRules());

// The differences between the coach's line and the log's line of the same side beyond the
// tolerance, each as a phrase ("play-on cycles 5664 against 5671"); empty when they agree.
// Either line may end with its line end.
std::vector<std::string> compareStatisticsLines(const std::string& strCoach,
                                                const std::string& strLog, int iTolerance);

// The verdict as match_stats --check prints it: "valid" or "invalid: REASON; REASON", one line
// (tabs and line ends inside a reason become blanks).
std::string validityVerdict(const MatchVerdict& validity);

// The verdict as one line of a season's validity sidecar (A.tsv.validity, line k for match k):
// "valid" or "invalid", a tab and the reasons joined by "; ", without a line end. Tabs and line
// ends inside a reason become blanks, so that the line stays one line of two fields.
std::string validitySidecarLine(const MatchVerdict& validity);
