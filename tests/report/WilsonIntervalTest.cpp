/*
 * Checks wilsonInterval(share, samples) against hand-worked 95% score intervals, against the
 * equation that defines their ends, for narrowing as samples grow, for giving no interval on bad
 * input, and for a single sample. Z_95 is the z value the header exposes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "labreport/WilsonInterval.h"

namespace {

struct IntervalCase {
  double dShare;
  int iSamples;
  double dLow;
  double dHigh;
};

// Worked out by hand from centre (p + z^2/2n) / (1 + z^2/n) and half width
// z / (1 + z^2/n) * sqrt(p(1 - p)/n + z^2/4n^2), z = 1.959964.
TEST(WilsonInterval, MatchesHandWorkedValues) {
  // For example, with 0.5 of 100, z²/n is 0.038415, the centre stays 0.5 and the half width is
  // 1.88746 × sqrt(0.0025 + 0.000096) = 0.09617, giving 0.40383 to 0.59617.
  const IntervalCase cases[] = {
      {0.5, 100, 0.40383, 0.59617},    {0.0, 10, 0.0, 0.27753},
      {1.0, 10, 0.72247, 1.0},         {0.634, 1000, 0.60368, 0.66329},
      {0.041, 1000, 0.03036, 0.05515}, {0.84, 250, 0.78946, 0.88025},
      {0.2, 5, 0.03622, 0.62447},
  };
  for (const IntervalCase& c : cases) {
    auto interval = wilsonInterval(c.dShare, c.iSamples);
    ASSERT_TRUE(interval.has_value()) << c.dShare << " of " << c.iSamples;
    EXPECT_NEAR(interval->dLow, c.dLow, 1e-5) << c.dShare << " of " << c.iSamples;
    EXPECT_NEAR(interval->dHigh, c.dHigh, 1e-5) << c.dShare << " of " << c.iSamples;
  }
}

// The ends of the score interval are the shares q at which the observed share lies exactly z
// standard errors away: (p - q)^2 = z^2 q (1 - q) / n.
TEST(WilsonInterval, EndsAreWhereTheObservedShareIsZStandardErrorsAway) {
  // Shares 0 and 1 are included: one end then equals p, and both sides of the equation are 0
  // there.
  for (int n : {1, 7, 30, 1000}) {
    for (double p : {0.0, 0.1, 0.37, 0.5, 0.93, 1.0}) {
      auto interval = wilsonInterval(p, n);
      ASSERT_TRUE(interval.has_value());
      EXPECT_LE(interval->dLow, p);
      EXPECT_GE(interval->dHigh, p);
      for (double q : {interval->dLow, interval->dHigh}) {
        const double lhs = (p - q) * (p - q);
        const double rhs = Z_95 * Z_95 * q * (1 - q) / n;
        EXPECT_NEAR(lhs, rhs, 1e-9) << "p " << p << " n " << n << " end " << q;
      }
    }
  }
}

TEST(WilsonInterval, NarrowsAsSamplesGrow) {
  // The starting width of 1.0 is the whole range, which the first interval must be narrower than.
  double previousWidth = 1.0;
  for (int n : {10, 100, 1000, 10000}) {
    auto interval = wilsonInterval(0.3, n);
    ASSERT_TRUE(interval.has_value());
    const double width = interval->dHigh - interval->dLow;
    EXPECT_LT(width, previousWidth) << n;
    previousWidth = width;
  }
}

// Zero or negative samples, a share outside [0, 1] and NaN each give no interval rather than a
// range.
TEST(WilsonInterval, NoIntervalWithoutSamplesOrForAShareOutsideZeroToOne) {
  EXPECT_FALSE(wilsonInterval(0.5, 0).has_value());
  EXPECT_FALSE(wilsonInterval(0.5, -4).has_value());
  EXPECT_FALSE(wilsonInterval(-0.01, 100).has_value());
  EXPECT_FALSE(wilsonInterval(1.01, 100).has_value());
  EXPECT_FALSE(wilsonInterval(std::numeric_limits<double>::quiet_NaN(), 100).has_value());
}

TEST(WilsonInterval, OneSampleSpansMostOfTheRange) {
  // With p 1 and n 1 the half width is z²/2 / (1 + z²), so the high end is exactly 1.
  auto interval = wilsonInterval(1.0, 1);
  ASSERT_TRUE(interval.has_value());
  EXPECT_NEAR(interval->dLow, 0.20655, 1e-5);  // 1 / (1 + z^2)
  EXPECT_DOUBLE_EQ(interval->dHigh, 1.0);
}

}  // namespace
