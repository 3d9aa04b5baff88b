#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

// One object of a global view as a test writes it.
struct SeenObject {
  ObjectT o;
  VecPosition pos;
  VecPosition vel = VecPosition(0, 0);
  AngDeg angBody = 0;
  AngDeg angNeck = 0;
};

// A world model over default parameter sets, fed through the update operations as the reception
// thread feeds it, and read after a refresh as the coach reads it.
class WorldModelTest : public ::testing::Test {
 protected:
  WorldModelTest() { ps.setServerTimeOut(0); }

  // Applies a global view of cycle `iCycle` (stopped count 0) listing `objects`.
  void applyView(int iCycle, const std::vector<SeenObject>& objects) {
    Time time(iCycle, 0);
    for (const SeenObject& s : objects)
      worldupdate::processSeeGlobalInfo(wm, s.o, time, s.pos, s.vel, s.angBody, s.angNeck);
    worldupdate::setTimeLastSeeGlobalMessage(wm, time);
  }
  // The same, then the reader takes the picture.
  void seeGlobal(int iCycle, const std::vector<SeenObject>& objects) {
    applyView(iCycle, objects);
    wm.refreshView();
  }
  // Every player and the ball, players spread over the field by their number.
  static std::vector<SeenObject> everyone() {
    std::vector<SeenObject> objects{{OBJECT_BALL, VecPosition(1, 2)}};
    for (int i = 0; i < 11; ++i) {
      objects.push_back({SoccerTypes::getTeammateObjectFromIndex(i), VecPosition(-5.0 * i, i)});
      objects.push_back({SoccerTypes::getOpponentObjectFromIndex(i), VecPosition(5.0 * i, -i)});
    }
    return objects;
  }

  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm{&ss, &ps, nullptr};
};

// Every ObjectT value a test of totality tries: the whole table, its neighbours and extremes.
inline std::vector<ObjectT> everyObjectValue() {
  std::vector<ObjectT> values;
  for (int i = -3; i <= OBJECT_MAX_OBJECTS + 3; ++i) values.push_back(static_cast<ObjectT>(i));
  values.push_back(static_cast<ObjectT>(1000000));
  values.push_back(static_cast<ObjectT>(-1000000));
  values.push_back(static_cast<ObjectT>(2147483647));
  values.push_back(static_cast<ObjectT>(-2147483647 - 1));
  return values;
}
