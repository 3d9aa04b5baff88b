/*
 * Checks the geometric-series helpers of Geometry against a plain summing loop, then their edge
 * cases: a sum the series can never reach, infinite sums, and the exact warning lines written to
 * stderr.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Geometry.h"

namespace {

TEST(GeomSeries, ClosedFormsAgreeWithSummation) {
  struct Case {
    double first, ratio;
    int n;
  };
  // Ratio 2 grows and ratio 1 makes 1 - ratio zero, so the closed forms must cover both; the
  // negative first term checks that the sign carries through.
  const Case cases[] = {{1, 0.5, 4}, {2.7, 0.94, 10}, {1, 2, 3}, {3, 1, 5}, {-1, 0.4, 6}};
  for (const auto& c : cases) {
    double sum = 0, term = c.first;
    for (int i = 0; i < c.n; ++i, term *= c.ratio) sum += term;
    EXPECT_NEAR(Geometry::getSumGeomSeries(c.first, c.ratio, c.n), sum, 1e-9) << c.ratio;
    EXPECT_NEAR(Geometry::getFirstGeomSeries(sum, c.ratio, c.n), c.first, 1e-9) << c.ratio;
    EXPECT_NEAR(Geometry::getLengthGeomSeries(c.first, c.ratio, sum), c.n, 1e-9) << c.ratio;
  }
}

TEST(GeomSeries, UnreachableSumGivesMinusOne) {
  // With first term 1 and ratio 0.5 the infinite sum is 2, so 3 is never reached; 1.5 is exactly
  // two terms.
  EXPECT_EQ(Geometry::getLengthGeomSeries(1, 0.5, 3), -1);
  EXPECT_NEAR(Geometry::getLengthGeomSeries(1, 0.5, 1.5), 2.0, 1e-12);
  // A sum between two partial sums gives a fractional number of terms, not rounded.
  EXPECT_NEAR(Geometry::getLengthGeomSeries(1, 0.5, 1.6), std::log(0.2) / std::log(0.5), 1e-12);
}

TEST(GeomSeries, InfiniteSeriesAndTheirWarnings) {
  EXPECT_DOUBLE_EQ(Geometry::getSumInfGeomSeries(2, 0.5), 4);
  EXPECT_DOUBLE_EQ(Geometry::getFirstInfGeomSeries(4, 0.5), 2);

  testing::internal::CaptureStderr();
  Geometry::getSumInfGeomSeries(1, 1.5);
  Geometry::getFirstInfGeomSeries(1, 1.5);
  Geometry::getLengthGeomSeries(1, -0.5, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(Geometry:CalcLengthGeomSeries): series does not converge\n"
            "(Geometry:getFirstInfGeomSeries):series does not converge\n"
            "(Geometry:getLengthGeomSeries): negative ratio\n");
}

}  // namespace
