// The player-side queries: offside line, fastest player to the ball or a point (ties to the
// higher-numbered player), strategic positions, areas and counts, and the agent's situation.
#include <cmath>
#include <functional>

#include "PlayerTestSupport.h"
#include "worldmodel/WorldUpdate.h"

namespace {

class PlayerQueries : public PlayerWorldModelTest {
 protected:
  // The agent far away in a corner, so that it takes part in no race.
  Placed agentAside() { return {agent(), VecPosition(-50, 30)}; }
};

// Runs `f` with stderr captured and returns everything it printed, so tests can compare exact
// warning texts.
std::string captureStderr(const std::function<void()>& f) {
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST_F(PlayerQueries, OffsideLineIsTheSecondDeepestOpponentUnlessNoGoalieIsKnown) {
  // Each case lists the opponents placed, the defender expected and the x that must be written
  // back.
  struct Case {
    const char* strName;
    std::vector<Placed> opponents;
    ObjectT objExpected;
    double dExpected;
  } cases[] = {
      {"goalie in its goal",
       {{OBJECT_OPPONENT_1, {50, 0}}, {OBJECT_OPPONENT_4, {30, 3}}, {OBJECT_OPPONENT_6, {20, 0}}},
       OBJECT_OPPONENT_4,
       30},
      {"no goalie, deepest before 36",
       {{OBJECT_OPPONENT_4, {30, 3}}, {OBJECT_OPPONENT_6, {20, 0}}},
       OBJECT_OPPONENT_4,
       30},
      {"no goalie, deepest beyond 36",
       {{OBJECT_OPPONENT_5, {40, 20}}, {OBJECT_OPPONENT_6, {20, 0}}},
       OBJECT_OPPONENT_6,
       20},
      {"tie behind the goalie",
       {{OBJECT_OPPONENT_1, {50, 0}}, {OBJECT_OPPONENT_3, {30, 3}}, {OBJECT_OPPONENT_8, {30, -3}}},
       OBJECT_OPPONENT_8,
       30},
      {"only own half", {{OBJECT_OPPONENT_2, {-10, 0}}}, OBJECT_ILLEGAL, 0},
  };
  int iCycle = 0;
  for (const Case& c : cases) {
    std::vector<Placed> objects = c.opponents;
    objects.push_back(agentAside());
    objects.push_back({OBJECT_BALL, VecPosition(-20, 0)});
    iCycle += 20;  // every earlier sighting is stale by now
    cycle(iCycle, objects);
    // Starts at -1 so that the case with no defender proves the call writes 0 and does not leave
    // the value untouched.
    double dX = -1;
    EXPECT_EQ(wm.getLastOpponentDefender(&dX), c.objExpected) << c.strName;
    EXPECT_DOUBLE_EQ(dX, c.dExpected) << c.strName;
  }
}

// Opponent 4 at x 30 with the ball at 20 puts the line at 30, and the agent at -50 is onside. With
// the ball moved to 35, beyond the defender, the line follows the ball.
TEST_F(PlayerQueries, OffsideXTakesBallAndRecentTeammateReports) {
  cycle(10, {agentAside(), {OBJECT_OPPONENT_4, {30, 3}}, {OBJECT_BALL, VecPosition(20, 0)}});
  EXPECT_DOUBLE_EQ(wm.getOffsideX(true), 30);
  EXPECT_TRUE(wm.isOnside(agent()));

  cycle(11, {agentAside(), {OBJECT_OPPONENT_4, {30, 3}}, {OBJECT_BALL, VecPosition(35, 0)}});
  EXPECT_DOUBLE_EQ(wm.getOffsideX(false), 35);

  // A teammate's report of 38 stamped cycle 9 is used only when the argument is true. At cycle 11
  // it is two cycles old and wins; at cycle 12 it is three cycles old and dropped, leaving 35.
  wm.setCommOffsideX(38, Time(9, 0));
  cycle(11, {});
  EXPECT_DOUBLE_EQ(wm.getOffsideX(true), 38);  // two cycles old
  EXPECT_DOUBLE_EQ(wm.getOffsideX(false), 35);
  cycle(12, {});
  EXPECT_DOUBLE_EQ(wm.getOffsideX(true), 35);  // three cycles old: forgotten

  // The agent stands short of the ball's x of 35 but past opponent 4 at 30, and is expected not
  // onside.
  cycle(13, {{agent(), VecPosition(34.6, 0)},
             {OBJECT_OPPONENT_4, {30, 3}},
             {OBJECT_BALL, VecPosition(35, 0)}});
  EXPECT_FALSE(wm.isOnside(agent()));
}

// Distances to the ball at the origin: teammate 1 is 1 m away, teammates 3 and 7 are 6 m away, and
// opponents 2 and 9 are both 3 m away. The opponents' tie goes to 9, the higher number.
TEST_F(PlayerQueries, FastestToTheBallPerSetWithTiesToTheHigherNumber) {
  cycle(5, {agentAside(),
            {OBJECT_BALL, VecPosition(0, 0)},
            {OBJECT_TEAMMATE_1, VecPosition(-1, 0)},
            {OBJECT_TEAMMATE_3, VecPosition(6, 0)},
            {OBJECT_TEAMMATE_7, VecPosition(-6, 0)},
            {OBJECT_OPPONENT_2, VecPosition(0, 3)},
            {OBJECT_OPPONENT_9, VecPosition(0, -3)}});
  int iCycles = -1;
  EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_TEAMMATES, OBJECT_BALL, &iCycles), OBJECT_TEAMMATE_1);
  EXPECT_EQ(iCycles, 0);  // within kicking distance already
  // No goalie is identified in this scene (teammate 1 stands far from its goal), so the
  // no-goalie set leaves nobody out.
  EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL, &iCycles),
            OBJECT_TEAMMATE_1);
  EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_OPPONENTS, OBJECT_BALL, &iCycles), OBJECT_OPPONENT_9);
  // Over all players, teammate 1 at 1 m beats both opponents at 3 m. The agent, far aside, is not
  // the fastest teammate.
  EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_PLAYERS, OBJECT_BALL, &iCycles), OBJECT_TEAMMATE_1);
  EXPECT_TRUE(wm.isBallInOurPossesion());
  EXPECT_FALSE(wm.amIFastestAgentTo(OBJECT_SET_TEAMMATES, OBJECT_BALL));

  // The point form: the same tie between the two opponents.
  EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_OPPONENTS, VecPosition(0, 0), VecPosition(0, 0),
                                 ss.getBallDecay(), &iCycles),
            OBJECT_OPPONENT_9);
  // The point form reports the winner's cycles, which equal its own prediction to that point.
  EXPECT_EQ(iCycles, wm.predictNrCyclesToPoint(OBJECT_OPPONENT_9, VecPosition(0, 0)));
}

// Teammate 1 in front of its own goal is the goalie and the nearest to the ball: the no-goalie
// set leaves it out, and the tie between teammates 3 and 7 goes to the higher number.
TEST_F(PlayerQueries, FastestWithoutTheGoalieLeavesOutTheGoalieFound) {
  int iCycles = -1;
  const VecPosition posBall(-44, 0);
  cycle(6, {agentAside(),
            {OBJECT_BALL, posBall},
            {OBJECT_TEAMMATE_1, VecPosition(-48, 0)},
            {OBJECT_TEAMMATE_3, VecPosition(-44, 6)},
            {OBJECT_TEAMMATE_7, VecPosition(-44, -6)}});
  // The goalie must be identified first, or the no-goalie set below would not differ from the full
  // set.
  ASSERT_EQ(view().getOwnGoalieType(), OBJECT_TEAMMATE_1);
  EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_TEAMMATES, OBJECT_BALL, &iCycles), OBJECT_TEAMMATE_1);
  // With teammate 1 left out, teammates 3 and 7 are both 6 m from the ball at (-44, 0), so the tie
  // goes to 7.
  EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL, &iCycles),
            OBJECT_TEAMMATE_7);
  EXPECT_EQ(iCycles, wm.predictNrCyclesToPoint(OBJECT_TEAMMATE_7, posBall));
}

// The ball moves at 1.5 per cycle along +x, towards teammate 4 at x 15 and away from opponent 2 at
// x -4.
TEST_F(PlayerQueries, FastestToARollingBallMeetsItOnItsPath) {
  // The ball rolls towards teammate 4 and away from opponent 2.
  cycle(5, {agentAside(),
            {OBJECT_BALL, VecPosition(0, 0), VecPosition(1.5, 0)},
            {OBJECT_TEAMMATE_4, VecPosition(15, 0)},
            {OBJECT_OPPONENT_2, VecPosition(-4, 0)}});
  int iCycles = -1;
  EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_PLAYERS, OBJECT_BALL, &iCycles), OBJECT_TEAMMATE_4);
  // The meeting point is read from the feature the search leaves behind. Its positive x shows it
  // lies ahead on the ball's path, and teammate 4 reaches it within the cycles reported.
  VecPosition posMeet = wm.getFeature(FEATURE_FASTEST_PLAYER_TO_BALL).getVec();
  EXPECT_LE(wm.predictNrCyclesToPoint(OBJECT_TEAMMATE_4, posMeet), iCycles);
  EXPECT_GT(posMeet.getX(), 0);
}

TEST_F(PlayerQueries, FastestToAPlayerAndTheAgentsInterceptionPoint) {
  cycle(5, {{agent(), VecPosition(0, 0), VecPosition(0, 0), 0, 0},
            {OBJECT_BALL, VecPosition(6, 0)},
            {OBJECT_OPPONENT_5, VecPosition(20, 0)},
            {OBJECT_TEAMMATE_2, VecPosition(18, 0)},
            {OBJECT_TEAMMATE_8, VecPosition(22, 4)}});
  int iCycles = -1;
  // Teammate 2 is 2 m from opponent 5; teammate 8 at (22, 4) is about 4.5 m away.
  EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_TEAMMATES, OBJECT_OPPONENT_5, &iCycles),
            OBJECT_TEAMMATE_2);
  // Opponent 5 is taken to run on along its body (0 degrees): it is met further on.
  EXPECT_GE(iCycles, wm.predictNrCyclesToPoint(OBJECT_TEAMMATE_2, VecPosition(20, 0)));
  // Upper bound so that an unbounded chase along the opponent's body would fail the test.
  EXPECT_LE(iCycles, 30);
  // The agent is the fastest teammate to the ball and its interception point is on the ball.
  EXPECT_TRUE(wm.amIFastestAgentTo(OBJECT_SET_TEAMMATES, OBJECT_BALL));
  Feature f = wm.getFeature(FEATURE_INTERCEPTION_POINT_BALL);
  EXPECT_EQ(f.getObject(), agent());
  EXPECT_EQ(f.getVec(), VecPosition(6, 0));
  // The feature's info is the absolute cycle of arrival: info minus the current cycle 5 equals the
  // predicted cycles to the ball at (6, 0).
  EXPECT_EQ(static_cast<int>(f.getInfo()) - 5,
            wm.predictNrCyclesToPoint(agent(), VecPosition(6, 0)));
}

TEST_F(PlayerQueries, FastestRefusesOtherSetsAndCountsInterceptCalls) {
  cycle(5, {agentAside(), {OBJECT_BALL, VecPosition(0, 0)}});
  // A set that holds no players is refused with `OBJECT_ILLEGAL` and a message naming the set by
  // its number.
  std::string err = captureStderr(
      [&] { EXPECT_EQ(wm.getFastestInSetTo(OBJECT_SET_FLAGS, OBJECT_BALL), OBJECT_ILLEGAL); });
  EXPECT_EQ(err, "WorldModel::getFastestInSetTo unknown set: 4\n");

  // Four calls in one cycle print nothing. The fifth warns with the player number and the call
  // count, 5 and 5. A new cycle resets the count.
  err = captureStderr([&] {
    for (int i = 0; i < 4; ++i) wm.createInterceptFeatures();
  });
  EXPECT_EQ(err, "");
  err = captureStderr([&] { wm.createInterceptFeatures(); });
  EXPECT_EQ(err, "5 called createIntercept too often: 5\n");
  cycle(6, {});
  err = captureStderr([&] { wm.createInterceptFeatures(); });
  EXPECT_EQ(err, "");
}

TEST_F(PlayerQueries, StrategicPositionFollowsThePlayMode) {
  cycle(3, {agentAside(), {OBJECT_BALL, VecPosition(10, 5)}, {OBJECT_OPPONENT_3, {12, 5}}});
  const double dMaxY = ps.getMaxYPercentage();

  worldupdate::setPlayMode(wm.handOver(), PM_BEFORE_KICK_OFF);
  wm.handOver().refreshView();
  // Before kick-off every index is asked of the formation with the ball at the origin and the x
  // cap -2.
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(wm.getStrategicPosition(i),
              formations.getStrategicPosition(i, VecPosition(0, 0), -2, false, dMaxY))
        << i;

  // On the opponents' goal kick the formation is asked about (26, 5), and the cap is the
  // offside-based `dMaxX`, which is at least -0.5, further limited to 35.
  worldupdate::setPlayMode(wm.handOver(), PM_GOAL_KICK_RIGHT);  // the opponents' goal kick
  wm.handOver().refreshView();
  double dMaxX = std::max(-0.5, wm.getOffsideX(false) - 2.5);
  EXPECT_EQ(
      wm.getStrategicPosition(6),
      formations.getStrategicPosition(6, VecPosition(26, 5), std::min(dMaxX, 35.0), false, dMaxY));

  // On our own goal kick the formation is asked about (-21.25, 5) with `dMaxX` uncapped.
  worldupdate::setPlayMode(wm.handOver(), PM_GOAL_KICK_LEFT);  // our goal kick
  wm.handOver().refreshView();
  EXPECT_EQ(wm.getStrategicPosition(6),
            formations.getStrategicPosition(6, VecPosition(-21.25, 5), dMaxX, false, dMaxY));
  // -1 is the own place in the formation (index 4).
  EXPECT_EQ(wm.getStrategicPosition(-1), wm.getStrategicPosition(4));

  // A player number beyond the team is reported on stderr with the number given.
  std::string err = captureStderr([&] { wm.getStrategicPosition(12); });
  EXPECT_NE(err.find("WM:getStrategicPosition with player nr 12"), std::string::npos);
}

TEST_F(PlayerQueries, ClosestPlayerInFormation) {
  worldupdate::setPlayMode(wm.handOver(), PM_BEFORE_KICK_OFF);
  cycle(3, {agentAside(), {OBJECT_BALL, VecPosition(0, 0)}});
  VecPosition pos6 = wm.getStrategicPosition(6);
  // Leaving out teammate 7, the player at index 6, makes another index the closest to spot 6.
  EXPECT_EQ(wm.getClosestPlayerInFormationTo(pos6), 6);
  EXPECT_NE(wm.getClosestPlayerInFormationTo(pos6, false, OBJECT_TEAMMATE_7), 6);
  VecPosition posGoalie = wm.getStrategicPosition(0);
  // The goalie's own spot returns index 0 only when the second argument is true.
  EXPECT_EQ(wm.getClosestPlayerInFormationTo(posGoalie, true), 0);
  EXPECT_NE(wm.getClosestPlayerInFormationTo(posGoalie, false), 0);
}

TEST_F(PlayerQueries, CountsInAreasTakeFreshOpponentsOnly) {
  // Opponent 8 is seen only at cycle 1; by cycle 20 it counts in no area below.
  cycle(1, {{OBJECT_OPPONENT_8, VecPosition(20, 20)}});  // stale by cycle 20
  cycle(20, {agentAside(),
             {OBJECT_OPPONENT_2, VecPosition(10, 0)},
             {OBJECT_OPPONENT_3, VecPosition(11, 1)},
             {OBJECT_OPPONENT_5, VecPosition(-10, -10)}});
  Rect rect(VecPosition(0, -5), VecPosition(20, 5));
  // Opponents 2 and 3 lie in the rectangle. Without a rectangle, all three fresh opponents count,
  // but not the stale opponent 8.
  EXPECT_EQ(wm.getNrInSetInRectangle(OBJECT_SET_OPPONENTS, &rect), 2);
  EXPECT_EQ(wm.getNrInSetInRectangle(OBJECT_SET_OPPONENTS), 3);
  // Opponent 3 at (11, 1) is about 1.41 m from (10, 0), inside the 2 m circle together with
  // opponent 2.
  EXPECT_EQ(wm.getNrInSetInCircle(OBJECT_SET_OPPONENTS, Circle(VecPosition(10, 0), 2)), 2);
  EXPECT_EQ(wm.getNrInSetInCone(OBJECT_SET_OPPONENTS, 0.25, VecPosition(0, 0), VecPosition(20, 0)),
            2);
  // Opponents 2 and 3 near the +x line make that pass unsafe. Nobody stands near the line towards
  // (0, 20).
  EXPECT_TRUE(wm.isEmptySpace(VecPosition(20, 20), 3));
  EXPECT_FALSE(wm.isLinhaDePasseSegura(VecPosition(0, 0), VecPosition(20, 0)));
  EXPECT_TRUE(wm.isLinhaDePasseSegura(VecPosition(0, 0), VecPosition(0, 20)));
  EXPECT_EQ(wm.getQuantidadeMarcadores(OBJECT_OPPONENT_2, 2), 1);  // not itself
  // Expected is opponent 5, the only one in the own half, at (-10, -10).
  EXPECT_EQ(wm.getOponenteMaisPerigoso(), OBJECT_OPPONENT_5);
  // Opponents 2 and 3 are both about 0.707 m from (10.5, 0.5), so the order rests on the tie rule.
  std::vector<ObjectT> close = wm.getListCloseOpponents(VecPosition(10.5, 0.5), 2);
  ASSERT_EQ(close.size(), 2u);
  EXPECT_EQ(close[0], OBJECT_OPPONENT_3);  // equal distances: the higher number first
  // Forward walk: opponent 1 was never seen.
  EXPECT_EQ(wm.getFirstEmptySpotInSet(OBJECT_SET_OPPONENTS), OBJECT_OPPONENT_1);
  // The agent itself is never an empty spot.
  EXPECT_NE(wm.getFirstEmptySpotInSet(OBJECT_SET_TEAMMATES), agent());
}

TEST_F(PlayerQueries, MarkingPositionLiesBetweenOpponentAndTarget) {
  cycle(1, {agentAside(), {OBJECT_OPPONENT_2, VecPosition(-30, 0)}, {OBJECT_BALL, {-30, 10}}});
  // Opponent 2 at (-30, 0). Marking at 2 m towards the goal gives (-32, 0), and towards the ball
  // at (-30, 10) gives (-30, 2). The bisector of the goal's direction (180) and the ball's (90)
  // gives 135.
  EXPECT_NEAR(wm.getMarkingPosition(OBJECT_OPPONENT_2, 2, MARK_GOAL).getDistanceTo({-32, 0}), 0,
              1e-9);
  VecPosition posBall = wm.getMarkingPosition(OBJECT_OPPONENT_2, 2, MARK_BALL);
  EXPECT_NEAR(posBall.getX(), -30, 1e-9);
  EXPECT_NEAR(posBall.getY(), 2, 1e-9);
  VecPosition posBis = wm.getMarkingPosition(OBJECT_OPPONENT_2, 2, MARK_BISECTOR);
  EXPECT_NEAR((posBis - VecPosition(-30, 0)).getDirection(), 135, 1e-9);
}

TEST_F(PlayerQueries, SituationOfTheAgent) {
  cycle(10, {{agent(), VecPosition(0, 0), VecPosition(0, 0), 0, 0},
             {OBJECT_BALL, VecPosition(1, 0)},
             {OBJECT_OPPONENT_4, VecPosition(2, 0), VecPosition(0, 0), 180, 0}});
  cycle(14, {});
  // Opponent 4 was last seen at cycle 10 and it is now cycle 14: four cycles at the maximum speed.
  // The same holds for the ball at its maximum speed.
  EXPECT_DOUBLE_EQ(wm.getMaxTraveledDistance(OBJECT_OPPONENT_4), 4 * ss.getPlayerSpeedMax());
  EXPECT_DOUBLE_EQ(wm.getMaxTraveledDistance(OBJECT_BALL), 4 * ss.getBallSpeedMax());
  // With the ball 1 m straight ahead of the agent facing 0 degrees, the expected success is 1
  // minus (1 / tackle distance) raised to the tackle exponent. Opponent 4 faces the same ball from
  // the other side at the same distance.
  double dExpected = 1 - std::pow(1.0 / ss.getTackleDist(), ss.getTackleExponent());
  EXPECT_NEAR(wm.getProbTackleSucceeds(), dExpected, 1e-12);
  EXPECT_NEAR(wm.getProbTackleClosestOpp(), dExpected, 1e-12);  // facing the ball 1 m away
  // x -40 lies inside the own penalty area and x -30 outside it.
  EXPECT_TRUE(wm.isInOwnPenaltyArea(VecPosition(-40, 10)));
  EXPECT_FALSE(wm.isInOwnPenaltyArea(VecPosition(-30, 10)));
  EXPECT_TRUE(wm.isGrandeAreaATT(VecPosition(40, -10)));
}
