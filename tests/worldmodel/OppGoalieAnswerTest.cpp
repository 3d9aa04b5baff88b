// The opponent goalie is asked once per member by every walk over the opponents without goalie;
// the picture remembers its answer. Every input of the answer changed alone must change it.

#include <gtest/gtest.h>

#include <functional>

#include "worldmodel/WorldState.h"

namespace {

// Opponent 6 alone, fresh at cycle 10 in front of the right goal: the goalie.
WorldState goalieInFront() {
  WorldState state;
  state.timeLastRecvSeeMessage = Time(10, 0);
  state.dGoalWidth = 14.02;
  state.dPlayerConfThr = 0.88;
  PlayerObject& opponent = state.editMoving().Opponents[5];
  opponent.setGlobalPosition(VecPosition(50, -3), Time(10, 0));
  opponent.setTimeLastSeenByMe(Time(10, 0));
  return state;
}

TEST(OppGoalieAnswer, EachInputChangedAloneChangesTheAnswerOfTheSamePicture) {
  struct Case {
    const char* name;
    std::function<void(WorldState&)> change;
    ObjectT after;
  };
  const Case cases[] = {
      {"nothing", [](WorldState&) {}, OBJECT_OPPONENT_6},
      {"the record moved off the goal",
       [](WorldState& s) {
         s.editMoving().Opponents[5].setGlobalPosition(VecPosition(50, -8), Time(10, 0));
       },
       OBJECT_ILLEGAL},
      {"the goal narrower", [](WorldState& s) { s.dGoalWidth = 5; }, OBJECT_ILLEGAL},
      {"a stricter threshold", [](WorldState& s) { s.dPlayerConfThr = 1.0; }, OBJECT_ILLEGAL},
      {"the sighting grown stale", [](WorldState& s) { s.timeLastRecvSeeMessage = Time(40, 0); },
       OBJECT_ILLEGAL},
  };
  for (const Case& c : cases) {
    WorldState state = goalieInFront();
    EXPECT_EQ(state.getOppGoalieType(), OBJECT_OPPONENT_6) << c.name;
    c.change(state);
    EXPECT_EQ(state.getOppGoalieType(), c.after) << c.name;
    // A copy of a picture answers as the picture does.
    WorldState copy;
    copy.copyChangedFrom(state);
    EXPECT_EQ(copy.getOppGoalieType(), c.after) << c.name;
  }
}

}  // namespace
