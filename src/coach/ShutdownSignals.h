#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

// Turns SIGINT and SIGTERM into an orderly end. Built before any other thread starts, it
// blocks both signals in the calling thread, so every thread started afterwards inherits the
// block and no signal interrupts a thread at an arbitrary point; a watcher thread takes them
// instead. The first signal calls the given function (which asks the coach to finish its pass
// and shut down as at the end of a match); a second one ends the process at once, with status
// 128 plus the signal number.
class ShutdownSignals {
 public:
  ShutdownSignals();
  // Stops the watcher and restores the signal mask of the building thread. A signal that came
  // after the watcher stopped is dropped first: the end it asks for is already under way (the
  // program stops its watcher in its shutdown), so it must not kill the process with its
  // default action when the mask is restored, and the run ends with its own status.
  ~ShutdownSignals();
  ShutdownSignals(const ShutdownSignals&) = delete;
  ShutdownSignals& operator=(const ShutdownSignals&) = delete;

  void start(std::function<void()> onFirstSignal);
  void stop();
  // Signals taken so far.
  int getNrSignals() const { return mNrSignals; }

 private:
  void watch();
  // Takes every pending SIGINT and SIGTERM without acting on it.
  void discardPending();

  sigset_t mSignals;
  sigset_t mPreviousMask;
  std::function<void()> mOnFirstSignal;
  std::atomic<bool> mStopping{false};
  std::atomic<int> mNrSignals{0};
  std::thread mWatcher;
};
