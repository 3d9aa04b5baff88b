// The switch between the standard output and a discarding stream for the laboratory's
// per-cycle diagnostics.

#include "lab/LabDiagnostics.h"

#include <atomic>
#include <iostream>

namespace {

std::atomic<bool> gQuiet{false};

// A stream without a buffer is born with badbit set: every insertion fails its sentry and
// returns before formatting anything. Nothing ever clears its state.
std::ostream& discardStream() {
  static std::ostream stream(nullptr);
  return stream;
}

}  // namespace

void setLabDiagnosticsQuiet(bool bQuiet) {
  gQuiet.store(bQuiet, std::memory_order_relaxed);
}

bool isLabDiagnosticsQuiet() {
  return gQuiet.load(std::memory_order_relaxed);
}

std::ostream& labDiagnostics() {
  return isLabDiagnosticsQuiet() ? discardStream() : std::cout;
}
