#pragma once

#include <cstdint>

// The program's random numbers: the sequence of the C library's rand() (glibc's additive
// feedback generator), computed here, inline and without a lock. The program draws every
// random number from the one process-wide sequence, programRandom(), never seeded, so the
// same inputs give the same line-up and the same laboratory sides from run to run, the
// numbers an unseeded rand() would have given. The order of the draws across the program is
// part of its behaviour: a draw added or moved anywhere changes every later one.
//
// The generator: a state of 31 words, seeded by the multiplicative generator
// x' = 16807 x mod (2^31 - 1) (a seed of 0 counts as 1); the first 310 outputs are discarded;
// then every step adds, on 32-bit words, the word 3 places back to the word 31 places back,
// stores the sum in place of the older one and returns the sum shifted right by one bit.
//
// Threads: the sequence has no lock, so one thread at a time draws from it.
//  - the coach's thread (the main thread) draws everything a coach or trainer draws: the
//    line-up search, the laboratory's series as it is built at start-up, its samples;
//  - a player's perception draws on the reception thread (updateAll, its position
//    particles), but no program here runs a player's perception beside a coach, and a
//    coach's reception thread never draws.
// A program that drew on two threads would have to hand the sequence over through the same
// synchronisation that orders the rest of their work (the world model's lock, a thread's
// start or join); the draws of two threads racing would be a data race, not just an
// unpredictable order.
class RandomSequence {
 public:
  // The largest value next() returns (RAND_MAX of the C library).
  static constexpr int kMax = 2147483647;

  // The sequence of a C library generator never seeded, the one srand(1) sets.
  constexpr RandomSequence() { seed(1); }
  constexpr explicit RandomSequence(unsigned value) { seed(value); }

  // Starts the sequence srand(value) starts.
  constexpr void seed(unsigned value) {
    if (value == 0) value = 1;
    // The state's first word is the seed itself, taken as a signed word (a seed above 2^31 - 1
    // starts the multiplicative generator from a negative number, as the C library's does);
    // 16807 x mod (2^31 - 1) is computed by Schrage's split, which never overflows.
    std::int32_t word = static_cast<std::int32_t>(value);
    mState[0] = value;
    for (int i = 1; i < kDegree; i++) {
      const std::int32_t hi = word / 127773;
      const std::int32_t lo = word % 127773;
      word = 16807 * lo - 2836 * hi;
      if (word < 0) word += 2147483647;
      mState[i] = static_cast<std::uint32_t>(word);
    }
    mFront = kSeparation;
    mRear = 0;
    for (int i = 0; i < kDiscarded; i++) next();
  }

  // The next number, in [0, kMax].
  constexpr int next() {
    const std::uint32_t sum = mState[mFront] += mState[mRear];
    if (++mFront == kDegree) mFront = 0;
    if (++mRear == kDegree) mRear = 0;
    return static_cast<int>(sum >> 1);
  }

 private:
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  static constexpr int kDiscarded = 10 * kDegree;

  // The state as a ring: mFront is the older word of the pair a step adds (31 places back),
  // mRear the newer (3 places back); the sum replaces the older.
  std::uint32_t mState[kDegree] = {};
  int mFront = 0;
  int mRear = 0;
};

namespace random_sequence_detail {
// Constant-initialised: ready before any constructor of the program runs, with no guard.
inline RandomSequence gProgramSequence;
}  // namespace random_sequence_detail

// The one sequence every draw of the program comes from (see the threads above).
inline RandomSequence& programRandom() {
  return random_sequence_detail::gProgramSequence;
}
