#pragma once

#include <array>

// The line-up the search chooses for the eighteen player types of the server transcript
// tests/fixtures/online-coach.txt, from the state of the never seeded generator (seed 1,
// no draw before the search): the type ids for players 2 to 11, and the line-up's fitness.
//
// How it was confirmed: an independent implementation of the same search, written apart
// from this one from the description of the algorithm, chose the same line-up with the same
// fitness from the same player types.
namespace pinned {

constexpr std::array<int, 10> kServerTypesLineup = {6, 8, 16, 5, 1, 13, 2, 11, 9, 7};
constexpr double kServerTypesFitness = 1224.963990;

}  // namespace pinned
