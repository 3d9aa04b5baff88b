#pragma once

// Wakes the console's wait on its input from any thread: a pipe whose read end the console
// polls beside the standard input, and whose write end a shutdown request writes one byte to.
// Once notified it stays readable, so a request made before the console waits is not lost.
// notify() only writes to a descriptor: safe from any thread.
class ConsoleWake {
 public:
  ConsoleWake();
  ~ConsoleWake();
  ConsoleWake(const ConsoleWake&) = delete;
  ConsoleWake& operator=(const ConsoleWake&) = delete;

  // The descriptor to poll for reading; -1 when the pipe could not be made (nothing wakes then).
  int fd() const { return mRead; }
  void notify();

 private:
  int mRead = -1;
  int mWrite = -1;
};
