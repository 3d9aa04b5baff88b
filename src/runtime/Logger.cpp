/*
 * Implements the leveled logger and its two process-wide instances. Every public entry takes
 * mutex_stream. Levels are tested twice: first without the lock against atomic lowest and highest
 * bounds, then under the lock against the LogLevelRanges set. writeLine first writes out any text
 * queued by logFromSignal, then composes into m_buf and writes header, text and newline. queueLine
 * instead appends a stamped line to m_strSignal, and Timing supplies the elapsed milliseconds from
 * gettimeofday.
 */
#include "runtime/Logger.h"

#include <cstdio>
#include <cstring>
#include <limits>

// Never destroyed: the reception thread runs until the process ends and may still log while
// the static objects are torn down after main returns.
Logger& Log = *new Logger(std::cout, 0, 0);
Logger& LogDraw = *new Logger(std::cout, 0, 0);

// ---------------------------------------------------------------------------------------------
// Timing

Timing::Timing() {
  // The reference time starts at construction, so stamps count from there until restartTimer.
  restartTime();
}

void Timing::restartTime() {
  gettimeofday(&time1, nullptr);
}

double Timing::getElapsedTime(int iFactor) const {
  timeval now;
  gettimeofday(&now, nullptr);
  // With iFactor 1000, 1.5 seconds since the restart gives 1500.
  return getTimeDifference(now, time1) * iFactor;
}

double Timing::getTimeDifference(timeval tv1, timeval tv2) const {
  // Seconds and microseconds are joined into one double per side: 5 s 250000 µs minus 3 s 750000
  // µs gives 1.5.
  return (tv1.tv_sec + tv1.tv_usec / 1000000.0) - (tv2.tv_sec + tv2.tv_usec / 1000000.0);
}

void Timing::printTimeDiffWithText(std::ostream&, const char*, int) const {}

// ---------------------------------------------------------------------------------------------
// Logger

Logger::Logger(std::ostream& os, int iMinLogLevel, int iMaxLogLevel) : m_os(&os) {
  // Both buffers start empty, so a line written before any setHeader has no header.
  m_buf[0] = '\0';
  m_strHeader[0] = '\0';
  // The bounds start at int max and min, so this first range sets both of them.
  addLogRange(iMinLogLevel, iMaxLogLevel);
}

bool Logger::log(int iLevel, const char* str) {
  return writeLine(iLevel, str, nullptr);
}

// A level outside the int range is never enabled.
static bool isIntLevel(long iLevel) {
  // A long level such as 3000000000 would wrap when cast to int, so it is refused before the cast.
  return iLevel >= std::numeric_limits<int>::min() && iLevel <= std::numeric_limits<int>::max();
}

bool Logger::log(long iLevel, const char* fmt, ...) {
  if (!isIntLevel(iLevel)) return false;
  va_list ap;
  va_start(ap, fmt);
  bool bWritten = writeLine(static_cast<int>(iLevel), fmt, &ap);
  va_end(ap);
  return bWritten;
}

bool Logger::log(int iLevel, const std::string& str) {
  // Header and text go out with no newline, so several calls can build up one line.
  if (!mayBeInLogLevel(iLevel)) return false;
  std::lock_guard<std::mutex> lock(mutex_stream);
  if (!isInLogLevelLocked(iLevel)) return false;
  *m_os << m_strHeader << str;
  return true;
}

bool Logger::logWithTime(int iLevel, const char* str) {
  return prepareLine(iLevel, str, nullptr);
}

bool Logger::logWithTime(long iLevel, const char* fmt, ...) {
  if (!isIntLevel(iLevel)) return false;
  va_list ap;
  va_start(ap, fmt);
  bool bEnabled = prepareLine(static_cast<int>(iLevel), fmt, &ap);
  va_end(ap);
  return bEnabled;
}

bool Logger::logFromSignal(int iLevel, const char* str) {
  return queueLine(iLevel, str, nullptr);
}

bool Logger::logFromSignal(long iLevel, const char* fmt, ...) {
  if (!isIntLevel(iLevel)) return false;
  va_list ap;
  va_start(ap, fmt);
  bool bQueued = queueLine(static_cast<int>(iLevel), fmt, &ap);
  va_end(ap);
  return bQueued;
}

bool Logger::logSignal() {
  std::lock_guard<std::mutex> lock(mutex_stream);
  return writeSignalLocked();
}

bool Logger::writeLine(int iLevel, const char* text, va_list* pArgs) {
  // The cheap bound check passes levels in gaps between ranges. With ranges 1..2 and 10..12, level
  // 5 passes it but fails the locked contains, which alone decides.
  if (!mayBeInLogLevel(iLevel)) return false;
  std::lock_guard<std::mutex> lock(mutex_stream);
  if (!isInLogLevelLocked(iLevel)) return false;
  // Queued text goes out before the new line, so lines stay in the order they were produced.
  writeSignalLocked();
  compose(m_buf, text, pArgs);
  *m_os << m_strHeader << m_buf << "\n";
  return true;
}

bool Logger::prepareLine(int iLevel, const char* text, va_list* pArgs) {
  if (!mayBeInLogLevel(iLevel)) return false;
  std::lock_guard<std::mutex> lock(mutex_stream);
  if (!isInLogLevelLocked(iLevel)) return false;
  writeSignalLocked();
  // The composed line stays in m_buf, and nothing reaches the stream.
  compose(m_buf, text, pArgs);
  return true;
}

bool Logger::queueLine(int iLevel, const char* text, va_list* pArgs) {
  if (!mayBeInLogLevel(iLevel)) return false;
  std::lock_guard<std::mutex> lock(mutex_stream);
  if (!isInLogLevelLocked(iLevel)) return false;
  // A local buffer keeps m_buf untouched, so a line already prepared by logWithTime survives a
  // queued line.
  char buf[BUFFER_SIZE];
  compose(buf, text, pArgs);
  char strStamp[64];
  // "%2.2f" prints the milliseconds with two decimals, so 1234.5 ms gives "1234.50: ".
  snprintf(strStamp, sizeof(strStamp), "%2.2f: ", m_timing.getElapsedTime(1000));
  m_strSignal += strStamp;
  m_strSignal += m_strHeader;
  m_strSignal += buf;
  m_strSignal += "\n";
  return true;
}

// Fills buf with at most MAX_LINE_LENGTH characters: the text itself, or the text used as the
// format of *pArgs.
void Logger::compose(char* buf, const char* text, va_list* pArgs) {
  if (pArgs == nullptr) {
    // The copy is cut at MAX_LINE_LENGTH, 3070 characters, which leaves room for the terminator in
    // the 3072-byte buffers.
    size_t len = strnlen(text, MAX_LINE_LENGTH);
    memcpy(buf, text, len);
    buf[len] = '\0';
    return;
  }
  // The size passed to vsnprintf cuts longer output at 3070 characters. A negative result means
  // formatting failed, and the buffer is cleared.
  if (vsnprintf(buf, MAX_LINE_LENGTH + 1, text, *pArgs) < 0) {
    buf[0] = '\0';
    std::cerr << "Logger::log, buffer is too small!" << std::endl;
  }
}

bool Logger::writeSignalLocked() {
  if (m_strSignal.empty()) return false;
  *m_os << "\n" << m_strSignal;
  m_strSignal.clear();
  return true;
}

bool Logger::isInLogLevel(int iLevel) {
  if (!mayBeInLogLevel(iLevel)) return false;
  std::lock_guard<std::mutex> lock(mutex_stream);
  return isInLogLevelLocked(iLevel);
}

bool Logger::isInLogLevelLocked(int iLevel) const {
  return m_logLevels.contains(iLevel);
}

void Logger::widenLevelBoundsLocked(int iMin, int iMax) {
  if (iMin > iMax) return;
  // Relaxed order is enough, because these bounds only filter before the lock. They only ever
  // widen, so a level inside the ranges is never rejected by a stale bound.
  if (iMin < m_iLowestLevel.load(std::memory_order_relaxed))
    m_iLowestLevel.store(iMin, std::memory_order_relaxed);
  if (iMax > m_iHighestLevel.load(std::memory_order_relaxed))
    m_iHighestLevel.store(iMax, std::memory_order_relaxed);
}

bool Logger::addLogLevel(int iLevel) {
  std::lock_guard<std::mutex> lock(mutex_stream);
  m_logLevels.add(iLevel, iLevel);
  widenLevelBoundsLocked(iLevel, iLevel);
  return true;
}

bool Logger::addLogRange(int iMin, int iMax) {
  std::lock_guard<std::mutex> lock(mutex_stream);
  m_logLevels.add(iMin, iMax);
  widenLevelBoundsLocked(iMin, iMax);
  return true;
}

void Logger::restartTimer() {
  std::lock_guard<std::mutex> lock(mutex_stream);
  m_timing.restartTime();
}

Timing Logger::getTiming() {
  std::lock_guard<std::mutex> lock(mutex_stream);
  // A copy is returned, so a later restartTimer does not move the caller's reference time.
  return m_timing;
}

bool Logger::setHeader(int i) {
  std::lock_guard<std::mutex> lock(mutex_stream);
  // setHeader(7) gives " 7: ", and setHeader(3, 4) gives "(3, 4) ". Text beyond 127 characters is
  // cut.
  snprintf(m_strHeader, HEADER_SIZE, " %d: ", i);
  return true;
}

bool Logger::setHeader(int i, int j) {
  std::lock_guard<std::mutex> lock(mutex_stream);
  snprintf(m_strHeader, HEADER_SIZE, "(%d, %d) ", i, j);
  return true;
}

bool Logger::setHeader(const char* str) {
  std::lock_guard<std::mutex> lock(mutex_stream);
  // The text passes through "%s", so a '%' in it stays as it is.
  snprintf(m_strHeader, HEADER_SIZE, "%s", str);
  return true;
}

std::string Logger::getHeader() {
  std::lock_guard<std::mutex> lock(mutex_stream);
  return m_strHeader;
}

bool Logger::setOutputStream(std::ostream& os) {
  std::lock_guard<std::mutex> lock(mutex_stream);
  m_os = &os;
  return true;
}

std::ostream& Logger::getOutputStream() {
  std::lock_guard<std::mutex> lock(mutex_stream);
  return *m_os;
}

void Logger::showLogLevels(std::ostream& os) {
  std::lock_guard<std::mutex> lock(mutex_stream);
  // Levels are written one by one, so the output grows with the width of each enabled range.
  m_logLevels.writeEach(os);
  os << "\n";
}
