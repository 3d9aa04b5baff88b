/*
 * Tests Line: building one from two points or from a point and an angle, solving for a coordinate,
 * intersection, closest point, distance and the between test, with operator<< text as a check of
 * the form built. The coefficient cases read as a·y + b·x + c = 0, as the printed forms show:
 * Line(1, 0, 3) prints y = - 3, and Line(0, 1, -2) is x = 2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "geometry/Geometry.h"

namespace {

std::string text(const Line& l) {
  std::ostringstream os;
  os << l;
  return os.str();
}

TEST(Line, FromTwoPointsNearlyVerticalIsVertical) {
  // An x difference of 0.00001 counts as none, giving a = 0, b = 1: a vertical line at x =
  // 1.00001.
  Line l = Line::makeLineFromTwoPoints(VecPosition(1, 0), VecPosition(1.00001, 5));
  EXPECT_EQ(l.getACoefficient(), 0);
  EXPECT_EQ(l.getBCoefficient(), 1);
  EXPECT_EQ(text(l), "x = 1.00001");
}

TEST(Line, FromTwoPointsAndFromAngle) {
  Line l = Line::makeLineFromTwoPoints(VecPosition(0, 1), VecPosition(2, 5));  // y = 2x + 1
  EXPECT_NEAR(l.getYGivenX(3), 7, 1e-12);
  EXPECT_NEAR(l.getXGivenY(-1), -1, 1e-12);
  EXPECT_EQ(text(l), "y = 2x + 1");
  Line m = Line::makeLineFromPositionAndAngle(VecPosition(1, 1), 45);
  EXPECT_NEAR(m.getYGivenX(4), 4, 1e-9);
  EXPECT_EQ(text(Line(1, 0, 3)), "y = - 3");
}

TEST(Line, MissingCoordinateWritesMessageAndGivesZero) {
  testing::internal::CaptureStderr();
  // Line(0, 1, -2) is the vertical x = 2, which has no single y; Line(1, 0, -2) is the horizontal
  // y = 2. Each call writes its message and gives 0.
  EXPECT_EQ(Line(0, 1, -2).getYGivenX(5), 0);
  EXPECT_EQ(Line(1, 0, -2).getXGivenY(5), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(Line::getYGivenX) Cannot calculate Y coordinate: x = 2\n"
            "(Line::getXGivenY) Cannot calculate X coordinate\n");
}

TEST(Line, Intersections) {
  struct Case {
    const char* name;
    Line l1, l2;
    double x, y;
  };
  const VecPosition o(0, 0);
  // Pairs with the same direction have no single crossing and are expected to give the origin.
  const Case cases[] = {
      {"parallel slopes", Line(1, -1, 0), Line(1, -1, -3), 0, 0},
      {"two verticals", Line(0, 1, -1), Line(0, 1, -4), 0, 0},
      {"two horizontals", Line(1, 0, -1), Line(1, 0, -4), 0, 0},
      // Horizontal lines built from points in opposite orders carry b = -0 and b = +0.
      {"horizontals of opposite zero sign",
       Line::makeLineFromTwoPoints(VecPosition(0, 1), VecPosition(5, 1)),
       Line::makeLineFromTwoPoints(VecPosition(5, 3), VecPosition(0, 3)), 0, 0},
      {"vertical first", Line(0, 1, -2), Line(1, -1, 0), 2, 2},
      {"vertical second", Line(1, -1, 0), Line(0, 1, -2), 2, 2},
      {"general", Line(1, -2, -1), Line(1, 1, -4), 1, 3},
  };
  for (const auto& c : cases) {
    VecPosition p = c.l1.getIntersection(c.l2);
    EXPECT_NEAR(p.getX(), c.x, 1e-9) << c.name;
    EXPECT_NEAR(p.getY(), c.y, 1e-9) << c.name;
  }
}

TEST(Line, ClosestPointDistanceAndBetween) {
  Line horizontal = Line::makeLineFromTwoPoints(VecPosition(5, 2), VecPosition(-5, 2));
  VecPosition q = horizontal.getPointOnLineClosestTo(VecPosition(3, 7));
  EXPECT_NEAR(q.getX(), 3, 1e-9);
  EXPECT_NEAR(q.getY(), 2, 1e-9);
  EXPECT_NEAR(horizontal.getDistanceWithPoint(VecPosition(3, -1)), 3, 1e-9);

  // For y = x the point (1, -1) lies √2 away. (1, 0) is expected between (0, 0) and (2, 2), (5, 0)
  // beyond them, and the end point (0, 0) itself outside.
  Line diagonal(1, -1, 0);
  EXPECT_NEAR(diagonal.getDistanceWithPoint(VecPosition(1, -1)), std::sqrt(2.0), 1e-9);
  EXPECT_TRUE(diagonal.isInBetween(VecPosition(1, 0), VecPosition(0, 0), VecPosition(2, 2)));
  EXPECT_FALSE(diagonal.isInBetween(VecPosition(5, 0), VecPosition(0, 0), VecPosition(2, 2)));
  EXPECT_FALSE(diagonal.isInBetween(VecPosition(0, 0), VecPosition(0, 0), VecPosition(2, 2)));
}

}  // namespace
