// Exact ties in the nearest and furthest queries. Every walk over a set visits the highest
// object first and a member displaces a kept one only when it is strictly better, so a tie goes
// to the higher-numbered member: for the first place and for the second place alike. Tied
// distances are made exact by placing members at mirror images around the target. (The player's
// last-defender and fastest queries: tests/player/PlayerSetWalkTiesTest.cpp.)

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "worldmodel/CoachQueries.h"
#include "worldmodel/TieWorld.h"
#include "worldmodel/WorldModel.h"

namespace {

using tieworld::Placed;
using TieCase = tieworld::TieCase<WorldModel>;

// Target point for the origin queries. Members mirrored around it have exactly equal distances.
const VecPosition kOrigin(0, 0);

// Closest teammate to the origin, with the query context's confThr(-1) passed on to the walk.
ObjectT closestToOrigin(WorldModel& wm, double* d) {
  return coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, kOrigin, d,
                                      wm.getQueryContext().confThr(-1));
}
// The target is teammate 1 itself, which the walk skips even when it stands nearest.
ObjectT closestToMate1(WorldModel& wm, double* d) {
  return coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_1, d,
                                      wm.getQueryContext().confThr(-1));
}
// Second place: of two members tied for first, the higher number takes first, so the lower one
// comes second.
ObjectT secondToMate1(WorldModel& wm, double* d) {
  return coachview::getSecondClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_1,
                                            d, wm.getQueryContext().confThr(-1));
}
// Furthest teammate from teammate 1; ties again go to the higher number.
ObjectT furthestFromMate1(WorldModel& wm, double* d) {
  return coachview::getFurthestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_1, d,
                                       wm.getQueryContext().confThr(-1));
}
// Packs both outputs into *d. Opponent 8 at (12, -2) is 2 from the line, at 12 from the start, so
// 2 + 100 * 12 = 1202; a case thus checks which member's point was reported as well as the
// distance.
ObjectT closestToSegment(WorldModel& wm, double* d) {
  double dFromStart = 0;
  ObjectT o = coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_OPPONENTS, VecPosition(0, 0),
                                           VecPosition(20, 0), d, &dFromStart);
  *d += 100 * dFromStart;  // both outputs in one number: the distance from the start counts too
  return o;
}
// A coach's relative distances are all alike, so this checks which member comes second, with
// distance 0.
ObjectT secondRelative(WorldModel& wm, double* d) {
  return coachview::getSecondClosestRelativeInSet(wm.getView(), OBJECT_SET_OPPONENTS, d);
}
// Each case gives placed members, the query, the expected member and the expected distance.
// Teammates 3 at (3, 4) and 7 at (-3, -4) are both 5 from the origin, and 7 wins. In the relative
// case all three opponents tie, 11 takes first and 9 is second.
const TieCase kTieCases[] = {
    {"closest: tie for the first place",
     {{OBJECT_TEAMMATE_3, VecPosition(3, 4)}, {OBJECT_TEAMMATE_7, VecPosition(-3, -4)}},
     closestToOrigin,
     OBJECT_TEAMMATE_7,
     5},
    {"closest: a nearer lower number still wins",
     {{OBJECT_TEAMMATE_3, VecPosition(3, 3)}, {OBJECT_TEAMMATE_7, VecPosition(-3, -4)}},
     closestToOrigin,
     OBJECT_TEAMMATE_3,
     std::sqrt(18.0)},
    {"closest: three-way tie",
     {{OBJECT_TEAMMATE_2, VecPosition(0, 6)},
      {OBJECT_TEAMMATE_5, VecPosition(6, 0)},
      {OBJECT_TEAMMATE_9, VecPosition(-6, 0)}},
     closestToOrigin,
     OBJECT_TEAMMATE_9,
     6},
    {"closest to an object: tie, the object itself skipped though it is nearest",
     {{OBJECT_TEAMMATE_1, VecPosition(0, 0)},
      {OBJECT_TEAMMATE_4, VecPosition(0, 2)},
      {OBJECT_TEAMMATE_10, VecPosition(0, -2)}},
     closestToMate1,
     OBJECT_TEAMMATE_10,
     2},
    {"second: tie for the first place leaves the lower number second",
     {{OBJECT_TEAMMATE_1, VecPosition(0, 0)},
      {OBJECT_TEAMMATE_4, VecPosition(0, 2)},
      {OBJECT_TEAMMATE_10, VecPosition(0, -2)}},
     secondToMate1,
     OBJECT_TEAMMATE_4,
     2},
    {"second: tie for the second place, the nearest met first",
     {{OBJECT_TEAMMATE_1, VecPosition(0, 0)},
      {OBJECT_TEAMMATE_11, VecPosition(1, 0)},
      {OBJECT_TEAMMATE_6, VecPosition(0, 3)},
      {OBJECT_TEAMMATE_3, VecPosition(0, -3)}},
     secondToMate1,
     OBJECT_TEAMMATE_6,
     3},
    {"second: tie for the second place, the nearest met last",
     {{OBJECT_TEAMMATE_1, VecPosition(0, 0)},
      {OBJECT_TEAMMATE_2, VecPosition(1, 0)},
      {OBJECT_TEAMMATE_8, VecPosition(0, 3)},
      {OBJECT_TEAMMATE_5, VecPosition(0, -3)}},
     secondToMate1,
     OBJECT_TEAMMATE_8,
     3},
    {"second: tie for the second place, the nearest met between them",
     {{OBJECT_TEAMMATE_1, VecPosition(0, 0)},
      {OBJECT_TEAMMATE_6, VecPosition(1, 0)},
      {OBJECT_TEAMMATE_9, VecPosition(0, 3)},
      {OBJECT_TEAMMATE_4, VecPosition(0, -3)}},
     secondToMate1,
     OBJECT_TEAMMATE_9,
     3},
    {"second: three-way tie for the first place",
     {{OBJECT_TEAMMATE_1, VecPosition(0, 0)},
      {OBJECT_TEAMMATE_2, VecPosition(0, 4)},
      {OBJECT_TEAMMATE_7, VecPosition(4, 0)},
      {OBJECT_TEAMMATE_11, VecPosition(-4, 0)}},
     secondToMate1,
     OBJECT_TEAMMATE_7,
     4},
    {"furthest: tie for the first place",
     {{OBJECT_TEAMMATE_1, VecPosition(0, 0)},
      {OBJECT_TEAMMATE_3, VecPosition(0, 20)},
      {OBJECT_TEAMMATE_10, VecPosition(0, -20)},
      {OBJECT_TEAMMATE_11, VecPosition(1, 0)}},
     furthestFromMate1,
     OBJECT_TEAMMATE_10,
     20},
    {"segment: tie at the line, each at its own point",
     {{OBJECT_OPPONENT_3, VecPosition(5, 2)}, {OBJECT_OPPONENT_8, VecPosition(12, -2)}},
     closestToSegment,
     OBJECT_OPPONENT_8,
     2 + 100 * 12},
    {"segment: tie at the line, the lower number nearer the start",
     {{OBJECT_OPPONENT_8, VecPosition(5, 2)}, {OBJECT_OPPONENT_3, VecPosition(12, -2)}},
     closestToSegment,
     OBJECT_OPPONENT_8,
     2 + 100 * 5},
    // A coach's relative distances are all alike, so every fresh member ties.
    {"relative: tie for the second place",
     {{OBJECT_OPPONENT_2, VecPosition(1, 0)},
      {OBJECT_OPPONENT_9, VecPosition(2, 0)},
      {OBJECT_OPPONENT_11, VecPosition(3, 0)}},
     secondRelative,
     OBJECT_OPPONENT_9,
     0},
};

// Runs each table case as its own test.
class SetWalkTieTest : public ::testing::TestWithParam<TieCase> {};

TEST_P(SetWalkTieTest, TieGoesToTheHigherNumber) {
  tieworld::expectTieCase(GetParam());
}

// Instances come from kTieCases, named by tieworld::tieCaseName.
INSTANTIATE_TEST_SUITE_P(Queries, SetWalkTieTest, ::testing::ValuesIn(kTieCases),
                         tieworld::tieCaseName<WorldModel>);

}  // namespace
