#pragma once
// A world model fed as the reception thread feeds it, and a scratch folder, for the coach's tests.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "support/ScratchDir.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace coachtest {

// The world model of an online coach of "Vorlaxa" on the left side.
struct CoachWorld {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm{&ss, &ps, nullptr};

  CoachWorld() {
    wm.setTeamName("Vorlaxa");
    setSide(SIDE_LEFT);
  }

  void setSide(SideT side) {
    worldupdate::setSide(wm, side);
    wm.refreshView();
  }
  void setPlayMode(PlayModeT pm) {
    worldupdate::setPlayMode(wm, pm);
    wm.refreshView();
  }
  // The play mode as a referee message would set it, left for the coach's next wait.
  void setPlayModeForUpdate(PlayModeT pm) { worldupdate::setPlayMode(wm, pm); }
  void setOpponentTeamName(const char* strName) {
    wm.setOpponentTeamName(strName);
    wm.refreshView();
  }
  // A goal of that side, announced by the referee.
  void goal(SideT side) {
    worldupdate::processRefereeMessage(wm, side == SIDE_LEFT ? REFC_GOAL_LEFT : REFC_GOAL_RIGHT,
                                       wm.getStateForUpdate().getCurrentTime());
    wm.refreshView();
  }

  // A global view of cycle c: the ball at `ball` moving with `vel`, the players in `near` where
  // given, every other player on a line 30 m away from the ball. The coach takes it at once.
  void view(int c, VecPosition ball, VecPosition vel = VecPosition(0, 0),
            const std::map<ObjectT, VecPosition>& near = {}) {
    apply(c, ball, vel, near);
    wm.refreshView();
  }
  // The same, left for the coach's next wait; a player in `unseen` is left out of the view.
  void apply(int c, VecPosition ball, VecPosition vel = VecPosition(0, 0),
             const std::map<ObjectT, VecPosition>& near = {},
             const std::set<ObjectT>& unseen = {}) {
    Time time(c, 0);
    WorldModel::UpdateBatch batch(wm);
    worldupdate::processSeeGlobalInfo(wm, OBJECT_BALL, time, ball, vel, 0, 0);
    for (int i = 0; i < 22; ++i) {
      ObjectT o = i < 11 ? SoccerTypes::getTeammateObjectFromIndex(i)
                         : SoccerTypes::getOpponentObjectFromIndex(i - 11);
      if (unseen.count(o) != 0) continue;
      auto it = near.find(o);
      VecPosition pos = it != near.end() ? it->second : ball + VecPosition(i - 11.0, 30.0);
      worldupdate::processSeeGlobalInfo(wm, o, time, pos, VecPosition(0, 0), 0, 0);
    }
    worldupdate::setTimeLastSeeGlobalMessage(wm, time);
  }
};

using ScratchDir = support::ScratchDir;

}  // namespace coachtest
