// SIGINT and SIGTERM, taken by the watcher thread; each case runs in a child process of its own,
// since signals go to the whole process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "coach/ShutdownSignals.h"

namespace {

// Runs body in a child process; its exit status (128 + signal when killed by one).
template <class Body>
int inChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int iWait = 0;
  waitpid(pid, &iWait, 0);
  return WIFEXITED(iWait) ? WEXITSTATUS(iWait) : 128 + WTERMSIG(iWait);
}

bool waitUntil(const std::atomic<int>& value, int iExpected) {
  for (int i = 0; i < 500 && value != iExpected; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return value == iExpected;
}

TEST(ShutdownSignals, TheFirstSignalAsksForAnOrderlyEnd) {
  for (int iSignal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(iSignal);
    int iStatus = inChild([iSignal] {
      std::atomic<int> iCalls{0};
      ShutdownSignals signals;
      signals.start([&iCalls] { ++iCalls; });
      kill(getpid(), iSignal);  // blocked here too: only the watcher takes it
      bool bTaken = waitUntil(iCalls, 1);
      signals.stop();
      return bTaken && signals.getNrSignals() == 1 ? 0 : 1;
    });
    EXPECT_EQ(0, iStatus);
  }
}

TEST(ShutdownSignals, ASecondSignalEndsTheProcessAtOnce) {
  int iStatus = inChild([] {
    std::atomic<int> iCalls{0};
    ShutdownSignals signals;
    signals.start([&iCalls] { ++iCalls; });  // an end that never comes
    kill(getpid(), SIGTERM);
    if (!waitUntil(iCalls, 1)) return 1;
    kill(getpid(), SIGINT);
    std::this_thread::sleep_for(std::chrono::seconds(20));
    return 2;
  });
  EXPECT_EQ(128 + SIGINT, iStatus);
}

TEST(ShutdownSignals, TheMaskIsRestoredAndNothingIsTakenAfterTheEnd) {
  int iStatus = inChild([] {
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
  EXPECT_EQ(128 + SIGTERM, iStatus);
}

}  // namespace
