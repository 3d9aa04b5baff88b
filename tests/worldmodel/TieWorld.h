#pragma once

// The fixture of the tie tests (tests/worldmodel/SetWalkTiesTest.cpp for the coach's nearest and
// furthest queries, tests/player/PlayerSetWalkTiesTest.cpp for the player's last-defender and
// fastest queries): a world model of type Model with one global view at cycle 10 listing some
// placed players and the ball, and a table row naming a query, its expected winner and value.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/VecPosition.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "soccer/SoccerTypes.h"
#include "support/HandOverOf.h"
#include "worldmodel/WorldUpdate.h"

namespace tieworld {

struct Placed {
  ObjectT o;
  VecPosition pos;
};

template <typename Model>
struct TieWorld {
  ServerSettings ss;
  PlayerSettings ps;
  Model wm{&ss, &ps, nullptr};

  explicit TieWorld(const std::vector<Placed>& placed) {
    WorldModel& handOver = support::handOverOf(wm);
    worldupdate::setSide(handOver, SIDE_LEFT);
    Time t(10, 0);
    worldupdate::processSeeGlobalInfo(handOver, OBJECT_BALL, t, VecPosition(0, 0),
                                      VecPosition(0, 0), 0, 0);
    for (const Placed& p : placed)
      worldupdate::processSeeGlobalInfo(handOver, p.o, t, p.pos, VecPosition(0, 0), 0, 0);
    worldupdate::setTimeLastSeeGlobalMessage(handOver, t);
    handOver.refreshView();
  }
};

// dExpected below 0: the value the query writes is not checked.
template <typename Model>
struct TieCase {
  const char* strName;
  std::vector<Placed> placed;
  std::function<ObjectT(Model&, double*)> query;
  ObjectT objExpected;
  double dExpected;
};

template <typename Model>
void PrintTo(const TieCase<Model>& c, std::ostream* os) {
  *os << c.strName;
}

// Runs one row: the winner, and the value when the row names one.
template <typename Model>
void expectTieCase(const TieCase<Model>& c) {
  TieWorld<Model> world(c.placed);
  double d = -12345;
  EXPECT_EQ(c.objExpected, c.query(world.wm, &d));
  if (c.dExpected >= 0) {
    EXPECT_DOUBLE_EQ(c.dExpected, d);
  }
}

// A row's name as a test name: its letters and digits.
template <typename Model>
std::string tieCaseName(const ::testing::TestParamInfo<TieCase<Model>>& info) {
  std::string s;
  for (const char* p = info.param.strName; *p != '\0'; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) s += *p;
  return s;
}

}  // namespace tieworld
