// What the coach's main thread does in one pass, against the one thing every pass does anyway:
// taking the new picture of the world (the hand-over copy, WorldModel::refreshView).
//   - one laboratory step of a direct-pass sample in its observation phase (the pass on its way);
//   - one cycle of the match statistics (AnalisadorEstatistico::analisarCiclo).
// And the online coach's cycle 0: from the global view of cycle 0 to the tenth substitution
// sent, against the line-up search alone.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "BaselineRatio.h"
#include "RecordingPeer.h"
#include "coach/BasicCoach.h"
#include "lab/CampoExperimento.h"
#include "lab/LabDiagnostics.h"
#include "lab/TestDetails.h"
#include "lab/directpass/PasseDiretoSample.h"
#include "lineup/AGTecnico.h"
#include "lineup/WorldPlayerTypes.h"
#include "link/ActHandler.h"
#include "link/Connection.h"
#include "link/SenseHandler.h"
#include "runtime/PlayerSettings.h"
#include "runtime/RandomSequence.h"
#include "runtime/ServerSettings.h"
#include "stats/AnalisadorEstatistico.h"
#include "support/ReceiverWiring.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace {

const VecPosition kInicio(10, 0);
const VecPosition kFim(28, 0);

// A trainer's world model fed through the update operations, as the reception thread feeds it.
struct TrainerWorld {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm{&ss, &ps, nullptr};

  TrainerWorld() {
    wm.setTeamName("Vorlaxa");
    wm.setOpponentTeamName("Other");
    wm.refreshView();
  }

  // The pass scene at `cycle`: kicker and receiver on their spots, one opponent off the line,
  // bystanders far away, the ball at `ball` moving with `vel`; taken by the reader.
  void scene(int cycle, VecPosition ball, VecPosition vel) {
    const Time time(cycle, 0);
    {
      WorldModel::UpdateBatch batch(wm);
      worldupdate::processSeeGlobalInfo(wm, OBJECT_BALL, time, ball, vel, 0, 0);
      for (int shirt = 1; shirt <= 11; ++shirt) {
        VecPosition own(-30, -30 + 5.0 * shirt), other(-20, -30 + 5.0 * shirt);
        if (shirt == 1) own = VecPosition(-50, 0), other = VecPosition(50, 0);
        if (shirt == 2) own = kInicio;
        if (shirt == 3) own = kFim;
        if (shirt == 5) other = VecPosition(23.5, 8);
        worldupdate::processSeeGlobalInfo(wm, WorldModel::getTeammateFromNumber(shirt), time, own,
                                          VecPosition(0, 0), 0, 0);
        worldupdate::processSeeGlobalInfo(wm, WorldModel::getOpponentFromNumber(shirt), time, other,
                                          VecPosition(0, 0), 0, 0);
      }
      worldupdate::setTimeLastSeeGlobalMessage(wm, time);
    }
    wm.refreshView();
  }
};

// The ball kicked from (10.5, 0) along the pass at 2.7, after `cycles` cycles of motion.
void kickedBall(int cycles, VecPosition& pos, VecPosition& vel) {
  pos = VecPosition(10.5, 0);
  vel = VecPosition(2.7, 0);
  for (int i = 0; i < cycles; ++i) {
    pos += vel;
    vel *= 0.94;
  }
}

// A sample placed in nine cycles from cycle 200, watched from cycle 300 with the ball at the
// kicker, then kicked: after the view of cycle 302 the judge follows a pass on its way.
PasseDiretoSample samplePassOnItsWay(TrainerWorld& world, TestDetails& td) {
  PasseDiretoSample sample(kInicio, kFim);
  sample.setDadosAdversarios({DadosJogadorPasseDireto(lpMEDIO, lpMEDIO, lapDIREITA)});
  td = TestDetails(199);
  td.ScheduleChangeStateOnCycleChange(labPREPARANDO);
  for (int k = 0; k <= 8; ++k) {
    world.scene(200 + k, VecPosition(10.5, 0), VecPosition(0, 0));
    td.setCurrentCycle(200 + k);
    CampoExperimento campo(&world.wm);
    sample.Prepara(td, campo, world.wm);
  }
  for (int k = 0; k <= 2; ++k) {
    VecPosition pos, vel;
    kickedBall(k, pos, vel);
    world.scene(300 + k, pos, vel);
    td.setCurrentCycle(300 + k);
    CampoExperimento campo(&world.wm);
    sample.Avalia(td, campo, world.wm);
  }
  return sample;
}

// The observation step of a series run with -q 1: a copy of the sample (each step must find
// the judge where the pass left it), its Avalia and the queue it fills (empty while the pass
// goes on).
void BM_DirectPassObservationStep(benchmark::State& state) {
  setLabDiagnosticsQuiet(true);
  TrainerWorld world;
  TestDetails td;
  const PasseDiretoSample prepared = samplePassOnItsWay(world, td);
  VecPosition pos, vel;
  kickedBall(3, pos, vel);
  world.scene(303, pos, vel);
  td.setCurrentCycle(303);
  auto step = [&] {
    PasseDiretoSample sample = prepared;
    CampoExperimento campo(&world.wm);
    benchmark::DoNotOptimize(sample.Avalia(td, campo, world.wm));
  };
  {
    PasseDiretoSample sample = prepared;
    CampoExperimento campo(&world.wm);
    const bool bRunning = sample.Avalia(td, campo, world.wm) == pgRUNNING;
    EvaluateDirectPass judge = sample.getStateMachine();
    if (!bRunning || judge.getState() != stateONGOING) {
      state.SkipWithError("the pass is not on its way");
      return;
    }
  }
  reportRatio(
      state, "times_handover", step, [&] { world.wm.refreshView(); }, 0.2);
  setLabDiagnosticsQuiet(false);
}
BENCHMARK(BM_DirectPassObservationStep)->Iterations(1);

// One cycle of the statistics. Each cycle is counted once, so the passes alternate between two
// pictures of consecutive cycles.
void BM_StatisticsCycle(benchmark::State& state) {
  TrainerWorld even, odd;
  worldupdate::setPlayMode(even.wm, PM_PLAY_ON);
  worldupdate::setPlayMode(odd.wm, PM_PLAY_ON);
  even.scene(100, VecPosition(10.4, 0.1), VecPosition(1, 0));
  odd.scene(101, VecPosition(11.4, 0.1), VecPosition(0.94, 0));
  AnalisadorEstatistico stats;
  bool bOdd = false;
  reportRatio(
      state, "times_handover",
      [&] {
        const WorldModel& wm = bOdd ? odd.wm : even.wm;
        stats.analisarCiclo(wm.getView(),
                            AnalisadorEstatistico::settingsOf(wm.getView(), wm.getQueryContext()),
                            wm.getServerSettings());
        bOdd = !bOdd;
      },
      [&] { even.wm.refreshView(); }, 0.2);
  if (stats.getCiclosTotais() < 2) state.SkipWithError("no cycle was counted");
}
BENCHMARK(BM_StatisticsCycle)->Iterations(1);

// ---------------------------------------------------------------- the online coach's cycle 0

// The recorded messages of an online coach, from its init answer to its first global view; the
// view is made the one of cycle 0, at which the coach chooses its line-up.
std::vector<std::string> messagesToCycleZero() {
  std::vector<std::string> lines;
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/online-coach.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("(see_global ", 0) == 0) {
      const std::size_t iAfterCycle = line.find(' ', 12);
      lines.push_back("(see_global 0" + line.substr(iAfterCycle));
      break;
    }
    lines.push_back(line);
  }
  return lines;
}

// An online coach of "Vorlaxa" with its receiver, sending to a recording peer.
struct OnlineCoach : support::ReceiverWiring<WorldModel> {
  RecordingPeer peer;
  ActHandler act{&connection, &ss};
  std::vector<std::string> messages = messagesToCycleZero();
  std::unique_ptr<BasicCoach> coach;

  OnlineCoach() {
    ss.setSimulatorStep(0);  // the init message's pauses, outside the measure
    connection.connect("127.0.0.1", peer.port());
    coach = std::make_unique<BasicCoach>(&act, &wm, &ss, 12.0, false, LabInformation());
    for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
      std::vector<char> buf(messages[i].begin(), messages[i].end());
      buf.push_back('\0');
      sense.analyzeMessage(buf.data());
    }
    wm.refreshView();
    peer.take();
  }

  // The pass of cycle 0: the view received and handed over, the coach's test for its line-up,
  // the search and the ten substitutions (with their report lines) sent.
  void cycleZero(AGTecnico& ag) {
    std::vector<char> view(messages.back().begin(), messages.back().end());
    view.push_back('\0');
    sense.analyzeMessage(view.data());
    wm.refreshView();
    if (wm.getTimeLastSeeGlobalMessage().getTime() != 0 || !wm.isConfidenceGood(OBJECT_TEAMMATE_11))
      return;
    programRandom().seed(1);
    ag.setWorld(&wm);
    int* types = ag.gerandoEscalacao();
    for (int iPlayer = 2; iPlayer <= 11; ++iPlayer)
      coach->substitutePlayer(iPlayer, types[iPlayer - 2]);
    ag.funcaoLibera();
  }
};

// The substitution reports go to a discarding file rather than the terminal.
struct QuietErrorStream {
  std::ofstream sink{"/dev/null"};
  std::streambuf* saved = std::cerr.rdbuf(sink.rdbuf());
  ~QuietErrorStream() { std::cerr.rdbuf(saved); }
};

void BM_OnlineCoachCycleZero(benchmark::State& state) {
  QuietErrorStream quiet;
  OnlineCoach online;
  AGTecnico ag;
  for (auto _ : state) {
    online.cycleZero(ag);
    state.PauseTiming();
    const std::vector<std::string> sent = online.peer.take();
    state.ResumeTiming();
    if (sent.size() != 10 || sent.back().rfind("(change_player_type 11 ", 0) != 0) {
      state.SkipWithError("the coach did not send ten substitutions");
      break;
    }
  }
}
BENCHMARK(BM_OnlineCoachCycleZero)->Unit(benchmark::kMillisecond);

// The same against the line-up search alone over the same world, both timed in this run.
void BM_OnlineCoachCycleZeroRatioToSearch(benchmark::State& state) {
  QuietErrorStream quiet;
  OnlineCoach online;
  AGTecnico ag, alone;
  alone.setWorld(&online.wm);
  reportRatio(
      state, "times_search",
      [&] {
        online.cycleZero(ag);
        online.peer.take();
      },
      [&] {
        programRandom().seed(1);
        benchmark::DoNotOptimize(alone.gerandoEscalacao());
        alone.funcaoLibera();
      },
      0.5);
}
BENCHMARK(BM_OnlineCoachCycleZeroRatioToSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
