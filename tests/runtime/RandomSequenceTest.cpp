#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "runtime/RandomSequence.h"

namespace {

// The first draw of a C library generator never seeded: the sequence is computed at compile
// time as well as at run time.
static_assert(RandomSequence().next() == 1804289383, "the unseeded sequence starts as rand()");

// The index of the first draw where the sequence and the C library's rand() part after
// srand(seed), or -1 when they agree over `draws` draws.
long firstDifference(RandomSequence& sequence, unsigned seed, long draws) {
  std::srand(seed);
  for (long i = 0; i < draws; i++)
    if (sequence.next() != std::rand()) return i;
  return -1;
}

// Seeds at the edges of the multiplicative generator (0 counts as 1; 2^31 - 1 is its modulus,
// larger seeds do not fit a signed word) and a few ordinary ones.
const unsigned kSeeds[] = {0u,      1u,          2u,          5u,          77u,        1234u,
                           127773u, 2147483646u, 2147483647u, 2147483648u, 4294967295u};

TEST(RandomSequence, SameNumbersAsTheCLibraryForEverySeed) {
  for (const unsigned seed : kSeeds) {
    RandomSequence sequence(seed);
    EXPECT_EQ(firstDifference(sequence, seed, 200000), -1) << "seed " << seed;
  }
}

TEST(RandomSequence, ReseedingRestartsTheSequence) {
  RandomSequence sequence;
  for (int i = 0; i < 1000; i++) sequence.next();
  for (const unsigned seed : kSeeds) {
    sequence.seed(seed);
    EXPECT_EQ(firstDifference(sequence, seed, 1000), -1) << "seed " << seed;
  }
}

TEST(RandomSequence, AMillionDrawsFromTheUnseededStateStayInRange) {
  RandomSequence sequence;
  std::srand(1);
  int lowest = INT_MAX;
  int highest = INT_MIN;
  for (long i = 0; i < 1000000; i++) {
    const int value = sequence.next();
    ASSERT_EQ(value, std::rand()) << "draw " << i;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  EXPECT_GE(lowest, 0);
  EXPECT_LE(highest, RandomSequence::kMax);
  EXPECT_EQ(RandomSequence::kMax, RAND_MAX);
}

// A fresh process, where neither the C library's generator nor the program's sequence has been
// seeded or drawn from: the program's sequence starts where rand() starts. The test runs in a
// child that re-executes this test alone, so no other test has drawn before it.
TEST(RandomSequenceDeathTest, AFreshProcessDrawsWhatAnUnseededRandDraws) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RandomSequence& sequence = programRandom();
        int agreeing = 0;
        while (agreeing < 10000 && sequence.next() == std::rand()) agreeing++;
        std::exit(agreeing == 10000 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
