#pragma once

#include <ostream>

// The match_stats program: match_stats [-s l|r] [-o FILE] LOG...
// For each game log (plain or gzip), in order, and each chosen side (both by default, left
// first), the sixteen-field line the online coach of that side would have written. Lines go to
// FILE (replaced) or to `out`; a log cut before the end of its match gives the statistics of its
// cycles and a note on `err`. Returns 0 when every log was read, 1 when one could not be (named
// on `err` with its line; the others are still read), 2 on wrong usage.
//
// match_stats --check [-s l|r] [--line STATS_FILE | --line-text LINE] [--tolerance N] LOG
// judges the match of one log (MatchValidity.h): prints one line, "valid" or
// "invalid: REASON; REASON", and returns 0 when valid, 3 when invalid, 1 when the log cannot be
// read at all (not there, empty, not a game log; named on `err`). --line compares the coach's
// line, the last non-empty line of STATS_FILE (absent or empty: invalid, the line missing), or
// the LINE given; -s names the coach's side (by default the side whose opponent the line
// names); --tolerance sets the cycles each count may differ by (5; 0 asks for equal lines, as
// the bundled simulator gives).
int runMatchStats(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
