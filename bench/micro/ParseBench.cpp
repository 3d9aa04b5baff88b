// Scanning a global view, the message the coach reads every cycle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "runtime/Parse.h"
#include "support/TranscriptLines.h"

namespace {

// The first global view of the recorded online-coach transcript: two goals, the ball and 22
// players.
const std::string& seeGlobalLine() {
  static const std::string strLine = firstTranscriptLine("online-coach.txt", "(see_global ");
  return strLine;
}

// Walks every object of the view and every number of each object; reads the numbers with
// readNumber, which moves the position past the number.
template <typename ReadNumber>
double walkGlobalView(char* p, ReadNumber readNumber) {
  double dSum = Parse::parseFirstInt(&p);
  while (Parse::gotoFirstOccurenceOf('(', &p) >= 0) {
    ++p;
    Parse::gotoFirstOccurenceOf(')', &p);
    ++p;
    while (Parse::gotoFirstNonSpace(&p) != ')' && *p != '\0') dSum += readNumber(&p);
    if (*p == ')') ++p;
  }
  return dSum;
}

void runWalk(benchmark::State& state, double (*readNumber)(char**)) {
  std::string strLine = seeGlobalLine();
  if (strLine.empty()) {
    state.SkipWithError("no see_global line in the fixture");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(walkGlobalView(strLine.data(), readNumber));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strLine.size()));
}

double parseNumber(char** p) {
  return Parse::parseFirstDouble(p);
}

double strtodNumber(char** p) {
  return std::strtod(*p, p);
}

void BM_ParseSeeGlobal(benchmark::State& state) {
  runWalk(state, parseNumber);
}
BENCHMARK(BM_ParseSeeGlobal);

// Baseline: the same walk with the C library reading the numbers.
void BM_StrtodSeeGlobal(benchmark::State& state) {
  runWalk(state, strtodNumber);
}
BENCHMARK(BM_StrtodSeeGlobal);

}  // namespace
