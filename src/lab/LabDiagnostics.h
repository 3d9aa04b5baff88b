#pragma once

#include <iosfwd>

// The laboratory's running commentary: the pass judge's and the direct-pass sample's lines
// of every cycle (">>>>>>>>>Rodando: ", "Estado final alcançado.", ...). They go to the
// standard output unless the process-wide quiet switch is on; then they are dropped without
// any formatting work (the stream returned is in a failed state, so every insertion into it
// returns at once).
//
// The switch is set once at start-up (the command line's quiet option) and read by the
// coach's thread; it is atomic so that a late change is still safe.
void setLabDiagnosticsQuiet(bool bQuiet);
bool isLabDiagnosticsQuiet();

// The stream the diagnostics write to: std::cout, or a stream that discards when quiet.
std::ostream& labDiagnostics();
