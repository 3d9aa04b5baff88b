/*
 * Tests Circle and Rect. A circle's radius never goes below zero and its inside test is strict. A
 * rectangle built from either pair of opposite corners, in any order, keeps the same corners and
 * has a strict inside test; both shapes are also checked through show.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "geometry/Geometry.h"

namespace {

TEST(Circle, RadiusIsNeverNegative) {
  Circle unknown;
  EXPECT_EQ(unknown.getCenter(), VecPosition(-1000, -1000));
  EXPECT_EQ(unknown.getRadius(), 0);

  Circle c(VecPosition(1, 1), -3);
  EXPECT_EQ(c.getRadius(), 0);
  // A zero radius is refused, so setCircle returns false and only the radius of 2 is taken.
  EXPECT_FALSE(c.setCircle(VecPosition(0, 0), 0));
  EXPECT_TRUE(c.setCircle(VecPosition(0, 0), 2));
  EXPECT_DOUBLE_EQ(c.getArea(), 4 * PI_VALUE);
  EXPECT_DOUBLE_EQ(c.getCircumference(), 4 * PI_VALUE);
  EXPECT_TRUE(c.isInside(VecPosition(1.9, 0)));
  EXPECT_FALSE(c.isInside(VecPosition(2, 0)));

  std::ostringstream os;
  c.show(os);
  EXPECT_EQ(os.str(), "c:( 0, 0 ), r:2");
}

TEST(Rect, AnyTwoCornersGiveTheSameRectangle) {
  const VecPosition corners[][2] = {
      {VecPosition(5, -3), VecPosition(-5, 3)},
      {VecPosition(-5, 3), VecPosition(5, -3)},
      {VecPosition(-5, -3), VecPosition(5, 3)},
      {VecPosition(5, 3), VecPosition(-5, -3)},
  };
  for (const auto& pair : corners) {
    Rect r(pair[0], pair[1]);
    // Whatever the order, the corner stored as left top has the larger x and the smaller y.
    EXPECT_EQ(r.getPosLeftTop(), VecPosition(5, -3));
    EXPECT_EQ(r.getPosRightBottom(), VecPosition(-5, 3));
  }
}

TEST(Rect, InsideIsStrict) {
  Rect r(VecPosition(5, -3), VecPosition(-5, 3));
  struct Case {
    VecPosition p;
    bool inside;
  };
  const Case cases[] = {
      {VecPosition(0, 0), true},  {VecPosition(5, 0), false},  {VecPosition(-5, 0), false},
      {VecPosition(0, 3), false}, {VecPosition(0, -3), false}, {VecPosition(4.9, 2.9), true},
      {VecPosition(6, 0), false},
  };
  for (const auto& c : cases) EXPECT_EQ(r.isInside(c.p), c.inside) << c.p;

  std::ostringstream os;
  r.show(os);
  EXPECT_EQ(os.str(), "rect(( 5, -3 ) ( -5, 3 ))");
}

}  // namespace
