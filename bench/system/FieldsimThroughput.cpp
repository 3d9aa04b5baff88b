// Cycles per second of fieldsim in synchronous mode with one trainer that answers every
// (think) with (done) at once. The baseline is the same exchange (a global view and (think)
// out, (done) back) between two sockets of this process with no simulator in between; the
// ratio shows how much of the loopback exchange rate the simulator keeps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "SimProcess.h"

namespace {

using simtest::SimProcess;
using simtest::UdpPeer;

// A global view of the usual size, as the simulator sends it.
std::string sampleView() {
  std::string s =
      "(see_global 100 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 10.5 -3.2516 1.2345 -0.5432)";
  for (int i = 0; i < 22; ++i)
    s += " ((p \"Vorlaxa\" " + std::to_string(i % 11 + 1) +
         ") -32.2091 6.3255 -0.0984 -0.1232 -128 0)";
  return s + ")";
}

double loopbackCyclesPerSecond(int rounds) {
  UdpPeer server, client;
  const std::string view = sampleView();
  const int clientPort = client.localPort();
  const int serverPort = server.localPort();
  std::string text;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    server.sendTo(clientPort, view);
    server.sendTo(clientPort, "(think)");
    client.receive(text, 1000);
    client.receive(text, 1000);
    client.sendTo(serverPort, "(done)");
    server.receive(text, 1000);
  }
  return rounds / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FieldsimSynchronousCycles(benchmark::State& state) {
  const double baseline = loopbackCyclesPerSecond(20000);
  SimProcess sim({"--synch", "--half-cycles", "1000000", "--kickoff-wait", "0", "--seed", "1"});
  if (sim.banner().empty()) {
    state.SkipWithError("fieldsim did not start");
    return;
  }
  UdpPeer trainer;
  trainer.sendTo(sim.coachPort(), "(init (version 12))");
  std::string text;
  for (int i = 0; i < 21; ++i) trainer.receive(text);
  trainer.reply("(start)");
  trainer.reply("(eye on)");

  std::int64_t cycles = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // One cycle: the view and (think) arrive, (done) goes back at once.
    for (;;) {
      if (!trainer.receive(text, 2000)) {
        state.SkipWithError("fieldsim stopped answering");
        return;
      }
      if (text == "(think)") break;
    }
    trainer.reply("(done)");
    ++cycles;
  }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rate = cycles / secs;
  state.counters["cycles_per_s"] = rate;
  state.counters["loopback_cycles_per_s"] = baseline;
  state.counters["ratio_to_loopback"] = rate / baseline;
}
BENCHMARK(BM_FieldsimSynchronousCycles)->Iterations(30000)->Unit(benchmark::kMicrosecond);

}  // namespace
