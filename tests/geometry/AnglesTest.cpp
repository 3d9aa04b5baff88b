/*
 * Pins the angle helpers of the geometry header: the half-turn range of normalizeAngle, and that
 * it returns on huge or infinite input. It also covers the degree-based trig functions, which
 * clamp arguments out of range, interval membership across the 0/360 wrap, the bisector of two
 * directions, and the sign, min, max and rounding helpers. Most tests are tables checked in a
 * loop, with each row's name or values attached to a failure.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "geometry/Geometry.h"

namespace {

struct AngleCase {
  const char* name;
  double in;
  double expected;
};

// Both ends are kept as given, so the range is closed on both sides; 540, one and a half turns,
// lands on 180 and not -180.
TEST(NormalizeAngle, BringsAnglesIntoHalfTurnRange) {
  const AngleCase cases[] = {
      {"one and a half turns", 540, 180},
      {"lower bound stays", -180, -180},
      {"upper bound stays", 180, 180},
      {"just above", 181, -179},
      {"just below", -181, 179},
      {"many turns", 3 * 360 + 10, 10},
      {"many turns negative", -7 * 360 - 10, -10},
      {"inside", 45.5, 45.5},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(VecPosition::normalizeAngle(c.in), c.expected, 1e-9) << c.name;
}

TEST(NormalizeAngle, HugeAndInfiniteAnglesReturn) {
  // A turn-by-turn loop would never end on these.
  double huge = VecPosition::normalizeAngle(1e300);
  EXPECT_GE(huge, -180.0);
  EXPECT_LE(huge, 180.0);
  EXPECT_TRUE(std::isnan(VecPosition::normalizeAngle(std::numeric_limits<double>::infinity())));
}

// Arguments past ±1 are clamped for acos and asin, so 1.5 gives 0 and -2 gives 180. atan2Deg gives
// 0 when both components are tiny, but with only one tiny component it still gives the angle near
// 180.
TEST(AngleFunctions, ClampAndNearZeroRules) {
  const AngleCase cases[] = {
      {"acos above 1", acosDeg(1.5), 0},
      {"acos at -1", acosDeg(-1), 180},
      {"acos below -1", acosDeg(-2), 180},
      {"acos 0", acosDeg(0), 90},
      {"asin above 1", asinDeg(3), 90},
      {"asin below -1", asinDeg(-1.0001), -90},
      {"asin half", asinDeg(0.5), 30},
      {"atan 1", atanDeg(1), 45},
      {"cos 60", cosDeg(60), 0.5},
      {"sin 30", sinDeg(30), 0.5},
      {"tan 45", tanDeg(45), 1},
      {"rad2deg pi", Rad2Deg(PI_VALUE), 180},
      {"deg2rad 180", Deg2Rad(180), PI_VALUE},
      {"atan2 near zero", atan2Deg(0.00005, -0.00005), 0},
      {"atan2 one small", atan2Deg(0.00005, -0.2), 180 - Rad2Deg(std::atan(0.00005 / 0.2))},
      {"atan2 vertical first", atan2Deg(1, 0), 90},
      {"atan2 left", atan2Deg(0, -1), 180},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.in, c.expected, 1e-9) << c.name;
}

// A plain interval excludes its ends (10 and 20 are outside [10, 20]), while one that wraps past 0
// keeps them (20 and 350 are inside [350, 20]). The expectations match reading the angles on 0 to
// 360: [170, -170] is then 170 to 190, a plain interval, so -170 is outside while -175 and 180 are
// inside.
TEST(AngleInterval, PlainIntervalExcludesEndsWrappedIncludesThem) {
  struct Case {
    double ang, lo, hi;
    bool inside;
  };
  const Case cases[] = {
      {10, 350, 20, true},      {180, 350, 20, false},  {20, 350, 20, true},
      {350, 350, 20, true},     {20, 10, 20, false},    {10, 10, 20, false},
      {15, 10, 20, true},       {-10, 350, 20, true},   {-10, -20, 20, true},
      {-30, -20, 20, false},    {0, -20, 20, true},     {-175, 170, -170, true},
      {-170, 170, -170, false}, {180, 170, -170, true}, {0, 170, -170, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isAngInInterval(c.ang, c.lo, c.hi), c.inside)
        << c.ang << " in [" << c.lo << ", " << c.hi << "]";
}

// The difference is normalized before comparing, so 180 and -180 both pass for 170 and -170; 350
// and 30 meet at 10, the short way across 0.
TEST(AngleBisector, MeanDirectionAcrossTheWrap) {
  const AngleCase cases[] = {
      {"plain", getBisectorTwoAngles(10, 50), 30},
      {"across 180", getBisectorTwoAngles(170, -170), 180},
      {"across 0", getBisectorTwoAngles(350, 30), 10},
      {"negatives", getBisectorTwoAngles(-100, -20), -60},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(std::fabs(VecPosition::normalizeAngle(c.in - c.expected)), 0, 1e-9) << c.name;
}

TEST(NumberHelpers, SignMinMaxAndRounding) {
  // Zero and negative zero both count as negative here.
  EXPECT_EQ(sign(0), -1);
  EXPECT_EQ(sign(-0.0), -1);
  EXPECT_EQ(sign(0.001), 1);
  EXPECT_EQ(sign(-3), -1);
  EXPECT_EQ(max(2.5, -1), 2.5);
  EXPECT_EQ(min(2.5, -1), -1);

  struct Case {
    double in;
    int trunc, nearest;
  };
  // getParteInteira truncates toward zero; doubleToInt rounds to nearest with halves going to the
  // even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2). Both saturate at the int limits for ±1e12 and
  // give 0 for NaN.
  const Case cases[] = {
      {2.7, 2, 3},
      {-2.7, -2, -3},
      {2.5, 2, 2},
      {3.5, 3, 4},
      {-2.5, -2, -2},
      {0.49, 0, 0},
      {-0.5, 0, 0},
      {1e12, INT_MAX, INT_MAX},
      {-1e12, INT_MIN, INT_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getParteInteira(c.in), c.trunc) << c.in;
    EXPECT_EQ(doubleToInt(c.in), c.nearest) << c.in;
  }
}

}  // namespace
