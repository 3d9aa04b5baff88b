/*
 * Tests VecPosition: polar and Cartesian construction, component-wise arithmetic with vectors and
 * numbers, and how setMagnitude and rotate handle very short vectors. It also covers the change
 * between global and relative frames, strict placement comparisons and the three text forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "geometry/Geometry.h"

namespace {

void expectNear(const VecPosition& got, double x, double y, const char* what) {
  EXPECT_NEAR(got.getX(), x, 1e-9) << what;
  EXPECT_NEAR(got.getY(), y, 1e-9) << what;
}

TEST(VecPosition, PolarConstructionAndDirection) {
  expectNear(VecPosition(2, 90, POLAR), 0, 2, "polar up");
  expectNear(VecPosition(2, -180, POLAR), -2, 0, "polar back");
  expectNear(VecPosition::getVecPositionFromPolar(1, 45), std::sqrt(0.5), std::sqrt(0.5), "45");
  VecPosition p;
  p.setVecPosition(3, 4);
  EXPECT_DOUBLE_EQ(p.getMagnitude(), 5);
  EXPECT_EQ(VecPosition(0, 0).getDirection(), 0);
  EXPECT_NEAR(VecPosition(-1, -1).getDirection(), -135, 1e-9);
  EXPECT_NEAR(VecPosition(1, 1).getDistanceTo(VecPosition(4, 5)), 5, 1e-12);
}

TEST(VecPosition, ArithmeticWithVectorsAndNumbers) {
  VecPosition a(1, 2), b(3, -4);
  expectNear(a + b, 4, -2, "+");
  expectNear(a - b, -2, 6, "-");
  // Vector times vector and vector over vector work component by component: (1, 2) * (3, -4) is
  // (3, -8).
  expectNear(a * b, 3, -8, "*");
  expectNear(b / a, 3, -2, "/");
  expectNear(-a, -1, -2, "neg");
  expectNear(a + 1.0, 2, 3, "+d");
  expectNear(a - 1.0, 0, 1, "-d");
  expectNear(a * 2.0, 2, 4, "*d");
  expectNear(a / 2.0, 0.5, 1, "/d");
  // Traced: (1, 2) + (3, -4) = (4, -2); minus 1 gives (3, -3); times 2 gives (6, -6); divided by
  // (2, -1) gives (3, 6).
  VecPosition c = a;
  c += b;
  c -= 1.0;
  c *= 2.0;
  c /= VecPosition(2, -1);
  expectNear(c, 3, 6, "compound");
  // A number assigned sets both components, so c equals both 7.0 and (7, 7).
  c = 7.0;
  EXPECT_TRUE(c == 7.0);
  EXPECT_FALSE(c != VecPosition(7, 7));
  EXPECT_FALSE(a == 1.0);
}

TEST(VecPosition, MagnitudeOfTinyVectorIsLeftAlone) {
  // At length 0.00001 the vector is left as it was instead of being stretched to 5; (3, 4) scaled
  // to 10 keeps its direction and becomes (6, 8).
  VecPosition tiny(0.00001, 0);
  tiny.setMagnitude(5);
  expectNear(tiny, 0.00001, 0, "tiny");
  VecPosition v(3, 4);
  v.setMagnitude(10);
  expectNear(v, 6, 8, "rescale");
  expectNear(VecPosition(0, -2).normalize(), 0, -1, "normalize");
}

TEST(VecPosition, RotationAndFrameChanges) {
  VecPosition v(1, 0);
  expectNear(v.rotate(90), 0, 1, "rotate");
  // A vector too short for a direction still turns with the rotation.
  VecPosition tiny(0, 0.00005);
  expectNear(tiny.rotate(90), -0.00005, 0, "tiny rotate");

  // (11, 10) seen from (10, 10) facing 90 degrees is one metre to the right, (0, -1); the reverse
  // change brings it back.
  VecPosition g(11, 10);
  g.globalToRelative(VecPosition(10, 10), 90);
  expectNear(g, 0, -1, "global to relative");
  g.relativeToGlobal(VecPosition(10, 10), 90);
  expectNear(g, 11, 10, "relative to global");

  expectNear(VecPosition(0, 0).getVecPositionOnLineFraction(VecPosition(10, -4), 0.25), 2.5, -1,
             "fraction");
}

TEST(VecPosition, RelativePlacementIsStrict) {
  VecPosition p(1, 1);
  struct Case {
    const char* name;
    bool got, expected;
  };
  // The cases show isInFrontOf and isBehindOf comparing x and isLeftOf and isRightOf comparing y,
  // with equality giving false. isBetweenX takes the lower bound first, so (2, 0) in reverse order
  // fails.
  const Case cases[] = {
      {"front", p.isInFrontOf(VecPosition(0, 5)), true},
      {"front equal", p.isInFrontOf(1.0), false},
      {"behind", p.isBehindOf(2.0), true},
      {"left", p.isLeftOf(VecPosition(0, 2)), true},
      {"right equal", p.isRightOf(1.0), false},
      {"between x", p.isBetweenX(VecPosition(0, 0), VecPosition(2, 0)), true},
      {"between x reversed", p.isBetweenX(2.0, 0.0), false},
      {"between x at end", p.isBetweenX(1.0, 2.0), false},
      {"between y", p.isBetweenY(0.0, 1.5), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(VecPosition, TextForms) {
  std::ostringstream os;
  os << VecPosition(1.5, -2);
  EXPECT_EQ(os.str(), "( 1.5, -2 )");
  EXPECT_EQ(VecPosition(1.5, -2).str(), "( 1.500000, -2.000000 )");
  EXPECT_EQ(VecPosition(0, 2).str(POLAR), "( r: 2.000000, phi: 90.000000 )");
  // str prints six fixed decimals, so 1e300 runs past 300 characters.
  EXPECT_GT(VecPosition(1e300, 0).str().size(), 300u);

  testing::internal::CaptureStdout();
  VecPosition(1, 2).show();
  VecPosition(0, 2).show(POLAR);
  // The Cartesian show ends with a newline; the polar one ends with two spaces before the bracket
  // and no newline.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "( 1, 2 )\n( r: 2, phi: 90  )");
}

}  // namespace
