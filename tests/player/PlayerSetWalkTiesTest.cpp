// Exact ties in the player's last-defender and fastest queries, which walk their sets like the
// nearest and furthest queries (tests/worldmodel/SetWalkTiesTest.cpp): the highest object first,
// a member displacing a kept one only when strictly better, so a tie goes to the higher-numbered
// member, for the first place and for the second place alike.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "player/PlayerWorldModel.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"

namespace {

struct Placed {
  ObjectT o;
  VecPosition pos;
};

// A world model with one global view at cycle 10 listing `placed` and the ball.
struct TieWorld {
  ServerSettings ss;
  PlayerSettings ps;
  PlayerWorldModel wm{&ss, &ps, nullptr};

  explicit TieWorld(const std::vector<Placed>& placed) {
    wm.setSide(SIDE_LEFT);
    Time t(10, 0);
    wm.processSeeGlobalInfo(OBJECT_BALL, t, VecPosition(0, 0), VecPosition(0, 0), 0, 0);
    for (const Placed& p : placed) wm.processSeeGlobalInfo(p.o, t, p.pos, VecPosition(0, 0), 0, 0);
    wm.setTimeLastSeeGlobalMessage(t);
    wm.refreshView();
  }
};

struct TieCase {
  const char* strName;
  std::vector<Placed> placed;
  std::function<ObjectT(PlayerWorldModel&, double*)> query;
  ObjectT objExpected;
  double dExpected;
};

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

void PrintTo(const TieCase& c, std::ostream* os) {
  *os << c.strName;
}

class PlayerSetWalkTieTest : public ::testing::TestWithParam<TieCase> {};

TEST_P(PlayerSetWalkTieTest, TieGoesToTheHigherNumber) {
  const TieCase& c = GetParam();
  TieWorld world(c.placed);
  double d = -12345;
  EXPECT_EQ(c.objExpected, c.query(world.wm, &d));
  if (c.dExpected >= 0) {
    EXPECT_DOUBLE_EQ(c.dExpected, d);
  }
}

INSTANTIATE_TEST_SUITE_P(Queries, PlayerSetWalkTieTest, ::testing::ValuesIn(kTieCases),
                         [](const ::testing::TestParamInfo<TieCase>& info) {
                           std::string s;
                           for (const char* p = info.param.strName; *p != '\0'; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) s += *p;
                           return s;
                         });

}  // namespace
