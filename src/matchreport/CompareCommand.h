#pragma once

#include <ostream>
#include <string>
#include <vector>

// match_report --compare A.tsv B.tsv [OUT.svg] [--elo0 X] [--elo1 Y] [--alpha A] [--beta B]
// [--plan-elo D], `args` being what follows "--compare". Reads both seasons with their
// sidecars, compares them (SeasonComparison.h), writes the picture atomically when OUT.svg is
// named, then the table to `out` (its last line the verdict) and each "WARNING:" line to `err`
// as well. On any fault nothing is written: the fault goes to `err` naming its file and line.
// Returns 0 compared (whatever the verdict), 1 a file could not be read, was malformed, could
// not be compared or written, 2 wrong usage.
int runCompareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage lines of both forms of match_report, and the options of the comparison.
extern const char* const kMatchReportUsage;
extern const char* const kMatchReportHelp;
