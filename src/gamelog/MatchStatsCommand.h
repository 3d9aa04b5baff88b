#pragma once

#include <ostream>

// The match_stats program: match_stats [-s l|r] [-o FILE] LOG...
// For each game log (plain or gzip), in order, and each chosen side (both by default, left
// first), the sixteen-field line the online coach of that side would have written. Lines go to
// FILE (replaced) or to `out`; a log cut before the end of its match gives the statistics of its
// cycles and a note on `err`. Returns 0 when every log was read, 1 when one could not be (named
// on `err` with its line; the others are still read), 2 on wrong usage.
int runMatchStats(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
