#include "worldmodel/WakeWord.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace {

long futex(std::atomic<std::uint32_t>* word, int op, std::uint32_t value, const timespec* timeout) {
  return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), op, value, timeout, nullptr, 0);
}

}  // namespace

void WakeWord::sleepUntil(std::uint32_t seen, std::chrono::steady_clock::time_point deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  // Announced before the word is looked at again: a poster that moved the word after this
  // store sees the waiter asleep and wakes it; one that moved it before is seen here.
  mSleeping.store(true, std::memory_order_seq_cst);
  if (mWord.load(std::memory_order_seq_cst) == seen)
    futex(&mWord, FUTEX_WAIT_PRIVATE, seen, &timeout);  // a relative time on the steady clock
  mSleeping.store(false, std::memory_order_relaxed);
}

void WakeWord::post() {
  mWord.fetch_add(1, std::memory_order_seq_cst);
  if (mSleeping.load(std::memory_order_seq_cst)) futex(&mWord, FUTEX_WAKE_PRIVATE, 1, nullptr);
}
