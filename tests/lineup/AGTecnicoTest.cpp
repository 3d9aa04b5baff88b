#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerTypeFixture.h"
#include "lineup/AGTecnico.h"
#include "lineup/LineupReport.h"
#include "runtime/Logger.h"
#include "runtime/PlayerSettings.h"
#include "runtime/RandomSequence.h"
#include "runtime/ServerSettings.h"
#include "support/PinnedLineup.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace {

constexpr int kInitial = 126;
constexpr int kChildrenPerGeneration = 124;
constexpr int kGenerations = 34;

using Chromosome = std::vector<int>;

const Chromosome kPinnedLineup(pinned::kServerTypesLineup.begin(),
                               pinned::kServerTypesLineup.end());

struct Evaluation {
  int slot;
  Chromosome genes;
  double fitness;
};

struct SearchOutcome {
  Chromosome lineup;
  double best = 0;
  int bestSlot = 0;
  std::vector<double> fitness;          // slots 0 to N-1 after the search
  std::vector<Chromosome> population;   // likewise
  std::vector<Evaluation> evaluations;  // every chromosome scored, in order
};

bool repeatsAType(const Chromosome& c) {
  Chromosome sorted = c;
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

PlayerTypes serverTypes() {
  return loadPlayerTypes(std::string(TEST_FIXTURE_DIR) + "/online-coach.txt");
}

// A search from the sequence seeded with `seed`, after `priorDraws` draws.
SearchOutcome search(const PlayerTypes& types, SearchForm form, unsigned seed, int priorDraws = 0,
                     bool observe = false) {
  PlayerTypeTable table(types);
  AGTecnico ag;
  ag.setPlayerTypes(&table);
  ag.setSearchForm(form);
  SearchOutcome out;
  if (observe) {
    ag.setEvaluationObserver([&out](int slot, const int* genes, double fitness) {
      out.evaluations.push_back({slot, Chromosome(genes, genes + 10), fitness});
    });
  }
  programRandom().seed(seed);
  for (int i = 0; i < priorDraws; i++) programRandom().next();
  const int* lineup = ag.gerandoEscalacao();
  out.lineup.assign(lineup, lineup + 10);
  out.best = ag.getBestFitness();
  out.bestSlot = ag.getBestSlot();
  for (int slot = 0; slot < ag.getPopulationSize(); slot++) {
    out.fitness.push_back(ag.getFitnessTable()[slot]);
    out.population.emplace_back(ag.getPopulation()[slot], ag.getPopulation()[slot] + 10);
  }
  ag.funcaoLibera();
  return out;
}

// A type whose four parameter pairs are balanced: every trade-off score is 0.
HeteroPlayerSettings balancedType() {
  HeteroPlayerSettings t;
  t.dPlayerDecay = 0.4;
  t.dInertiaMoment = 5.0;
  t.dDashPowerRate = 0.0058;
  t.dStaminaIncMax = 46.2;
  t.dKickableMargin = 0.7;
  t.dKickRand = 0.1;
  t.dExtraStamina = 75;
  t.dEffortMax = 0.9;
  return t;
}

}  // namespace

// The generator is never seeded, so a process starts from the state of seed 1; the
// coach's start-up may draw numbers before the search, which changes the line-up.
TEST(LineupSearch, PinnedLineupForTheServerTypes) {
  struct Case {
    int priorDraws;
    Chromosome lineup;
    double fitness;
  };
  const std::vector<Case> cases = {
      {0, kPinnedLineup, pinned::kServerTypesFitness},
      {1, {8, 5, 2, 3, 1, 13, 6, 11, 9, 16}, 1194.523754},
  };
  const PlayerTypes types = serverTypes();
  for (const auto& c : cases) {
    SCOPED_TRACE("draws before the search: " + std::to_string(c.priorDraws));
    const SearchOutcome out = search(types, SearchForm::Fast, 1, c.priorDraws);
    EXPECT_EQ(out.lineup, c.lineup);
    EXPECT_NEAR(out.best, c.fitness, 1e-6);
  }
}

TEST(LineupSearch, LiteralAndFastFormsAgree) {
  PlayerTypes outside{};  // every parameter outside the fuzzy labels: every score is 0
  PlayerTypes withTwins = randomPlayerTypes(11);
  withTwins[4] = withTwins[12];
  withTwins[7] = withTwins[12];
  const std::vector<std::pair<std::string, PlayerTypes>> tables = {
      {"server types", serverTypes()},
      {"random types", randomPlayerTypes(7)},
      {"random types with equal twins", withTwins},
      {"all scores zero", outside},
  };
  for (const auto& [name, types] : tables) {
    SCOPED_TRACE(name);
    const SearchOutcome fast = search(types, SearchForm::Fast, 3);
    const SearchOutcome literal = search(types, SearchForm::Literal, 3);
    EXPECT_EQ(fast.lineup, literal.lineup);
    EXPECT_EQ(fast.best, literal.best);
    EXPECT_EQ(fast.bestSlot, literal.bestSlot);
    EXPECT_EQ(fast.fitness, literal.fitness);
    EXPECT_EQ(fast.population, literal.population);
  }
}

// What every search guarantees, checked on every chromosome it scores.
TEST(LineupSearch, EveryChromosomeAndTheChoiceOfTheBest) {
  const std::vector<std::pair<std::string, PlayerTypes>> tables = {
      {"server types", serverTypes()},
      {"random types", randomPlayerTypes(21)},
  };
  for (const auto& [name, types] : tables) {
    SCOPED_TRACE(name);
    const SearchOutcome out = search(types, SearchForm::Fast, 1, 0, true);
    ASSERT_EQ(out.evaluations.size(),
              std::size_t(kInitial + kGenerations * kChildrenPerGeneration));

    const Evaluation* best = nullptr;
    bool betterChildWithRepeats = false;
    for (std::size_t i = 0; i < out.evaluations.size(); i++) {
      const Evaluation& e = out.evaluations[i];
      const int expectedSlot =
          i < kInitial ? int(i) : kInitial + int((i - kInitial) % kChildrenPerGeneration);
      EXPECT_EQ(e.slot, expectedSlot);
      for (int type : e.genes) {
        EXPECT_GE(type, 1);
        EXPECT_LE(type, 17);
      }
      if (i < kInitial) {
        EXPECT_FALSE(repeatsAType(e.genes)) << "initial chromosome " << i;
      }
      if (repeatsAType(e.genes)) {
        if (best != nullptr && e.fitness > best->fitness) betterChildWithRepeats = true;
        continue;
      }
      if (best == nullptr || e.fitness > best->fitness) best = &e;  // ties keep the earlier one
    }
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(out.lineup, best->genes);
    EXPECT_EQ(out.best, best->fitness);
    EXPECT_EQ(out.bestSlot, best->slot);
    EXPECT_FALSE(repeatsAType(out.lineup));
    // Children with a repeated type scored higher than the best but were never taken,
    // and such children survive into the last population.
    EXPECT_TRUE(betterChildWithRepeats);
    EXPECT_TRUE(std::any_of(out.population.begin(), out.population.end(), repeatsAType));
  }
}

// The slot layout of a search: each generation's chromosomes fill the table once, children
// never overwrite parents, and the survivors' roulette runs over exactly the occupied slots.
TEST(LineupSlots, EveryGenerationFillsTheTableOnce) {
  AGTecnico ag;
  const PlayerTypeTable table(serverTypes());
  ag.setPlayerTypes(&table);
  programRandom().seed(1);
  ag.gerandoEscalacao();
  const PopulationSlots slots = ag.slots();
  ASSERT_EQ(slots.size, 125);
  EXPECT_EQ(slots.rows(), 250);
  EXPECT_EQ(slots.initialCount(), 126);
  EXPECT_EQ(slots.parentCount(), 125);
  EXPECT_EQ(slots.pairCount(), kChildrenPerGeneration / 2);

  std::vector<int> children;
  for (int pair = 0; pair < slots.pairCount(); pair++) {
    EXPECT_EQ(slots.childB(pair), slots.childA(pair) + 1);
    children.push_back(slots.childA(pair));
    children.push_back(slots.childB(pair));
  }
  std::vector<int> afterTheExtraInitial(slots.rows() - slots.size - 1);
  std::iota(afterTheExtraInitial.begin(), afterTheExtraInitial.end(), slots.size + 1);
  EXPECT_EQ(children, afterTheExtraInitial) << "children start after slot N and fill the rest";

  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "first generation" : "later generations");
    std::vector<int> occupied;
    for (int slot = 0; slot < slots.rows(); slot++) {
      if (slots.isOccupied(slot, first)) occupied.push_back(slot);
    }
    std::vector<int> walked;
    for (int i = 0; i < slots.occupiedCount(first); i++) {
      walked.push_back(slots.occupiedSlot(i, first));
    }
    EXPECT_EQ(walked, occupied);
    EXPECT_EQ(std::count(occupied.begin(), occupied.end(), slots.size), first ? 1 : 0);
  }
}

// Survivors are drawn, never made: each holds a chromosome the search scored, with the
// fitness it was scored with.
TEST(LineupSlots, SurvivorsAreScoredChromosomesDrawnByFitness) {
  const std::vector<std::pair<std::string, PlayerTypes>> tables = {
      {"server types", serverTypes()},
      {"random types", randomPlayerTypes(21)},
  };
  for (const auto& [name, types] : tables) {
    SCOPED_TRACE(name);
    const SearchOutcome out = search(types, SearchForm::Fast, 1, 0, true);
    std::map<Chromosome, std::set<double>> scored;
    for (const Evaluation& e : out.evaluations) scored[e.genes].insert(e.fitness);
    for (std::size_t slot = 0; slot < out.population.size(); slot++) {
      const auto it = scored.find(out.population[slot]);
      ASSERT_NE(it, scored.end()) << "slot " << slot << " holds a chromosome never scored";
      EXPECT_EQ(it->second.count(out.fitness[slot]), 1u) << "slot " << slot;
    }
  }
}

// A slot's share of the roulette is its fitness over the sum, so a chromosome of fitness 0
// or below is never drawn while the sum is positive. Only type 5 scores here: +82 for
// players 2 to 8, -82 for players 9 to 11; every other chromosome scores 0. Whatever the
// children became, only those with type 5 in genes 0 to 6 survive.
TEST(LineupSlots, SurvivorsAreDrawnByTheirShareOfTheFitness) {
  PlayerTypes types;
  types.fill(balancedType());
  types[5].dKickableMargin = 0.8;
  types[5].dKickRand = 0.2;
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const SearchOutcome out = search(types, SearchForm::Fast, seed, 0, true);
    const auto scoredAtMost0 = [](const Evaluation& e) { return e.fitness <= 0; };
    ASSERT_TRUE(
        std::any_of(out.evaluations.begin() + kInitial, out.evaluations.end(), scoredAtMost0))
        << "the search bred children a survivor must not be drawn from";
    for (std::size_t slot = 0; slot < out.population.size(); slot++) {
      EXPECT_GT(out.fitness[slot], 0) << "slot " << slot;
      const Chromosome& c = out.population[slot];
      EXPECT_NE(std::find(c.begin(), c.begin() + 7, 5), c.begin() + 7) << "slot " << slot;
    }
  }
}

// With every score 0 every parent is the first initial chromosome, so a child that differs
// from it was mutated: mutation hits about one child in a hundred, A and B alike, and
// changes one gene to a type the child does not hold yet.
TEST(LineupSlots, MutationRate) {
  const PlayerTypes outside{};
  int children = 0;
  int mutatedA = 0;
  int mutatedB = 0;
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    const SearchOutcome out = search(outside, SearchForm::Fast, seed, 0, true);
    const Chromosome& first = out.evaluations.front().genes;
    for (std::size_t i = kInitial; i < out.evaluations.size(); i++) {
      const Evaluation& child = out.evaluations[i];
      children++;
      int changed = 0;
      for (int g = 0; g < 10; g++) changed += child.genes[g] != first[g];
      if (changed == 0) continue;
      EXPECT_EQ(changed, 1) << "seed " << seed << ", slot " << child.slot;
      EXPECT_FALSE(repeatsAType(child.genes)) << "seed " << seed << ", slot " << child.slot;
      // Child A takes the odd slots N+1, N+3, ...; child B the even ones.
      (child.slot % 2 == 1 ? mutatedA : mutatedB)++;
    }
  }
  ASSERT_EQ(children, 5 * kGenerations * kChildrenPerGeneration);
  // 1% of 21080 children is 211, with a standard deviation of 14.
  EXPECT_GT(mutatedA + mutatedB, 150);
  EXPECT_LT(mutatedA + mutatedB, 270);
  EXPECT_GT(mutatedA, 50);
  EXPECT_GT(mutatedB, 50);
}

// With every score 0 the roulette has no scale: every draw yields slot 0, so the first
// initial chromosome stays the best and fills the whole last population.
TEST(LineupSearch, AllScoresZero) {
  const PlayerTypes outside{};
  const SearchOutcome out = search(outside, SearchForm::Fast, 9, 0, true);
  const Chromosome& first = out.evaluations.front().genes;
  EXPECT_EQ(out.best, 0.0);
  EXPECT_EQ(out.bestSlot, 0);
  EXPECT_EQ(out.lineup, first);
  for (const auto& e : out.evaluations) EXPECT_EQ(e.fitness, 0.0);
  // Mutation may change a gene of a child, but survivors are always drawn from slot 0.
  for (const auto& c : out.population) EXPECT_EQ(c, first);
}

// Where each type pays off depends on the weights of the gene's position: a type that is
// better in kickable margin than in kick rand helps players 2 to 8 and hurts players 9
// to 11; one better in stamina increase than in dash power rate helps players 2 to 5 and
// 8 and hurts the others.
TEST(LineupSearch, WeightsOfThePositions) {
  PlayerTypes types;
  types.fill(balancedType());
  types[5].dKickableMargin = 0.8;
  types[5].dKickRand = 0.2;
  types[9].dDashPowerRate = 0.0048;
  types[9].dStaminaIncMax = 52.2;
  const double oneExtreme = 100 * 0.821023;

  PlayerTypeTable table(types);
  AGTecnico ag;
  ag.setPlayerTypes(&table);
  EXPECT_NEAR(ag.calculaFitnessTipo(-100, 100, -100, 100, 5), oneExtreme, 1e-3);
  EXPECT_NEAR(ag.calculaFitnessTipo(-100, -100, 100, -100, 5), -oneExtreme, 1e-3);
  EXPECT_NEAR(ag.calculaFitnessTipo(-100, 100, -100, 100, 9), oneExtreme, 1e-3);
  EXPECT_EQ(ag.calculaFitnessTipo(-100, 100, -100, 100, 3), 0.0);

  programRandom().seed(1);
  const int* lineup = ag.gerandoEscalacao();
  EXPECT_NEAR(ag.getBestFitness(), 2 * oneExtreme, 1e-3);
  const Chromosome chosen(lineup, lineup + 10);
  const auto geneOf = [&chosen](int type) {
    return int(std::find(chosen.begin(), chosen.end(), type) - chosen.begin());
  };
  EXPECT_LE(geneOf(5), 6);
  const std::vector<int> helpedByStamina = {0, 1, 2, 3, 6};
  EXPECT_NE(std::find(helpedByStamina.begin(), helpedByStamina.end(), geneOf(9)),
            helpedByStamina.end());
}

// A second search with the same optimiser starts afresh and repeats the first.
TEST(LineupSearch, RepeatedSearchGivesTheSameLineup) {
  const PlayerTypes types = serverTypes();
  PlayerTypeTable table(types);
  AGTecnico ag;
  ag.setPlayerTypes(&table);
  programRandom().seed(4);
  const int* a = ag.gerandoEscalacao();
  const Chromosome lineupA(a, a + 10);
  const double fitnessA = ag.getBestFitness();
  programRandom().seed(4);
  const int* b = ag.gerandoEscalacao();  // without funcaoLibera in between
  EXPECT_EQ(Chromosome(b, b + 10), lineupA);
  EXPECT_EQ(ag.getBestFitness(), fitnessA);
  ag.funcaoLibera();
  EXPECT_EQ(ag.getFitnessTable(), nullptr);
}

TEST(LineupSearch, FixValue) {
  AGTecnico ag;
  const std::vector<std::pair<double, double>> cases = {
      {0.0, 0.0},       {9e-16, 0.0}, {-9e-16, 0.0},  {1e-15, 1e-15},
      {-1e-15, -1e-15}, {0.5, 0.5},   {-0.25, -0.25},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ag.fixValue(in), out) << in;
}

TEST(LineupReport, NamesTheFitnessAndTheTypesOfPlayersTwoToEleven) {
  const int types[10] = {17, 3, 9, 1, 12, 4, 8, 15, 2, 10};
  EXPECT_EQ(formatLineupReport(1224.96399, types, 10),
            "Line-up: fitness 1224.9640, types for players 2 to 11: 17 3 9 1 12 4 8 15 2 10");
}

// The search ends by logging its choice, only when the line-up's level is switched on.
TEST(LineupReport, WrittenToTheLogAtItsOwnLevel) {
  const PlayerTypes types = serverTypes();
  std::ostringstream written;
  Log.setOutputStream(written);
  search(types, SearchForm::Fast, 1);
  EXPECT_EQ(written.str(), "");

  Log.addLogLevel(kLogLevelLineup);
  search(types, SearchForm::Fast, 1);
  Log.setOutputStream(std::cout);
  EXPECT_EQ(written.str(),
            formatLineupReport(pinned::kServerTypesFitness, pinned::kServerTypesLineup.data(), 10) +
                "\n");
}

// The coach's optimiser reads the types the world model received from the server.
TEST(LineupSearch, ReadsThePlayerTypesOfTheWorldModel) {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm(&ss, &ps, nullptr);
  const PlayerTypes types = serverTypes();
  for (int id = 0; id < kPlayerTypeCount; id++) {
    const HeteroPlayerSettings& t = types[id];
    worldupdate::processNewHeteroPlayer(wm, id, t.dPlayerSpeedMax, t.dStaminaIncMax, t.dPlayerDecay,
                                        t.dInertiaMoment, t.dDashPowerRate, t.dPlayerSize,
                                        t.dKickableMargin, t.dKickRand, t.dExtraStamina,
                                        t.dEffortMax, t.dEffortMin);
  }
  wm.refreshView();

  AGTecnico ag;
  ag.setWorld(&wm);
  programRandom().seed(1);
  const int* lineup = ag.gerandoEscalacao();
  EXPECT_EQ(Chromosome(lineup, lineup + 10), kPinnedLineup);
  EXPECT_NEAR(ag.getBestFitness(), pinned::kServerTypesFitness, 1e-6);
}
