// The update operations a game log shares with the live coach have a form over a plain
// WorldState: the rule itself, which the write form runs on its reception copy. Run on the same
// picture, both forms must leave the same state, field by field, whatever the message; and a
// record's score must leave the state the goals counted one by one leave.
#include <functional>
#include <string>
#include <vector>

#include "worldmodel/StatePicture.h"
#include "worldmodel/WorldModelTestSupport.h"
#include "worldmodel/WorldUpdate.h"

namespace {

using statepicture::picture;

// One step of a match applied through either form.
struct Step {
  const char* strWhat;
  std::function<void(WorldModel&)> write;
  std::function<void(WorldState&)> core;
};

// The world model's picture and a plain state that starts as its view, moved on step by step:
// after each step the reader's picture must equal the plain state's.
class UpdateCores : public WorldModelTest {
 protected:
  void expectSameAfterEachStep(const std::vector<Step>& steps) {
    wm.refreshView();
    WorldState plain = wm.getView();
    for (const Step& step : steps) {
      step.write(wm);
      wm.refreshView();
      step.core(plain);
      ASSERT_EQ(picture(wm.getView()), picture(plain)) << "after " << step.strWhat;
    }
  }
};

Step side(SideT s) {
  return {"setSide", [s](WorldModel& w) { worldupdate::setSide(w, s); },
          [s](WorldState& st) { worldupdate::setSide(st, s); }};
}
Step playerNumber(int i) {
  return {"setPlayerNumber", [i](WorldModel& w) { worldupdate::setPlayerNumber(w, i); },
          [i](WorldState& st) { worldupdate::setPlayerNumber(st, i); }};
}
Step playMode(PlayModeT pm) {
  return {"setPlayMode", [pm](WorldModel& w) { worldupdate::setPlayMode(w, pm); },
          [pm](WorldState& st) { worldupdate::setPlayMode(st, pm); }};
}
Step seeTime(int iCycle, int iStopped = 0) {
  const Time t(iCycle, iStopped);
  return {"setTimeLastSeeMessage", [t](WorldModel& w) { worldupdate::setTimeLastSeeMessage(w, t); },
          [t](WorldState& st) { worldupdate::setTimeLastSeeMessage(st, t); }};
}
Step ownGoal() {
  return {"addOneToGoalDiff", [](WorldModel& w) { worldupdate::addOneToGoalDiff(w); },
          [](WorldState& st) { worldupdate::addOneToGoalDiff(st); }};
}
Step opponentGoal() {
  return {"subtractOneFromGoalDiff", [](WorldModel& w) { worldupdate::subtractOneFromGoalDiff(w); },
          [](WorldState& st) { worldupdate::subtractOneFromGoalDiff(st); }};
}

// Both sides of a coach's match, with the play modes whose rule depends on the side (a goal kick
// of the own side is the own goalie's last catch) and those that have none.
TEST_F(UpdateCores, EachCoreLeavesTheStateItsWriteFormLeavesOnTheReceptionCopy) {
  for (SideT s : {SIDE_LEFT, SIDE_RIGHT}) {
    SCOPED_TRACE(s == SIDE_LEFT ? "left" : "right");
    expectSameAfterEachStep({
        side(s),
        playerNumber(0),
        seeTime(1),
        playMode(PM_PLAY_ON),
        seeTime(7),
        playMode(PM_GOAL_KICK_RIGHT),
        ownGoal(),
        seeTime(7, 1),
        playMode(PM_GOAL_KICK_LEFT),
        opponentGoal(),
        opponentGoal(),
        playMode(PM_ILLEGAL),
        seeTime(3000),
        playMode(PM_BEFORE_KICK_OFF),
        playerNumber(5),
    });
  }
}

// A game log gives the score in its team lines; the live coach counts each goal the referee
// announces. Both must leave the same match state, the goal difference included.
TEST_F(UpdateCores, AScoreGivenWholeEqualsItsGoalsCountedOneByOne) {
  struct Case {
    int iOwn;
    int iOpponent;
  };
  for (const Case& c : {Case{0, 0}, Case{3, 1}, Case{0, 4}, Case{2, 2}}) {
    WorldModel counted{&ss, &ps, nullptr};
    for (int i = 0; i < c.iOwn; ++i) worldupdate::addOneToGoalDiff(counted);
    for (int i = 0; i < c.iOpponent; ++i) worldupdate::subtractOneFromGoalDiff(counted);
    counted.refreshView();
    WorldModel given{&ss, &ps, nullptr};
    given.refreshView();
    WorldState whole = given.getView();
    worldupdate::setScore(whole, c.iOwn, c.iOpponent);
    EXPECT_EQ(picture(counted.getView()), picture(whole)) << c.iOwn << ":" << c.iOpponent;
    EXPECT_EQ(c.iOwn - c.iOpponent, whole.iGoalDiff);
  }
}

}  // namespace
