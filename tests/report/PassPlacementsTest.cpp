#include <gtest/gtest.h>

#include <string>

#include "labreport/PassPlacements.h"

namespace {

TEST(PassPlacements, LettersFollowTheBandsAlongThenOffThePass) {
  const PlacementBandT order[3] = {pbNEAR, pbMEDIUM, pbFAR};
  const auto placements = nominalPlacements();
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(placements[i].cLetter, 'A' + i);
    EXPECT_EQ(placements[i].along, order[i / 3]) << placements[i].cLetter;
    EXPECT_EQ(placements[i].off, order[i % 3]) << placements[i].cLetter;
  }
}

struct PointCase {
  char cLetter;
  double x;
  double y;
};

TEST(PassPlacements, NominalPointsOnTheRightOfThePass) {
  // I, E and A are the series' worked points; the others follow from the same radii:
  // near points at a quarter of the pass (x 14.5), medium at three quarters (x 23.5), far
  // ones out from the target at 45 degrees.
  const PointCase cases[] = {
      {'A', 14.5, 0.0}, {'B', 14.5, 0.9665},    {'C', 14.5, 1.933},
      {'D', 23.5, 0.0}, {'E', 23.5, 2.197},     {'F', 23.5, 4.394},
      {'G', 28.0, 0.0}, {'H', 30.0714, 2.0714}, {'I', 32.143, 4.143},
  };
  const auto placements = nominalPlacements();
  for (const PointCase& c : cases) {
    const OpponentPlacement& placement = placements[c.cLetter - 'A'];
    EXPECT_NEAR(placement.point.x, c.x, 1e-3) << c.cLetter;
    EXPECT_NEAR(placement.point.y, c.y, 1e-3) << c.cLetter;
    EXPECT_GE(placement.point.y, 0.0) << c.cLetter;
  }
}

TEST(PassPlacements, MirrorCrossesThePassLine) {
  const FieldPoint mirror = mirroredAcrossPass({32.143, 4.143});
  EXPECT_NEAR(mirror.x, 32.143, 1e-9);
  EXPECT_NEAR(mirror.y, -4.143, 1e-9);
  const FieldPoint onLine = mirroredAcrossPass({14.5, 0.0});
  EXPECT_NEAR(onLine.x, 14.5, 1e-9);
  EXPECT_NEAR(onLine.y, 0.0, 1e-9);
}

TEST(PassPlacements, PositionLetterIsTheLetterAfterTheMarkAtTheEnd) {
  const struct {
    const char* pszTitle;
    char cLetter;
  } cases[] = {
      {"PD medio com 1 advers\xC3\xA1rio do Other na POS: A", 'A'},
      {"PD medio com 1 advers\xC3\xA1rio do Other na POS: I", 'I'},
      {" na POS: E", 'E'},
      {"PD medio com 1 advers\xC3\xA1rio do Other na POS: J", 0},   // past the nine
      {"PD medio com 1 advers\xC3\xA1rio do Other na POS: a", 0},   // lower case
      {"PD medio com 1 advers\xC3\xA1rio do Other na POS: AB", 0},  // not at the end
      {"PD medio na POS: A trailing", 0},
      {"na POS: A", 0},  // the mark starts with a blank
      {"Debug experiment", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(positionLetter(c.pszTitle), c.cLetter) << c.pszTitle;
}

}  // namespace
