#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// A wake-up between threads that costs no system call unless the waiter is asleep.
//
// One thread waits (sleepUntil); any thread posts. The word says only "something was posted
// since you looked": the news itself lives elsewhere, under its own lock, and the waiter looks
// there after every return. A post between the waiter's look (seen()) and its sleep is never
// lost: sleepUntil returns at once when the word moved since that look.
//
// Why not a condition variable: glibc's re-locks the caller's mutex as contended after every
// wake, so its next unlock makes a futex call nobody waits for, and its signaller may have to
// wait for earlier waiters to leave; here a cycle costs one sleep and one wake, and a post to a
// waiter that is not asleep costs no call at all.
class WakeWord {
 public:
  // The word as the waiter looks at it, before it checks for news.
  std::uint32_t seen() const { return mWord.load(std::memory_order_seq_cst); }
  // Waiter: sleeps until a post after `seen` or the deadline; returns at once when a post came
  // since. May also return early (a signal): the caller checks its news and the time again.
  void sleepUntil(std::uint32_t seen, std::chrono::steady_clock::time_point deadline);
  // Any thread: moves the word and wakes the waiter if it sleeps.
  void post();

 private:
  std::atomic<std::uint32_t> mWord{0};
  std::atomic<bool> mSleeping{false};
};
