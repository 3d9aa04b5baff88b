#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lineup/LineupRoulette.h"
#include "runtime/RandomSequence.h"

namespace {

// The value randomico(0, 1) will draw next from the sequence seeded with `seed`.
double nextDraw(unsigned seed) {
  programRandom().seed(seed);
  const double r = (programRandom().next() % 10000) / 10000.0;
  programRandom().seed(seed);
  return r;
}

// The value that follows `draws` draws from the sequence seeded with `seed`.
int valueAfter(unsigned seed, int draws) {
  programRandom().seed(seed);
  for (int i = 0; i < draws; i++) programRandom().next();
  const int v = programRandom().next();
  return v;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(LineupRandom, RandomicoOnItsGrid) {
  for (unsigned seed : {1u, 2u, 3u, 99u}) {
    const int following = valueAfter(seed, 1);
    const double r = nextDraw(seed);
    EXPECT_DOUBLE_EQ(randomico(2.0, 4.0), 2.0 + r * 2.0);
    EXPECT_EQ(programRandom().next(), following) << "exactly one draw";
  }
  // Equal bounds give the bound without consuming a draw.
  const int first = valueAfter(5, 0);
  programRandom().seed(5);
  EXPECT_EQ(randomico(3.5, 3.5), 3.5);
  EXPECT_EQ(programRandom().next(), first);
}

struct RouletteCase {
  std::string name;
  std::vector<double> fitness;
  std::function<int(double r)> expected;
};

TEST(LineupRandom, RouletteSlots) {
  const std::vector<RouletteCase> cases = {
      {"shares of the sum", {1, 1, 2}, [](double r) { return r < 0.25  ? 0
                                                             : r < 0.5 ? 1
                                                                       : 2; }},
      {"negative values take part unchanged", {-1, 2, 1}, [](double r) { return r < 0.5 ? 1 : 2; }},
      {"single slot", {7}, [](double) { return 0; }},
      {"all zero: slot 0", {0, 0, 0, 0}, [](double) { return 0; }},
      {"zero sum of mixed signs: slot 0", {-5, 5, 3, -3}, [](double) { return 0; }},
      {"sum not a number: slot 0", {1, kNaN, 2}, [](double) { return 0; }},
      {"negative sum", {-1, -1, -2}, [](double r) { return r < 0.25  ? 0
                                                           : r < 0.5 ? 1
                                                                     : 2; }},
  };
  for (const auto& c : cases) {
    for (unsigned seed = 1; seed <= 40; seed++) {
      SCOPED_TRACE(c.name + ", seed " + std::to_string(seed));
      const int following = valueAfter(seed, 1);
      const double r = nextDraw(seed);
      const int n = static_cast<int>(c.fitness.size());
      EXPECT_EQ(roleta(n, c.fitness.data()), c.expected(r));
      EXPECT_EQ(programRandom().next(), following) << "one draw per roulette";

      RouletteScale scale(n);
      scale.build(n, c.fitness.data());
      programRandom().seed(seed);
      EXPECT_EQ(scale.draw(), c.expected(r));
      EXPECT_EQ(programRandom().next(), following);
    }
  }
}

TEST(LineupRandom, EmptyRouletteYieldsSlotZero) {
  EXPECT_EQ(roleta(0, nullptr), 0);
  RouletteScale scale(0);
  scale.build(0, nullptr);
  EXPECT_EQ(scale.draw(), 0);
}

// The scale built once gives the slot the roulette gives, draw after draw, over mixed,
// negative, tiny and degenerate fitness values.
TEST(LineupRandom, ScaleBuiltOnceMatchesRoulette) {
  std::mt19937 gen(2024);
  for (int table = 0; table < 60; table++) {
    const int n = 1 + static_cast<int>(gen() % 250);
    std::vector<double> fitness(n);
    const int kind = table % 4;
    for (double& f : fitness) {
      if (kind == 0) f = std::uniform_real_distribution<double>(0, 1500)(gen);
      if (kind == 1) f = std::uniform_real_distribution<double>(-800, 1200)(gen);
      if (kind == 2) f = std::uniform_int_distribution<int>(-2, 2)(gen) * 100.0;
      if (kind == 3) f = std::uniform_real_distribution<double>(-1e-12, 1e-12)(gen);
    }
    RouletteScale scale(250);
    scale.build(n, fitness.data());
    const unsigned seed = 100 + table;
    std::vector<int> literal, fast;
    programRandom().seed(seed);
    for (int d = 0; d < 200; d++) literal.push_back(roleta(n, fitness.data()));
    programRandom().seed(seed);
    for (int d = 0; d < 200; d++) fast.push_back(scale.draw());
    EXPECT_EQ(literal, fast) << "table " << table << " of " << n << " values";
    for (int slot : literal) {
      EXPECT_GE(slot, 0);
      EXPECT_LT(slot, n);
    }
  }
}

// The scale finds a draw's slot from the part of the grid the draw falls in; over enough draws
// to meet every step of the grid, it gives the slot the roulette gives, including where a
// share ends exactly on a step, where a share is empty, not a number or infinite, and where
// the scale has more slots than the grid has parts or fewer.
TEST(LineupRandom, ScaleMatchesRouletteOnEveryStepOfTheGrid) {
  const double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> many(250, 1.0);
  std::vector<double> rising(200);
  for (int i = 0; i < 200; i++) rising[i] = i * i;
  const std::vector<std::pair<std::string, std::vector<double>>> tables = {
      {"shares ending on steps", {1, 1, 2}},
      {"quarters and empty slots", {0, 1, 0, 0, 1, 2, 0}},
      {"one share of almost everything", {1e-9, 1, 1e-9}},
      {"a share not a number", {1, 2, kNaN, 3}},
      {"an infinite share", {1, kInf, 1}},
      {"negative values", {-1, 3, -1, 4}},
      {"more slots than parts of the grid", many},
      {"shares growing along the scale", rising},
  };
  const int kDraws = 200000;  // every step of the grid drawn about twenty times
  std::vector<bool> stepDrawn(kGridSteps, false);
  RandomSequence steps(9);
  for (int d = 0; d < kDraws; d++) stepDrawn[steps.next() % kGridSteps] = true;
  ASSERT_EQ(std::count(stepDrawn.begin(), stepDrawn.end(), false), 0);

  for (const auto& [name, fitness] : tables) {
    SCOPED_TRACE(name);
    const int n = static_cast<int>(fitness.size());
    RouletteScale scale(n);
    scale.build(n, fitness.data());
    std::vector<int> literal, fast;
    programRandom().seed(9);
    for (int d = 0; d < kDraws; d++) literal.push_back(roleta(n, fitness.data()));
    programRandom().seed(9);
    for (int d = 0; d < kDraws; d++) fast.push_back(scale.draw());
    const auto parting = std::mismatch(literal.begin(), literal.end(), fast.begin());
    if (parting.first != literal.end())
      ADD_FAILURE() << "draw " << parting.first - literal.begin() << ": roulette slot "
                    << *parting.first << ", scale slot " << *parting.second;
  }
}
