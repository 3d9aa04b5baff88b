// Speed of the line-up optimiser: one call of the fuzzy inference engine, the whole
// search done literally (the engine for every gene, a fresh roulette scale for every
// draw) and the fast search (each type rated once, each scale built once per generation).
// Both searches run on the eighteen player types of a real server's transcript, from the
// state of the unseeded generator; compare their times for the speed-up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "BaselineRatio.h"
#include "lineup/AGTecnico.h"
#include "lineup/classHeterogeneo.h"
#include "runtime/RandomSequence.h"

namespace {

// Player types from the "(player_type (id N)(key value)...)" lines of a transcript.
PlayerTypeTable serverPlayerTypes() {
  PlayerTypeTable table;
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/online-coach.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("(player_type ", 0) != 0) continue;
    std::map<std::string, double> v;
    for (std::size_t open = line.find('(', 1); open != std::string::npos;
         open = line.find('(', open + 1)) {
      std::istringstream pair(line.substr(open + 1, line.find(')', open) - open - 1));
      std::string key;
      double value = 0;
      if (pair >> key >> value) v[key] = value;
    }
    HeteroPlayerSettings t;
    t.dStaminaIncMax = v["stamina_inc_max"];
    t.dPlayerDecay = v["player_decay"];
    t.dInertiaMoment = v["inertia_moment"];
    t.dDashPowerRate = v["dash_power_rate"];
    t.dKickableMargin = v["kickable_margin"];
    t.dKickRand = v["kick_rand"];
    t.dExtraStamina = v["extra_stamina"];
    t.dEffortMax = v["effort_max"];
    const int id = static_cast<int>(v["id"]);
    if (id >= 0 && id < kPlayerTypeCount) table.setType(id, t);
  }
  return table;
}

void BM_FuzzyEngine(benchmark::State& state) {
  double t1 = 0, t2 = 0, t3 = 0, t4 = 0;
  for (auto _ : state) {
    classHeterogeneoInferenceEngine(0.389096, 4.7274, 0.00664686, 41.1189, 0.782676, 0.182676,
                                    97.3003, 0.810799, &t1, &t2, &t3, &t4);
    benchmark::DoNotOptimize(t1 + t2 + t3 + t4);
  }
}
BENCHMARK(BM_FuzzyEngine)->Unit(benchmark::kMicrosecond);

// One whole search from the unseeded state of the generator.
void searchOnce(AGTecnico& ag) {
  programRandom().seed(1);
  benchmark::DoNotOptimize(ag.gerandoEscalacao());
  ag.funcaoLibera();
}

void runSearch(benchmark::State& state, SearchForm form) {
  const PlayerTypeTable types = serverPlayerTypes();
  AGTecnico ag;
  ag.setPlayerTypes(&types);
  ag.setSearchForm(form);
  for (auto _ : state) searchOnce(ag);
}

void BM_LineupSearchLiteral(benchmark::State& state) {
  runSearch(state, SearchForm::Literal);
}
BENCHMARK(BM_LineupSearchLiteral)->Unit(benchmark::kMillisecond);

void BM_LineupSearch(benchmark::State& state) {
  runSearch(state, SearchForm::Fast);
}
BENCHMARK(BM_LineupSearch)->Unit(benchmark::kMillisecond);

// How many times faster the fast search is than the literal one, both timed in this run.
void BM_LineupSearchSpeedUp(benchmark::State& state) {
  const PlayerTypeTable types = serverPlayerTypes();
  AGTecnico literal, fast;
  literal.setPlayerTypes(&types);
  literal.setSearchForm(SearchForm::Literal);
  fast.setPlayerTypes(&types);
  fast.setSearchForm(SearchForm::Fast);
  // The ratio is literal/fast: the baseline here is the fast search.
  reportRatio(
      state, "times_faster", [&] { searchOnce(literal); }, [&] { searchOnce(fast); }, 0.5);
}
BENCHMARK(BM_LineupSearchSpeedUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
