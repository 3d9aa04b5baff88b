// The wake-up word between the reception thread and the reader: a post is never lost, whether
// it comes before the waiter's look, between its look and its sleep, or while it sleeps.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "worldmodel/WakeWord.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(WakeWordThread, ASleepReturnsAtOnceForAPostSinceTheLookAndAtThePastDeadline) {
  WakeWord word;
  const std::uint32_t seen = word.seen();
  word.post();
  EXPECT_NE(word.seen(), seen);
  // Both return without sleeping: the post moved the word; the deadline has passed.
  word.sleepUntil(seen, Clock::now() + std::chrono::hours(1));
  word.sleepUntil(word.seen(), Clock::now() - std::chrono::seconds(1));
}

TEST(WakeWordThread, EveryPostOfAPingPongWakesItsWaiter) {
  // Two threads hand a counter back and forth, each waiting for the other's post with a long
  // deadline; a lost wake-up would stop the exchange until the deadline and fail the count.
  constexpr int kRounds = 20000;
  WakeWord toReader, toWriter;
  std::mutex guard;
  int iValue = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  auto valueIs = [&](int v) {
    std::lock_guard<std::mutex> lock(guard);
    return iValue == v;
  };
  std::thread writer([&] {
    for (int i = 0; i < kRounds; ++i) {
      for (;;) {
        const std::uint32_t seen = toWriter.seen();
        if (valueIs(2 * i) || Clock::now() >= deadline) break;
        toWriter.sleepUntil(seen, deadline);
      }
      {
        std::lock_guard<std::mutex> lock(guard);
        ++iValue;
      }
      toReader.post();
    }
  });
  int iRounds = 0;
  for (int i = 0; i < kRounds; ++i) {
    for (;;) {
      const std::uint32_t seen = toReader.seen();
      if (valueIs(2 * i + 1) || Clock::now() >= deadline) break;
      toReader.sleepUntil(seen, deadline);
    }
    if (!valueIs(2 * i + 1)) break;
    {
      std::lock_guard<std::mutex> lock(guard);
      ++iValue;
    }
    ++iRounds;
    toWriter.post();
  }
  writer.join();
  EXPECT_EQ(iRounds, kRounds);
  EXPECT_EQ(iValue, 2 * kRounds);
}

}  // namespace
