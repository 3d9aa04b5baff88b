/*
 * Tests a Logger that writes printf-style lines to a chosen stream, but only for enabled levels,
 * along with the integer level ranges behind it and the Timing helper. Most tests build the
 * fixture logger over an ostringstream and compare what it wrote. Entries made with logFromSignal
 * are queued with an elapsed-time stamp. They are written, after one blank line, in front of the
 * next ordinary line, or when logSignal or logWithTime is called. maskStamps therefore turns each
 * stamp into "T: " before the texts are compared. The last tests check that concurrent writers
 * never split a line and that merged level ranges answer exactly as single levels would.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Logger.h"

namespace {

// Replaces the elapsed-time stamp at the start of each line (as "12.34: ") by "T: ", so that
// queued lines can be compared as text.
std::string maskStamps(const std::string& strText) {
  std::istringstream in(strText);
  std::string strMasked;
  for (std::string strLine; std::getline(in, strLine);) {
    // A stamp may be led by blanks. i is the first non-blank, and digits is where the run of
    // digits after it ends; digits is npos when the line is blank.
    size_t i = strLine.find_first_not_of(' ');
    size_t digits = i == std::string::npos ? i : strLine.find_first_not_of("0123456789", i);
    // A stamp needs at least one digit before the point (digits > i), then exactly two digits and
    // ": ". For "  12.34: x", i is 2 and digits is 4, so the stamp and its leading blanks are
    // dropped from position 9 on, leaving "x".
    bool bStamp = digits != std::string::npos && digits > i &&
                  strLine.compare(digits, 1, ".") == 0 && digits + 5 <= strLine.size() &&
                  isdigit(static_cast<unsigned char>(strLine[digits + 1])) &&
                  isdigit(static_cast<unsigned char>(strLine[digits + 2])) &&
                  strLine.compare(digits + 3, 2, ": ") == 0;
    // Lines without a stamp pass unchanged, and every line gets its newline back, so a last line
    // without one gains a newline.
    strMasked += (bStamp ? "T: " + strLine.substr(digits + 5) : strLine) + "\n";
  }
  return strMasked;
}

// A logger writing into a string, with levels 1 to 3 and 7 enabled.
class LoggerTest : public ::testing::Test {
 protected:
  // The constructor enables the range 1 to 3, and level 7 is added on its own, so tests see a gap
  // from 4 to 6 and nothing beyond 7.
  LoggerTest() : logger(out, 1, 3) { logger.addLogLevel(7); }

  std::ostringstream out;
  Logger logger;
};

TEST_F(LoggerTest, WritesOnlyEnabledLevels) {
  struct Case {
    int iLevel;
    bool bEnabled;
  };
  // Each case sits just inside or just outside a range edge: 0 and 4 around 1 to 3, 8 beyond 7,
  // and -1 below all.
  const std::vector<Case> cases = {{0, false}, {1, true},  {3, true},  {4, false},
                                   {7, true},  {8, false}, {-1, false}};
  for (const Case& c : cases) {
    // The stream is emptied before each case, so the expected text is only that case's two lines.
    out.str("");
    EXPECT_EQ(c.bEnabled, logger.isInLogLevel(c.iLevel)) << c.iLevel;
    // log returns whether the level is enabled, both with arguments and without them, and each
    // line it writes ends in a newline.
    EXPECT_EQ(c.bEnabled, logger.log(c.iLevel, "line %d", c.iLevel)) << c.iLevel;
    EXPECT_EQ(c.bEnabled, logger.log(c.iLevel, "plain")) << c.iLevel;
    EXPECT_EQ(c.bEnabled ? "line " + std::to_string(c.iLevel) + "\nplain\n" : "", out.str());
  }
}

TEST_F(LoggerTest, LevelRanges) {
  EXPECT_TRUE(logger.addLogRange(12, 10));  // empty range: nothing added
  EXPECT_TRUE(logger.addLogRange(20, 21));
  EXPECT_TRUE(logger.addLogLevel(2));  // already there
  std::ostringstream levels;
  // showLogLevels writes every enabled level in ascending order, each followed by a blank, then a
  // newline. A reversed range, or a level already present, changes nothing but still returns true.
  logger.showLogLevels(levels);
  EXPECT_EQ("1 2 3 7 20 21 \n", levels.str());
}

// Levels added later, below and above every enabled one, are written by every entry; the
// levels between the ranges stay off.
TEST_F(LoggerTest, LevelsAddedLaterAtEitherEndAreWrittenByEveryEntry) {
  // -5 lies below, and 1000 to 1001 above, every level enabled so far.
  logger.addLogLevel(-5);
  logger.addLogRange(1000, 1001);
  for (int iLevel : {-5, 1000, 1001, -4, 0, 500, 1002}) {
    const bool bEnabled = iLevel == -5 || (iLevel >= 1000 && iLevel <= 1001);
    out.str("");
    EXPECT_EQ(bEnabled, logger.isInLogLevel(iLevel)) << iLevel;
    EXPECT_EQ(bEnabled, logger.log(iLevel, "plain")) << iLevel;
    EXPECT_EQ(bEnabled, logger.log(iLevel, std::string("text"))) << iLevel;
    // logFromSignal only queues its text here. The logWithTime call that follows writes the queue
    // out.
    EXPECT_EQ(bEnabled, logger.logFromSignal(iLevel, "queued")) << iLevel;
    EXPECT_EQ(bEnabled, logger.logWithTime(iLevel, "prepared")) << iLevel;
    // The text entry ends no line; the prepared line writes the queued one out after a newline.
    EXPECT_EQ(bEnabled ? "plain\ntext\nT: queued\n" : "", maskStamps(out.str())) << iLevel;
  }
}

TEST(LoggerGlobals, StartWithOnlyLevelZero) {
  // Both global loggers start with level 0 as their only enabled level and write to std::cout.
  for (Logger* logger : {&Log, &LogDraw}) {
    std::ostringstream levels;
    logger->showLogLevels(levels);
    EXPECT_EQ("0 \n", levels.str());
    EXPECT_EQ(&std::cout, &logger->getOutputStream());
  }
}

TEST_F(LoggerTest, FormatsWithArgumentsAndHeaders) {
  logger.log(1, "%s:%d %.2f", "cycle", 42, 1.5);
  // A one-number header gives " 7: ", a two-number header gives "(3, 4) ", and a text header gives
  // that text as given. Each header replaces the one before, and the first line was written with
  // none.
  logger.setHeader(7);
  logger.log(2, "x");
  logger.setHeader(3, 4);
  logger.log(2, "y");
  logger.setHeader("[coach] ");
  logger.log(2, "z");
  EXPECT_EQ("cycle:42 1.50\n 7: x\n(3, 4) y\n[coach] z\n", out.str());
  EXPECT_EQ("[coach] ", logger.getHeader());
}

// Text received from the network may contain '%': logged without arguments it is written as it
// is, by every entry, and never read as a format.
TEST_F(LoggerTest, TextWithoutArgumentsIsNeverAFormat) {
  // These texts hold conversions such as %s, %n and %Y, which would read arguments that are not
  // there if the text were taken as a format.
  const std::vector<std::string> texts = {
      "(hear 120 1 \"50%s done %n\")",
      "(server_param (log_date_format \"%Y%m%d%H%M%S-\")(maxpower 100))",
      "100%",
      "%%",
  };
  for (const std::string& strText : texts) {
    out.str("");
    logger.log(1, strText.c_str());
    char buf[128];
    // The same text is logged again from a writable buffer, through both the plain entry and the
    // queueing entry.
    snprintf(buf, sizeof(buf), "%s", strText.c_str());
    logger.log(1, buf);
    logger.logFromSignal(1, buf);
    // The written text is two plain lines, then the blank line before queued text, then the
    // stamped copy. Only the head and tail are compared, so the stamp between them is never
    // matched.
    logger.logSignal();
    std::string strWritten = out.str();
    EXPECT_EQ(strText + "\n" + strText + "\n\n", strWritten.substr(0, 2 * strText.size() + 3));
    EXPECT_EQ(strText + "\n", strWritten.substr(strWritten.size() - strText.size() - 1));
  }
}

TEST_F(LoggerTest, LongLinesAreCut) {
  const std::string strLong(5000, 'a');
  // Both the plain entry and the formatted entry cut a 5000-character line to MAX_LINE_LENGTH
  // characters before the newline.
  logger.log(1, strLong.c_str());
  logger.log(1, "%s", strLong.c_str());
  const std::string strCut(Logger::MAX_LINE_LENGTH, 'a');
  EXPECT_EQ(strCut + "\n" + strCut + "\n", out.str());
}

TEST_F(LoggerTest, QueuedLinesGoOutBeforeTheNextLine) {
  // The header applies to queued lines too; it comes after their stamp.
  logger.setHeader(5);
  EXPECT_FALSE(logger.logFromSignal(4, "not enabled"));
  EXPECT_TRUE(logger.logFromSignal(2, "send %s", "(dash 100)"));
  EXPECT_TRUE(logger.logFromSignal(2, "send (turn 30)"));
  EXPECT_EQ("", out.str());  // queued only
  EXPECT_TRUE(logger.log(1, "ordinary"));
  // After the single blank line, each queued line shows its stamp, then the header, then its text,
  // in the order the lines were queued.
  EXPECT_EQ("\nT:  5: send (dash 100)\nT:  5: send (turn 30)\n 5: ordinary\n",
            maskStamps(out.str()));
  out.str("");
  logger.log(1, "next");
  EXPECT_EQ(" 5: next\n", out.str());  // the queue was emptied
}

TEST_F(LoggerTest, LogSignalWritesOnlyWhatIsPending) {
  // logSignal returns false when nothing is queued, so a second call right after writing returns
  // false again.
  EXPECT_FALSE(logger.logSignal());
  logger.logFromSignal(1, "pending");
  EXPECT_TRUE(logger.logSignal());
  EXPECT_FALSE(logger.logSignal());
  EXPECT_EQ("\nT: pending\n", maskStamps(out.str()));
}

TEST_F(LoggerTest, LogWithTimeWritesOnlyPendingText) {
  // logWithTime checks the level as log does but never writes its own text. For an enabled level
  // it returns true even with an empty queue, and all it does is write out the queued lines.
  EXPECT_FALSE(logger.logWithTime(4, "not enabled %d", 1));
  EXPECT_TRUE(logger.logWithTime(1, "prepared %d", 1));
  EXPECT_TRUE(logger.logWithTime(1, "prepared"));
  EXPECT_EQ("", out.str());
  logger.logFromSignal(1, "queued");
  EXPECT_TRUE(logger.logWithTime(1, "prepared"));
  EXPECT_EQ("\nT: queued\n", maskStamps(out.str()));
}

TEST_F(LoggerTest, StringEntryWritesNoNewline) {
  logger.setHeader(1);
  // A std::string entry is written as given, with no format reading and no newline, but the header
  // still comes first.
  EXPECT_TRUE(logger.log(1, std::string("part%d")));
  EXPECT_FALSE(logger.log(4, std::string("hidden")));
  EXPECT_EQ(" 1: part%d", out.str());
}

TEST_F(LoggerTest, RedirectsAndSwallowsOnAFailedStream) {
  std::ostringstream other;
  // After setOutputStream returns true, later lines go only to the new stream.
  EXPECT_TRUE(logger.setOutputStream(other));
  logger.log(1, "there");
  EXPECT_EQ("there\n", other.str());
  EXPECT_EQ("", out.str());

  // An ofstream that could not be opened is in a failed state. Writing to it loses the line, yet
  // log still reports the level as enabled.
  std::ofstream unopened("/nonexistent-directory/log.txt");
  ASSERT_FALSE(unopened.good());
  logger.setOutputStream(unopened);
  EXPECT_TRUE(logger.log(1, "lost"));
}

TEST(Timing, DifferenceAndElapsedTime) {
  Timing timing;
  // getTimeDifference takes two {seconds, microseconds} pairs and returns the first minus the
  // second, in seconds: 5.5 - 3.25 = 2.25, and 3.0 - 3.5 = -0.5.
  EXPECT_DOUBLE_EQ(2.25, timing.getTimeDifference({5, 500000}, {3, 250000}));
  EXPECT_DOUBLE_EQ(-0.5, timing.getTimeDifference({3, 0}, {3, 500000}));
  timing.restartTime();
  // Right after restartTime, only the sign of the elapsed time is checked.
  EXPECT_GE(timing.getElapsedTime(1000), 0.0);
}

// Lines logged by several threads at once come out whole, one per line, none lost.
TEST(LoggerThreadTest, ConcurrentLinesDoNotInterleave) {
  std::ostringstream out;
  // This logger is separate from the fixture and enables only level 1.
  Logger logger(out, 1, 1);
  const int iThreads = 4;
  const int iLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < iThreads; ++t) {
    threads.emplace_back([&logger, t] {
      for (int i = 0; i < iLines; ++i) {
        // Every third line also queues a stamped entry, which the next log call from any thread
        // may write out.
        if (i % 3 == 0) logger.logFromSignal(1, "thread %d queued %d", t, i);
        logger.log(1, "thread %d line %d %s", t, i, "abcdefghijklmnopqrstuvwxyz");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Entries still queued after the joins are written here, so every one of them is counted.
  logger.logSignal();

  std::istringstream in(maskStamps(out.str()));
  int iOrdinary = 0;
  int iQueued = 0;
  for (std::string strLine; std::getline(in, strLine);) {
    int iThread = -1;
    int iNumber = -1;
    int iEnd = 0;
    char strRest[32] = "";
    // %n records how far the scan got, so a line with trailing text, or with a cut or merged
    // alphabet, fails this check.
    if (sscanf(strLine.c_str(), "thread %d line %d %31s%n", &iThread, &iNumber, strRest, &iEnd) ==
            3 &&
        iEnd == static_cast<int>(strLine.size()) &&
        std::string(strRest) == "abcdefghijklmnopqrstuvwxyz") {
      ++iOrdinary;
    } else if (sscanf(strLine.c_str(), "T: thread %d queued %d%n", &iThread, &iNumber, &iEnd) ==
                   2 &&
               iEnd == static_cast<int>(strLine.size())) {
      ++iQueued;
    } else {
      EXPECT_EQ("", strLine);  // only the blank line in front of queued text
    }
  }
  EXPECT_EQ(iThreads * iLines, iOrdinary);
  // Per thread, i = 0, 3, ..., 498 queue an entry, which makes (500 + 2) / 3 = 167 entries.
  EXPECT_EQ(iThreads * ((iLines + 2) / 3), iQueued);
}

}  // namespace

// Levels are kept as ranges: overlapping, touching and nested ranges merge, and a range as wide
// as the int type costs no more than one level (it used to store every level one by one).
TEST(LogLevelRangesTest, MergesRangesAndAnswersAsTheLevelsWouldOneByOne) {
  struct Add {
    int iMin;
    int iMax;
  };
  // The adds overlap (29 to 40 swallows 30 to 31 and holds 35 to 36). They also touch: 10 to 12,
  // 13 and 14 to 15 become 10 to 15, and 1 to 2 with 2 to 3 becomes 1 to 3. One add is reversed, 8
  // to 7, and adds nothing.
  const std::vector<Add> adds = {{10, 12}, {14, 15}, {13, 13}, {1, 2}, {2, 3},
                                 {30, 31}, {29, 40}, {35, 36}, {8, 7}};
  LogLevelRanges ranges;
  std::set<int> expected;
  for (const Add& a : adds) {
    ranges.add(a.iMin, a.iMax);
    // The set holds each level one by one as the reference. The reversed range adds none, because
    // its loop never runs.
    for (int l = a.iMin; l <= a.iMax; ++l) expected.insert(l);
  }
  // Probing -2 to 45 crosses every edge, including 4 to 9 and 16 to 28, which must stay off.
  for (int l = -2; l <= 45; ++l) EXPECT_EQ(expected.count(l) == 1, ranges.contains(l)) << l;
  std::ostringstream each;
  // writeEach must list each level in ascending order, each followed by a blank, just as the set
  // iterates.
  ranges.writeEach(each);
  std::ostringstream want;
  for (int l : expected) want << l << " ";
  EXPECT_EQ(want.str(), each.str());
}

TEST(LogLevelRangesTest, TheWholeIntRangeIsOneEntry) {
  Logger logger;
  // A default Logger accepts a range of two billion levels and then the whole int range, and every
  // probe from the int minimum to the int maximum is then enabled.
  EXPECT_TRUE(logger.addLogRange(1, 2000000000));
  EXPECT_TRUE(logger.addLogRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  for (int l : {std::numeric_limits<int>::min(), -1, 0, 1, 610, std::numeric_limits<int>::max()}) {
    EXPECT_TRUE(logger.isInLogLevel(l)) << l;
  }
}
