#pragma once

#include <ostream>

// The lab_report program: lab_report RESULTS_FILE OUTPUT.svg reads a laboratory results file
// and writes the series' picture. Returns the exit status: 0 written, 1 a file could not be
// read, was malformed or could not be written (named on err), 2 wrong usage.
int runLabReport(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
