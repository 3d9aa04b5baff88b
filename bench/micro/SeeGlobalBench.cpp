// A global view received, dispatched and applied to the world model, the work the reception
// thread does every cycle, and its reading alone into a plain value, each against copying the
// same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BaselineRatio.h"
#include "link/Connection.h"
#include "link/SenseHandler.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "support/ReceiverWiring.h"
#include "support/TranscriptLines.h"
#include "worldmodel/CoachMessages.h"
#include "worldmodel/WorldModel.h"

namespace {

// A global view of the recorded online-coach transcript: two goals, the ball and 22 players.
const std::string& seeGlobalMessage() {
  static const std::string strLine = firstTranscriptLine("online-coach.txt", "(see_global ");
  return strLine;
}

// A receiver with its own world model, as the reception thread holds them.
using Receiver = support::ReceiverWiring<WorldModel>;

std::vector<char> terminated(const std::string& strMsg) {
  std::vector<char> buf(strMsg.begin(), strMsg.end());
  buf.push_back('\0');
  return buf;
}

// Copying the bytes of the message, as a receive into the buffer does.
void copyMessage(const std::string& strMsg, std::vector<char>& buf) {
  std::memcpy(buf.data(), strMsg.c_str(), strMsg.size() + 1);
  benchmark::DoNotOptimize(buf.data());
  benchmark::ClobberMemory();
}

// The whole road of one view through analyzeMessage: scanning, every object into the world
// model's reception state, and the hand-over of the new picture with its signal.
void BM_SeeGlobalParseApply(benchmark::State& state) {
  const std::string& strMsg = seeGlobalMessage();
  if (strMsg.empty()) {
    state.SkipWithError("no see_global line in the fixture");
    return;
  }
  Receiver receiver;
  std::vector<char> buf = terminated(strMsg);

  for (auto _ : state) {
    benchmark::DoNotOptimize(receiver.sense.analyzeMessage(buf.data()));
  }
  receiver.wm.refreshView();
  if (receiver.wm.getView().getGlobalPosition(OBJECT_OPPONENT_11) != VecPosition(33, -37))
    state.SkipWithError("the view was not applied");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strMsg.size()));
}
BENCHMARK(BM_SeeGlobalParseApply);

// The baseline: copying the same bytes.
void BM_CopyMessage(benchmark::State& state) {
  const std::string& strMsg = seeGlobalMessage();
  std::vector<char> buf(strMsg.size() + 1);
  for (auto _ : state) copyMessage(strMsg, buf);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strMsg.size()));
}
BENCHMARK(BM_CopyMessage);

// Parsing and applying a view as a multiple of copying it, both timed in this run.
void BM_SeeGlobalRatioToCopyMessage(benchmark::State& state) {
  const std::string& strMsg = seeGlobalMessage();
  Receiver receiver;
  std::vector<char> view = terminated(strMsg);
  std::vector<char> copy(strMsg.size() + 1);
  reportRatio(
      state, "times_copy",
      [&] { benchmark::DoNotOptimize(receiver.sense.analyzeMessage(view.data())); },
      [&] { copyMessage(strMsg, copy); }, 0.2);
}
BENCHMARK(BM_SeeGlobalRatioToCopyMessage)->Iterations(1);

// Reading the view alone: the text into a plain value, no world model.
void BM_ReadGlobalView(benchmark::State& state) {
  const std::string& strMsg = seeGlobalMessage();
  GlobalView view;
  for (auto _ : state) {
    benchmark::DoNotOptimize(readGlobalView(strMsg.c_str(), "Vorlaxa", &view).iUnknownNames);
    benchmark::ClobberMemory();
  }
  if (view.iObjects != 25) state.SkipWithError("the view was not read whole");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strMsg.size()));
}
BENCHMARK(BM_ReadGlobalView);

// Reading a view as a multiple of copying it, both timed in this run.
void BM_ReadGlobalViewRatioToCopyMessage(benchmark::State& state) {
  const std::string& strMsg = seeGlobalMessage();
  GlobalView view;
  std::vector<char> copy(strMsg.size() + 1);
  reportRatio(
      state, "times_copy",
      [&] {
        benchmark::DoNotOptimize(readGlobalView(strMsg.c_str(), "Vorlaxa", &view).iUnknownNames);
        benchmark::ClobberMemory();
      },
      [&] { copyMessage(strMsg, copy); }, 0.2);
}
BENCHMARK(BM_ReadGlobalViewRatioToCopyMessage)->Iterations(1);

}  // namespace
