// The coach's queries asked of a plain WorldState filled by hand: no world model, no threads.
// The play-mode predicates for both sides, the tie rule of the nearest-member walk, and the
// wedge of the passing corridor.

#include <gtest/gtest.h>

#include <cmath>

#include "worldmodel/CoachQueries.h"
#include "worldmodel/CoachView.h"

namespace {

const Time kNow(10, 0);

// A coach's picture at cycle 10 on `side`, in play mode pm.
WorldState stateOf(SideT side, PlayModeT pm) {
  WorldState state;
  state.sideSide = side;
  state.playMode = pm;
  state.timeLastRecvSeeMessage = kNow;
  return state;
}

void place(WorldState& state, ObjectT o, VecPosition pos) {
  coachview::storeSeeGlobalObject(state, o, kNow, pos, VecPosition(0, 0), 0, 0);
}

// ---------------------------------------------------------------------------- play modes

struct ModeRow {
  PlayModeT pm;
  SideT side;
  bool (*query)(const WorldState&, PlayModeT);
  bool bExpected;
};

// Each mode asked from the left and from the right: "Us" for one side is "Them" for the
// other, and the faults (offside, free-kick fault, back pass) give the dead ball to the side
// that did not commit them.
const ModeRow kModeRows[] = {
    {PM_KICK_OFF_LEFT, SIDE_LEFT, coachview::isKickOffUs, true},
    {PM_KICK_OFF_LEFT, SIDE_RIGHT, coachview::isKickOffUs, false},
    {PM_KICK_OFF_LEFT, SIDE_RIGHT, coachview::isKickOffThem, true},
    {PM_KICK_IN_RIGHT, SIDE_RIGHT, coachview::isKickInUs, true},
    {PM_KICK_IN_RIGHT, SIDE_LEFT, coachview::isKickInThem, true},
    {PM_CORNER_KICK_RIGHT, SIDE_LEFT, coachview::isCornerKickUs, false},
    {PM_GOAL_KICK_LEFT, SIDE_RIGHT, coachview::isGoalKickThem, true},
    {PM_INDIRECT_FREE_KICK_RIGHT, SIDE_RIGHT, coachview::isFreeKickUs, true},
    {PM_INDIRECT_FREE_KICK_RIGHT, SIDE_LEFT, coachview::isFreeKickThem, true},
    {PM_OFFSIDE_LEFT, SIDE_LEFT, coachview::isOffsideUs, true},
    {PM_OFFSIDE_LEFT, SIDE_LEFT, coachview::isDeadBallUs, false},
    {PM_OFFSIDE_LEFT, SIDE_RIGHT, coachview::isDeadBallUs, true},
    {PM_BACK_PASS_RIGHT, SIDE_LEFT, coachview::isDeadBallUs, true},
    {PM_BACK_PASS_RIGHT, SIDE_LEFT, coachview::isBackPassThem, true},
    {PM_FREE_KICK_FAULT_LEFT, SIDE_RIGHT, coachview::isFreeKickFaultThem, true},
    {PM_FREE_KICK_FAULT_LEFT, SIDE_RIGHT, coachview::isDeadBallThem, false},
    {PM_PENALTY_SETUP_RIGHT, SIDE_RIGHT, coachview::isPenaltyUs, true},
    {PM_PENALTY_TAKEN_LEFT, SIDE_RIGHT, coachview::isPenaltyThem, true},
    {PM_GOAL_LEFT, SIDE_RIGHT, coachview::isBeforeKickOff, true},
    {PM_PLAY_ON, SIDE_LEFT, coachview::isBeforeKickOff, false},
    // Without a side no predicate about a team holds, whichever mode.
    {PM_KICK_OFF_LEFT, SIDE_ILLEGAL, coachview::isKickOffUs, false},
    {PM_KICK_OFF_RIGHT, SIDE_ILLEGAL, coachview::isKickOffThem, false},
    {PM_OFFSIDE_RIGHT, SIDE_ILLEGAL, coachview::isDeadBallThem, false},
};

TEST(CoachQueriesTest, PlayModePredicatesFromEitherSide) {
  for (const ModeRow& row : kModeRows) {
    // Once as the state's own mode (PM_ILLEGAL), once passed in over a different state mode.
    WorldState own = stateOf(row.side, row.pm);
    WorldState other = stateOf(row.side, PM_PLAY_ON);
    SCOPED_TRACE(testing::Message() << "mode " << row.pm << " side " << row.side);
    EXPECT_EQ(row.query(own, PM_ILLEGAL), row.bExpected);
    EXPECT_EQ(row.query(other, row.pm), row.bExpected);
  }
}

TEST(CoachQueriesTest, PenaltyMayBeTakenOnlyWhenReadyOrTaken) {
  EXPECT_TRUE(coachview::isPenaltyAutorizado(stateOf(SIDE_LEFT, PM_PENALTY_READY_RIGHT)));
  EXPECT_TRUE(coachview::isPenaltyAutorizado(stateOf(SIDE_RIGHT, PM_PENALTY_TAKEN_LEFT)));
  EXPECT_FALSE(coachview::isPenaltyAutorizado(stateOf(SIDE_LEFT, PM_PENALTY_SETUP_LEFT)));
}

// ---------------------------------------------------------------------------- nearest members

TEST(CoachQueriesTest, ExactTieGoesToTheHigherNumberedMemberForFirstAndSecond) {
  WorldState state = stateOf(SIDE_LEFT, PM_PLAY_ON);
  // Mirror images around the origin: 2 and 7 at 3 m, 4 and 9 at 5 m.
  place(state, OBJECT_TEAMMATE_2, VecPosition(3, 0));
  place(state, OBJECT_TEAMMATE_7, VecPosition(-3, 0));
  place(state, OBJECT_TEAMMATE_4, VecPosition(0, 5));
  place(state, OBJECT_TEAMMATE_9, VecPosition(0, -5));
  double dDist = 0;
  EXPECT_EQ(coachview::getClosestInSetTo(state, OBJECT_SET_TEAMMATES, VecPosition(0, 0), &dDist),
            OBJECT_TEAMMATE_7);
  EXPECT_DOUBLE_EQ(dDist, 3.0);
  // Seen from teammate 7, 2 is 6 m away; 4 and 9 tie at sqrt(34).
  EXPECT_EQ(coachview::getClosestInSetTo(state, OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_7, &dDist),
            OBJECT_TEAMMATE_9);
  EXPECT_EQ(
      coachview::getSecondClosestInSetTo(state, OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_7, &dDist),
      OBJECT_TEAMMATE_4);
  EXPECT_DOUBLE_EQ(dDist, std::sqrt(34.0));
  // Nobody of the other team: OBJECT_ILLEGAL and the start distance.
  EXPECT_EQ(coachview::getClosestInSetTo(state, OBJECT_SET_OPPONENTS, VecPosition(0, 0), &dDist),
            OBJECT_ILLEGAL);
  EXPECT_DOUBLE_EQ(dDist, 1000.0);
}

TEST(CoachQueriesTest, MembersBelowTheStateThresholdAreLeftOut) {
  WorldState state = stateOf(SIDE_LEFT, PM_PLAY_ON);
  place(state, OBJECT_OPPONENT_3, VecPosition(1, 0));
  place(state, OBJECT_OPPONENT_5, VecPosition(10, 0));
  state.timeLastRecvSeeMessage = Time(15, 0);  // both records five cycles old: confidence 0.95
  EXPECT_EQ(coachview::getClosestInSetTo(state, OBJECT_SET_OPPONENTS, VecPosition(0, 0)),
            OBJECT_OPPONENT_3);
  state.dPlayerConfThr = 0.96;
  EXPECT_EQ(coachview::getClosestInSetTo(state, OBJECT_SET_OPPONENTS, VecPosition(0, 0)),
            OBJECT_ILLEGAL);
}

// ---------------------------------------------------------------------------- passing wedge

struct WedgeRow {
  const char* strName;
  VecPosition pos;
  bool bInside;
};

// From (0, 0) towards (20, 0), 0.5 m wide per metre of length on each side.
const WedgeRow kWedgeRows[] = {
    {"on the axis", VecPosition(10, 0), true},
    {"just inside the edge", VecPosition(10, 4.9), true},
    {"just outside the edge", VecPosition(10, -5.1), false},
    {"on the edge itself", VecPosition(10, 5), false},
    {"the apex", VecPosition(0, 0), false},
    {"behind the apex", VecPosition(-2, 0), false},
    {"beyond the far end", VecPosition(21, 0), false},
};

TEST(CoachQueriesTest, WedgeOpensFromTheStartAndEndsAtTheTarget) {
  for (const WedgeRow& row : kWedgeRows) {
    WorldState state = stateOf(SIDE_LEFT, PM_PLAY_ON);
    place(state, OBJECT_OPPONENT_6, row.pos);
    EXPECT_EQ(coachview::estaDentroTriangulo(state, OBJECT_OPPONENT_6, 0.5, VecPosition(0, 0),
                                             VecPosition(20, 0)),
              row.bInside)
        << row.strName;
  }
}

}  // namespace
