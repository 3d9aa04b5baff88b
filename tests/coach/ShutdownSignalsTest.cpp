// SIGINT and SIGTERM, taken by the watcher thread; each case runs in a child process of its own,
// since signals go to the whole process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "coach/ShutdownSignals.h"
#include "support/ChildProgram.h"

namespace {

using support::ChildProgram;
using support::ChildStatus;

// Runs body in a child process; how it ended ("still running" when it did not within 60 s).
ChildStatus inChild(const std::function<int()>& body) {
  ChildProgram child(body, support::ChildOptions{});
  return child.wait(60000);
}

bool waitUntil(const std::atomic<int>& value, int iExpected) {
  for (int i = 0; i < 500 && value != iExpected; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return value == iExpected;
}

TEST(ShutdownSignals, TheFirstSignalAsksForAnOrderlyEnd) {
  for (int iSignal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(iSignal);
    const ChildStatus status = inChild([iSignal] {
      std::atomic<int> iCalls{0};
      ShutdownSignals signals;
      signals.start([&iCalls] { ++iCalls; });
      kill(getpid(), iSignal);  // blocked here too: only the watcher takes it
      bool bTaken = waitUntil(iCalls, 1);
      signals.stop();
      return bTaken && signals.getNrSignals() == 1 ? 0 : 1;
    });
    EXPECT_EQ(ChildStatus::exited(0), status);
  }
}

TEST(ShutdownSignals, ASecondSignalEndsTheProcessAtOnce) {
  const ChildStatus status = inChild([] {
    std::atomic<int> iCalls{0};
    ShutdownSignals signals;
    signals.start([&iCalls] { ++iCalls; });  // an end that never comes
    kill(getpid(), SIGTERM);
    if (!waitUntil(iCalls, 1)) return 1;
    kill(getpid(), SIGINT);
    std::this_thread::sleep_for(std::chrono::seconds(20));
    return 2;
  });
  // The watcher ends the process itself, with the status a shell gives a signal's end.
  EXPECT_EQ(ChildStatus::exited(128 + SIGINT), status);
}

// A signal sent while the program is already ending (after its watcher stopped) finds the end
// under way: the run goes on to its own status instead of dying when the mask is restored.
TEST(ShutdownSignals, ASignalDuringTheShutdownDoesNotKillTheEndingRun) {
  for (int iSignal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(iSignal);
    const ChildStatus status = inChild([iSignal] {
      {
        ShutdownSignals signals;
        signals.start([] {});
        signals.stop();
        kill(getpid(), iSignal);  // pending: blocked, and no watcher takes it
      }
      return 0;
    });
    EXPECT_EQ(ChildStatus::exited(0), status);
  }
}

TEST(ShutdownSignals, TheMaskIsRestoredAndNothingIsTakenAfterTheEnd) {
  const ChildStatus status = inChild([] {
    {
      ShutdownSignals signals;
      signals.start([] {});
      signals.stop();
    }
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    if (sigismember(&mask, SIGTERM)) return 1;
    kill(getpid(), SIGTERM);  // the default action again
    std::this_thread::sleep_for(std::chrono::seconds(20));
    return 2;
  });
  EXPECT_EQ(ChildStatus::killedBy(SIGTERM), status);
}

}  // namespace
