// A trainer's whole cycle in a direct-pass series, on one thread: every datagram the simulator
// sent in a recorded cycle (tests/fixtures/series-cycles.txt: a trainer's 121 cycles against
// fieldsim, from its init answer on) through the receiver, the hand-over to the coach's view,
// the laboratory's step, the match statistics and the pass's commands formatted and sent to a
// recording peer in one batch, as the coach's loop does them. The baseline is the same datagrams
// merely copied into a receive buffer.
//
// Counters per cycle: cycle_us (wall time of the measured cycles), user_us and system_us (the
// thread's processor time, getrusage, which the kernel splits by sampling), work_us (the same
// cycles with the connection closed: everything but the send's system call, so its wall time is
// the cycle's user work), copy_us and times_copy (cycle over copy, same process), and
// sent_per_cycle (datagrams the peer received).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RecordingPeer.h"
#include "lab/LabDiagnostics.h"
#include "lab/LabFileOutputPolicy.h"
#include "lab/LaboratorioManager.h"
#include "lab/StaticExperimentReader.h"
#include "lab/directpass/PasseDiretoExperimento.h"
#include "link/ActHandler.h"
#include "link/Connection.h"
#include "link/DatagramSize.h"
#include "link/SenseHandler.h"
#include "runtime/PlayerSettings.h"
#include "runtime/RandomSequence.h"
#include "runtime/ServerSettings.h"
#include "stats/AnalisadorEstatistico.h"
#include "worldmodel/Formations.h"
#include "worldmodel/WorldModel.h"

namespace {

// The recorded datagrams grouped by cycle: a cycle ends with its (think). The first group is
// the start-up (init answer, parameters, types, the first view and its think).
std::vector<std::vector<std::string>> recordedCycles() {
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/series-cycles.txt");
  std::vector<std::vector<std::string>> cycles(1);
  for (std::string line; std::getline(in, line);) {
    cycles.back().push_back(line);
    if (line == "(think)") cycles.emplace_back();
  }
  cycles.pop_back();  // what came after the last (think) completes no cycle
  return cycles;
}

// The trainer of the series: the world model, its receiver, its sender to a recording peer, the
// laboratory with the registered direct-pass series and the statistics.
struct SeriesTrainer {
  RecordingPeer peer;
  ServerSettings ss;
  PlayerSettings ps;
  Formations formations{(std::string(TEST_FIXTURE_DIR) + "/formations.conf").c_str(), FT_INITIAL,
                        0};
  WorldModel wm{&ss, &ps, &formations};
  Connection connection;
  SenseHandler sense{&connection, &wm, &ss};
  ActHandler act{&connection, &ss};
  LaboratorioManager<LabFileOutputPolicy> lab{wm, act};
  AnalisadorEstatistico stats;
  char buffer[kMaxDatagramSize + 1];

  SeriesTrainer() {
    wm.setTeamName("Vorlaxa");
    wm.setOpponentTeamName("Other");
    connection.connect("127.0.0.1", peer.port());
    programRandom().seed(1);  // the draws of a fresh process
    StaticExperimentReader reader;
    experimento_passe_direto(reader, &wm, &act, formations);
    lab.Filename("/dev/null");  // no experiment of 1000 samples ends in the recording
    lab.Load(reader);
  }

  // One datagram as the reception loop takes it: received into the buffer, then handled.
  void receive(const std::string& datagram) {
    std::memcpy(buffer, datagram.c_str(), datagram.size() + 1);
    sense.analyzeMessage(buffer);
  }

  // The coach loop's pass for the cycle that the last (think) completed.
  void pass() {
    benchmark::DoNotOptimize(wm.waitForNewInformation());
    ActHandler::SendBatch batch(act);
    if (lab.hasExperiments()) lab.Run();
    stats.analisarCiclo(wm.getView(),
                        AnalisadorEstatistico::settingsOf(wm.getView(), wm.getQueryContext()),
                        wm.getServerSettings());
    act.sendMessageDirect("(done)");
  }

  // The start-up messages and the first pass, outside the measure (inlined, so that the
  // compiler does not fold it with cycle, whose body is the same).
  void startUp(const std::vector<std::string>& datagrams) {
    for (const std::string& datagram : datagrams) receive(datagram);
    pass();
  }

  // Not inlined, so that a profile can keep the samples below it (those of the measured cycles).
  __attribute__((noinline)) void cycle(const std::vector<std::string>& datagrams) {
    for (const std::string& datagram : datagrams) receive(datagram);
    pass();
  }
};

double seconds(const timeval& tv) {
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

struct ThreadTimes {
  double dUser = 0;
  double dSystem = 0;
};

ThreadTimes threadTimes() {
  rusage usage;
  getrusage(RUSAGE_THREAD, &usage);
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// What replaying the recording cost, summed over rounds.
struct Replays {
  double dSeconds = 0, dUser = 0, dSystem = 0;
  long iCycles = 0;
  std::size_t iSent = 0;
};

// One round: the recording replayed on a fresh trainer (built outside the measure); the start-up
// group is fed untimed, every later cycle timed. Without bSend the trainer's connection is
// closed, so the pass formats its commands and sends nothing: no system call in the cycle.
void replayOnce(const std::vector<std::vector<std::string>>& cycles, bool bSend, Replays& r) {
  using Clock = std::chrono::steady_clock;
  auto trainer = std::make_unique<SeriesTrainer>();
  trainer->startUp(cycles.front());
  trainer->peer.take();
  if (!bSend) trainer->connection.disconnect();
  const ThreadTimes before = threadTimes();
  const Clock::time_point start = Clock::now();
  for (std::size_t c = 1; c < cycles.size(); ++c) trainer->cycle(cycles[c]);
  r.dSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  const ThreadTimes after = threadTimes();
  r.dUser += after.dUser - before.dUser;
  r.dSystem += after.dSystem - before.dSystem;
  r.iCycles += static_cast<long>(cycles.size() - 1);
  r.iSent += trainer->peer.take().size();
}

void BM_SeriesCycle(benchmark::State& state) {
  setLabDiagnosticsQuiet(true);
  const std::vector<std::vector<std::string>> cycles = recordedCycles();
  if (cycles.size() < 2) {
    state.SkipWithError("tests/fixtures/series-cycles.txt holds no cycle");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Replays sending, working;
  for (auto _ : state) {
    const Clock::time_point roundStart = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - roundStart).count() < 1.0) {
      replayOnce(cycles, true, sending);
      replayOnce(cycles, false, working);
    }
  }
  // Copying every datagram of the same cycles, as a receive would, in the same process.
  char buffer[kMaxDatagramSize + 1];
  auto copyAll = [&] {
    for (std::size_t c = 1; c < cycles.size(); ++c)
      for (const std::string& datagram : cycles[c]) {
        std::memcpy(buffer, datagram.c_str(), datagram.size() + 1);
        benchmark::DoNotOptimize(buffer);
      }
  };
  long iCopies = 0;
  const Clock::time_point copyStart = Clock::now();
  double dCopySeconds = 0;
  while (dCopySeconds < 0.2) {
    copyAll();
    ++iCopies;
    dCopySeconds = std::chrono::duration<double>(Clock::now() - copyStart).count();
  }
  const double dCopyPerCycle = dCopySeconds / static_cast<double>(iCopies * (cycles.size() - 1));
  const double dPerCycle = sending.dSeconds / static_cast<double>(sending.iCycles);
  const double dCycles = static_cast<double>(sending.iCycles);
  state.counters["cycle_us"] = dPerCycle * 1e6;
  state.counters["user_us"] = sending.dUser / dCycles * 1e6;
  state.counters["system_us"] = sending.dSystem / dCycles * 1e6;
  state.counters["work_us"] = working.dSeconds / static_cast<double>(working.iCycles) * 1e6;
  state.counters["copy_us"] = dCopyPerCycle * 1e6;
  state.counters["times_copy"] = dPerCycle / dCopyPerCycle;
  state.counters["sent_per_cycle"] = static_cast<double>(sending.iSent) / dCycles;
  setLabDiagnosticsQuiet(false);
}
BENCHMARK(BM_SeriesCycle)->Iterations(1);

}  // namespace
