/*
 * Turns SIGINT and SIGTERM into calls on a watcher thread. The constructor blocks them in the
 * building thread. The watcher waits for them in 100 ms periods so that it sees the stop flag. The
 * destructor joins it, drains pending signals and restores the saved mask.
 */
#include "coach/ShutdownSignals.h"

#include <errno.h>
#include <pthread.h>
#include <unistd.h>

#include <ctime>

namespace {

// How often the watcher looks whether it is asked to stop.
constexpr long kWatchPeriodNs = 100L * 1000 * 1000;

}  // namespace

ShutdownSignals::ShutdownSignals() {
  sigemptyset(&mSignals);
  sigaddset(&mSignals, SIGINT);
  sigaddset(&mSignals, SIGTERM);
  // The previous mask is kept so the destructor can restore it exactly.
  pthread_sigmask(SIG_BLOCK, &mSignals, &mPreviousMask);
}

ShutdownSignals::~ShutdownSignals() {
  stop();
  discardPending();
  pthread_sigmask(SIG_SETMASK, &mPreviousMask, nullptr);
}

void ShutdownSignals::discardPending() {
  // A zero time-out only polls: each pending signal is taken without waiting.
  const timespec now = {0, 0};
  while (sigtimedwait(&mSignals, nullptr, &now) > 0) ++mNrSignals;
}

void ShutdownSignals::start(std::function<void()> onFirstSignal) {
  mOnFirstSignal = std::move(onFirstSignal);
  mWatcher = std::thread([this] { watch(); });
}

void ShutdownSignals::stop() {
  mStopping = true;
  if (mWatcher.joinable()) mWatcher.join();
}

void ShutdownSignals::watch() {
  const timespec period = {0, kWatchPeriodNs};
  while (!mStopping) {
    int iSignal = sigtimedwait(&mSignals, nullptr, &period);
    if (iSignal < 0) continue;  // the period ran out, or an interruption
    // _exit skips destructors and atexit handlers, so the second signal ends the process even if
    // the shutdown is stuck.
    if (++mNrSignals > 1) _exit(128 + iSignal);
    if (mOnFirstSignal) mOnFirstSignal();
  }
}
