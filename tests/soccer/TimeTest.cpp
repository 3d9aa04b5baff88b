/*
 * Checks Time, a cycle paired with a count of messages received while that cycle stood still. The
 * tests cover how updates move that count, how differences, additions and comparisons weigh it,
 * how results saturate at the int range, and the "(cycle,stopped)" text form. Cases are built as
 * Time(cycle, stopped).
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "soccer/Time.h"

namespace {

TEST(Time, UpdateCountsMessagesWhileTheCycleStandsStill) {
  Time t(5, 0);
  for (int i = 0; i < 3; ++i) t.updateTime(5);
  EXPECT_EQ(t.getTime(), 5);
  EXPECT_EQ(t.getTimeStopped(), 3);
  EXPECT_TRUE(t.isStopped());
  t.updateTime(6);
  EXPECT_EQ(t.getTime(), 6);
  EXPECT_EQ(t.getTimeStopped(), 0);
  EXPECT_FALSE(t.isStopped());
}

TEST(Time, DifferenceCountsStoppedMessagesOnlyWhereTheyMatter) {
  struct Case {
    Time a, b;
    int diff;
  };
  const Case cases[] = {
      {Time(10, 0), Time(12, 3), -5},  // earlier: t's stopped messages count too
      {Time(12, 3), Time(10, 0), 2},   // later: stopped counts ignored
      {Time(12, 3), Time(12, 1), 2},   // same cycle: stopped counts decide
      {Time(12, 0), Time(12, 0), 0},
      {Time(12, 5), Time(10, 9), 2},
      // Cycles from the network may be anywhere in the int range: the difference saturates.
      {Time(INT_MAX, 0), Time(-1, 0), INT_MAX},
      {Time(INT_MIN, 0), Time(INT_MAX, 5), INT_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.getTimeDifference(c.b), c.diff) << c.a << " - " << c.b;
    EXPECT_EQ(c.a - c.b, c.diff) << c.a << " - " << c.b;
  }
}

TEST(Time, AddingCyclesRunsOnTheStoppedCountWhilePlayIsStopped) {
  struct Case {
    Time start;
    int k;
    Time expected;
  };
  // Negative steps use up the stopped count first: for (10,3) - 5, 3 come from the count and 2
  // from the cycle, giving (8,0). A step of 0 or less lifts a negative cycle to 0, while a
  // positive step leaves it negative.
  const Case cases[] = {
      {Time(5, 0), 3, Time(8, 0)},
      {Time(5, 2), 3, Time(5, 5)},
      {Time(10, 0), -3, Time(7, 0)},
      {Time(0, 0), -3, Time(0, 0)},  // never below cycle 0
      {Time(2, 0), -5, Time(0, 0)},
      {Time(10, 3), -2, Time(10, 1)},
      {Time(10, 3), -3, Time(10, 0)},
      {Time(10, 3), -5, Time(8, 0)},  // the rest comes from the cycle
      {Time(1, 1), -5, Time(0, 0)},
      {Time(-20, 0), -1, Time(0, 0)},  // a time moved back is never below cycle 0
      {Time(-1, 0), 0, Time(0, 0)},
      {Time(-20, 0), 3, Time(-17, 0)},          // adding moves an unknown time forward as it is
      {Time(INT_MAX, 0), 1, Time(INT_MAX, 0)},  // saturates instead of overflowing
      {Time(INT_MIN, 0), -1, Time(0, 0)},
  };
  for (const auto& c : cases) {
    Time got = c.start.getTimeAddedWith(c.k);
    EXPECT_EQ(got.getTime(), c.expected.getTime()) << c.start << " + " << c.k;
    EXPECT_EQ(got.getTimeStopped(), c.expected.getTimeStopped()) << c.start << " + " << c.k;
  }
}

TEST(Time, OperatorsAgreeWithTheNamedOperations) {
  Time t(10, 2);
  // These cases give (10,2) + (3,7) = (13,7), (10,2) += (5,1) giving (15,1), and then -= (3,9)
  // giving (12,0). Subtracting the int 1 matches getTimeAddedWith(-1) and only lowers the stopped
  // count.
  Time sum = t + Time(3, 7);
  EXPECT_EQ(sum.getTime(), 13);
  EXPECT_EQ(sum.getTimeStopped(), 7);
  Time minus = t - 1;
  EXPECT_EQ(minus.getTimeStopped(), 1);
  Time plus = Time(10, 0) + 4;
  EXPECT_EQ(plus.getTime(), 14);

  Time u(10, 2);
  u += Time(5, 1);
  EXPECT_EQ(u.getTime(), 15);
  EXPECT_EQ(u.getTimeStopped(), 1);
  u -= Time(3, 9);
  EXPECT_EQ(u.getTime(), 12);
  EXPECT_EQ(u.getTimeStopped(), 0);
  u += 2;
  EXPECT_EQ(u.getTime(), 14);
  // Taking away more cycles than there are stops at cycle 0.
  u -= 20;
  EXPECT_EQ(u.getTime(), 0);
  u = 42;
  EXPECT_EQ(u.getTime(), 42);
  EXPECT_EQ(u.getTimeStopped(), 0);
}

TEST(Time, ComparisonsWithTimesAndCycles) {
  // Against a bare cycle, stopped messages make a Time later, so (7,2) is neither equal to 7 nor
  // below it.
  EXPECT_TRUE(Time(7, 0) == 7);
  EXPECT_FALSE(Time(7, 2) == 7);
  EXPECT_TRUE(Time(7, 2) != 7);
  EXPECT_TRUE(Time(7, 2) > 7);
  EXPECT_TRUE(Time(7, 2) >= 7);
  EXPECT_TRUE(Time(6, 5) < 7);
  EXPECT_TRUE(Time(7, 0) <= 7);
  EXPECT_FALSE(Time(7, 0) < 7);
  EXPECT_TRUE(Time(10, 0) < Time(12, 3));
  EXPECT_TRUE(Time(12, 1) < Time(12, 3));
  EXPECT_TRUE(Time(12, 3) == Time(12, 3));
  EXPECT_TRUE(Time(13, 0) > Time(12, 9));
}

TEST(Time, TextForm) {
  std::ostringstream os;
  os << Time(120, 3);
  Time(-20, 0).show(os);
  EXPECT_EQ(os.str(), "(120,3)(-20,0)");
  EXPECT_EQ(Time().getTime(), -1);
}

}  // namespace
