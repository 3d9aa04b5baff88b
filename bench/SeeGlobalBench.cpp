// A global view received, dispatched and applied to the world model, the work the reception
// thread does every cycle, against copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "link/Connection.h"
#include "link/SenseHandler.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "worldmodel/WorldModel.h"

namespace {

// A global view of the recorded online-coach transcript: two goals, the ball and 22 players.
const std::string& seeGlobalMessage() {
  static const std::string strLine = [] {
    std::ifstream in(std::string(BENCH_FIXTURE_DIR) + "/online-coach.txt");
    for (std::string strLine; std::getline(in, strLine);) {
      if (strLine.rfind("(see_global ", 0) == 0) return strLine;
    }
    return std::string();
  }();
  return strLine;
}

// The whole road of one view through analyzeMessage: scanning, every object into the world
// model's reception state, and the hand-over of the new picture with its signal.
void BM_SeeGlobalParseApply(benchmark::State& state) {
  const std::string& strMsg = seeGlobalMessage();
  if (strMsg.empty()) {
    state.SkipWithError("no see_global line in the fixture");
    return;
  }
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm(&ss, &ps, nullptr);
  wm.setTeamName("Vorlaxa");
  Connection connection;
  SenseHandler sense(&connection, &wm, &ss, &ps);
  std::vector<char> buf(strMsg.begin(), strMsg.end());
  buf.push_back('\0');

  for (auto _ : state) {
    benchmark::DoNotOptimize(sense.analyzeMessage(buf.data()));
  }
  wm.refreshView();
  if (wm.getGlobalPosition(OBJECT_OPPONENT_11) != VecPosition(33, -37))
    state.SkipWithError("the view was not applied");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strMsg.size()));
}
BENCHMARK(BM_SeeGlobalParseApply);

// The baseline: copying the same bytes, as a receive into the buffer does.
void BM_CopyMessage(benchmark::State& state) {
  const std::string& strMsg = seeGlobalMessage();
  std::vector<char> buf(strMsg.size() + 1);
  for (auto _ : state) {
    std::memcpy(buf.data(), strMsg.c_str(), strMsg.size() + 1);
    benchmark::DoNotOptimize(buf.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strMsg.size()));
}
BENCHMARK(BM_CopyMessage);

}  // namespace
