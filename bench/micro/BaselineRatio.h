#pragma once
// Ratios against a baseline measured in the same process: each side is timed on its own with a
// steady clock, over enough calls to fill a minimum time, and the report gives the quotient as a
// counter, so a reader sees "how many times the baseline" whatever the machine's speed.
#include <benchmark/benchmark.h>

#include <chrono>

// Seconds per call of f, timed over at least dMinSeconds (and at least one call). The clock is
// read once per batch of calls, batches doubling, so that reading it does not weigh on calls
// that take only nanoseconds.
template <class F>
double secondsPerCall(F&& f, double dMinSeconds) {
  using Clock = std::chrono::steady_clock;
  long iCalls = 0;
  const Clock::time_point start = Clock::now();
  double dElapsed = 0;
  for (long iBatch = 1; iCalls == 0 || dElapsed < dMinSeconds; iBatch *= 2) {
    for (long i = 0; i < iBatch; ++i) f();
    iCalls += iBatch;
    dElapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  return dElapsed / static_cast<double>(iCalls);
}

// Runs once: times `measured` and `baseline` and reports measured/baseline as the counter
// `name`, beside the two times per call in microseconds.
template <class Measured, class Baseline>
void reportRatio(benchmark::State& state, const char* name, Measured&& measured,
                 Baseline&& baseline, double dMinSeconds) {
  for (auto _ : state) {
    const double dMeasured = secondsPerCall(measured, dMinSeconds);
    const double dBaseline = secondsPerCall(baseline, dMinSeconds);
    state.counters["measured_us"] = dMeasured * 1e6;
    state.counters["baseline_us"] = dBaseline * 1e6;
    state.counters[name] = dMeasured / dBaseline;
  }
}
