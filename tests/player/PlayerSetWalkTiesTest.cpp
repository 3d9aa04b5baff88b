// Exact ties in the player's last-defender and fastest queries, which walk their sets like the
// nearest and furthest queries (tests/worldmodel/SetWalkTiesTest.cpp): the highest object first,
// a member displacing a kept one only when strictly better, so a tie goes to the higher-numbered
// member, for the first place and for the second place alike.

#include <gtest/gtest.h>

#include <vector>

#include "player/PlayerWorldModel.h"
#include "worldmodel/TieWorld.h"

namespace {

using tieworld::Placed;
using TieCase = tieworld::TieCase<PlayerWorldModel>;

ObjectT lastDefender(PlayerWorldModel& wm, double* d) {
  return wm.getLastOpponentDefender(d);
}
ObjectT fastestToOrigin(PlayerWorldModel& wm, double* d) {
  int iCycles = -1;
  ObjectT o = wm.getFastestInSetTo(OBJECT_SET_TEAMMATES, VecPosition(0, 0), VecPosition(0, 0), 0.94,
                                   &iCycles);
  *d = iCycles;
  return o;
}

const TieCase kTieCases[] = {
    {"last defender: tie for the second greatest x, the greatest met first",
     {{OBJECT_OPPONENT_11, VecPosition(50, 0)},
      {OBJECT_OPPONENT_4, VecPosition(40, 5)},
      {OBJECT_OPPONENT_6, VecPosition(40, -5)}},
     lastDefender,
     OBJECT_OPPONENT_6,
     40},
    {"last defender: tie for the greatest x",
     {{OBJECT_OPPONENT_4, VecPosition(40, 5)}, {OBJECT_OPPONENT_6, VecPosition(40, -5)}},
     lastDefender,
     OBJECT_OPPONENT_4,
     40},
    {"fastest: tie of the cycle counts",
     {{OBJECT_TEAMMATE_2, VecPosition(0, 5)}, {OBJECT_TEAMMATE_5, VecPosition(0, -5)}},
     fastestToOrigin,
     OBJECT_TEAMMATE_5,
     -1},
};

class PlayerSetWalkTieTest : public ::testing::TestWithParam<TieCase> {};

TEST_P(PlayerSetWalkTieTest, TieGoesToTheHigherNumber) {
  tieworld::expectTieCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Queries, PlayerSetWalkTieTest, ::testing::ValuesIn(kTieCases),
                         tieworld::tieCaseName<PlayerWorldModel>);

}  // namespace
