#pragma once

#include <sys/time.h>

#include <atomic>
#include <cstdarg>
#include <iostream>
#include <limits>
#include <mutex>
#include <string>

#include "runtime/LogLevelRanges.h"

// A wall-clock reference time, for elapsed-time stamps in the log.
class Timing {
 public:
  Timing();

  void restartTime();
  // Seconds since the last restart, multiplied by iFactor (1000 gives milliseconds).
  double getElapsedTime(int iFactor = 1) const;
  // tv1 - tv2 in seconds.
  double getTimeDifference(timeval tv1, timeval tv2) const;
  // Kept for callers of the timing interface; writes nothing.
  void printTimeDiffWithText(std::ostream& os, const char* str, int iFactor = 1) const;

 private:
  timeval time1;
};

// Leveled logger: a line is written only when its level is enabled. Lines that must not be
// written at the moment they are produced can be queued (logFromSignal) and go out in front of
// the next ordinary line. All operations are serialised by one mutex, so the lines of different
// threads never share the buffer nor interleave.
//
// Text received from the network must never become a format string: calling log, logWithTime
// or logFromSignal with a text and no further arguments writes that text as it is (a '%' in it
// stays a '%'). Only with arguments is the text a printf format.
class Logger {
 public:
  // Longest line written, in characters; longer lines are cut.
  static constexpr int MAX_LINE_LENGTH = 3070;

  explicit Logger(std::ostream& os = std::cout, int iMinLogLevel = 0, int iMaxLogLevel = 0);
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Header, the text unchanged and a newline; false when the level is not enabled.
  bool log(int iLevel, const char* str);
  // Header, the formatted text and a newline. The compiler checks fmt against the arguments.
  // The formatted entries take the level as a long so that a call with a text and no further
  // arguments never reaches them: the plain-text entry above matches an int level exactly.
  bool log(long iLevel, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
  // Header and the text, without a newline.
  bool log(int iLevel, const std::string& str);

  // Writes out pending queued text and prepares the line in the buffer without writing it.
  bool logWithTime(int iLevel, const char* str);
  bool logWithTime(long iLevel, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

  // Queues the line, stamped with the milliseconds since the timer was restarted; nothing is
  // written to the stream until the next ordinary line or logSignal.
  bool logFromSignal(int iLevel, const char* str);
  bool logFromSignal(long iLevel, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

  // Writes out the queued text after a newline; false when nothing was queued.
  bool logSignal();

  bool isInLogLevel(int iLevel);
  bool addLogLevel(int iLevel);
  // Adds every level from iMin to iMax; nothing when iMin > iMax.
  bool addLogRange(int iMin, int iMax);

  void restartTimer();
  Timing getTiming();

  bool setHeader(int i);
  bool setHeader(int i, int j);
  bool setHeader(const char* str);
  std::string getHeader();

  bool setOutputStream(std::ostream& os);
  std::ostream& getOutputStream();

  // The enabled levels in increasing order, each followed by a blank, then a newline.
  void showLogLevels(std::ostream& os);

 private:
  static constexpr int BUFFER_SIZE = 3072;
  static constexpr int HEADER_SIZE = 128;

  // pArgs == nullptr: text is written as it is; otherwise text is the format for *pArgs.
  bool writeLine(int iLevel, const char* text, va_list* pArgs);
  bool prepareLine(int iLevel, const char* text, va_list* pArgs);
  bool queueLine(int iLevel, const char* text, va_list* pArgs);
  static void compose(char* buf, const char* text, va_list* pArgs);

  bool isInLogLevelLocked(int iLevel) const;
  // False when iLevel lies outside every enabled level; read without the lock, so that the
  // many calls at levels nobody switched on cost no lock (levels are only ever added).
  bool mayBeInLogLevel(int iLevel) const {
    return iLevel >= m_iLowestLevel.load(std::memory_order_relaxed) &&
           iLevel <= m_iHighestLevel.load(std::memory_order_relaxed);
  }
  void widenLevelBoundsLocked(int iMin, int iMax);
  bool writeSignalLocked();

  Timing m_timing;
  char m_buf[BUFFER_SIZE];
  LogLevelRanges m_logLevels;
  std::atomic<int> m_iLowestLevel{std::numeric_limits<int>::max()};
  std::atomic<int> m_iHighestLevel{std::numeric_limits<int>::min()};
  std::mutex mutex_stream;
  char m_strHeader[HEADER_SIZE];
  std::ostream* m_os;
  std::string m_strSignal;
};

// The process-wide loggers: Log for everything, LogDraw for drawing diagnostics. Both write to
// the standard output with only level 0 enabled, which no message uses. They live until the
// process ends.
extern Logger& Log;
extern Logger& LogDraw;
