// Movement planning: turn or dash towards a point, cycles to reach it, collisions with the ball,
// interception and the blind zone.
#include <cmath>

#include "PlayerTestSupport.h"
#include "worldmodel/MotionPrediction.h"

namespace {

class MovementPlanning : public PlayerWorldModelTest {};

}  // namespace

TEST_F(MovementPlanning, TargetStraightAheadGivesADashNeverATurn) {
  struct Case {
    AngDeg angBody;
    VecPosition posTo;
  } cases[] = {{0, {10, 0}}, {0, {1.5, 0}}, {0, {40, 0.5}}, {90, {0, 12}}, {-135, {-7, -7}}};
  for (const Case& c : cases) {
    cycle(1, {{agent(), VecPosition(0, 0), VecPosition(0, 0), c.angBody, 0}});
    SoccerCommand soc = wm.predictCommandToMoveToPos(agent(), c.posTo, 1);
    EXPECT_EQ(soc.commandType, CMD_DASH) << c.posTo;
    EXPECT_GT(soc.dPower, 0) << c.posTo;
    EXPECT_LE(soc.dPower, ss.getMaxPower());
  }
}

TEST_F(MovementPlanning, TargetBehindGivesATurnFirst) {
  cycle(1, {{agent(), VecPosition(0, 0), VecPosition(0, 0), 0, 0}});
  SoccerCommand soc = wm.predictCommandToMoveToPos(agent(), VecPosition(-10, 0), 1);
  ASSERT_EQ(soc.commandType, CMD_TURN);
  EXPECT_DOUBLE_EQ(std::fabs(soc.dAngle), 180.0);
  // A point to the side: the turn at rest is the angle itself.
  soc = wm.predictCommandTurnTowards(agent(), VecPosition(0, 10), 1, 0, false);
  ASSERT_EQ(soc.commandType, CMD_TURN);
  EXPECT_NEAR(soc.dAngle, 90.0, 1e-9);
  // Moving backwards to a point behind needs no turn.
  EXPECT_TRUE(wm.predictCommandTurnTowards(agent(), VecPosition(-10, 0), 1, 0, true).isIllegal());
}

TEST_F(MovementPlanning, SeveralTurnsToAPointCloseByGiveWayToTurningTheBack) {
  // The agent runs along +x at 1.0 (it drifts to q = (1, 0) in a cycle) and can turn only 30
  // degrees now, 60 after that: facing a point 2.5 m from q at 155 degrees takes three turns.
  // Its back needs one turn of -25 degrees (sent as -150), after which the point lies on its
  // line: with a short horizon and the point within dDistBack, that turn is the answer.
  const VecPosition posTo = VecPosition(1, 0) + VecPosition(2.5, 155, POLAR);
  const double dMaxMoment = ss.getMaxMoment();
  struct Row {
    const char* name;
    VecPosition vel;
    int iCycles;
    double dDistBack;
    AngDeg angExpected;
    bool bBack;
  } rows[] = {
      {"back turn", {1, 0}, 1, 3, -25 * (1 + ss.getInertiaMoment()), true},
      {"point beyond dDistBack", {1, 0}, 1, 2, dMaxMoment, false},
      {"horizon of 4 cycles", {1, 0}, 4, 5, dMaxMoment, false},
      {"at rest one turn does", {0, 0}, 1, 3, posTo.getDirection(), false},
  };
  for (const Row& r : rows) {
    cycle(1, {{agent(), VecPosition(0, 0), r.vel, 0, 0}});
    LogCapture log({463});
    SoccerCommand soc = wm.predictCommandTurnTowards(agent(), posTo, r.iCycles, r.dDistBack, false);
    ASSERT_EQ(soc.commandType, CMD_TURN) << r.name;
    EXPECT_NEAR(soc.dAngle, r.angExpected, 1e-9) << r.name;
    EXPECT_EQ(log.text().find("turn around and intercept with back") != std::string::npos, r.bBack)
        << r.name;
  }
}

TEST_F(MovementPlanning, TurnIsScaledByInertiaAndClipped) {
  double dInertia = ss.getInertiaMoment();
  EXPECT_NEAR(wm.getAngleForTurn(30, 0.5, agent()), 30 * (1 + dInertia * 0.5), 1e-9);
  EXPECT_DOUBLE_EQ(wm.getAngleForTurn(170, 1.0, agent()), ss.getMaxMoment());
  EXPECT_DOUBLE_EQ(wm.getAngleForTurn(-170, 1.0, agent()), ss.getMinMoment());
}

TEST_F(MovementPlanning, DashPowerIsClippedToTheServerLimits) {
  EXPECT_DOUBLE_EQ(wm.getPowerForDash(VecPosition(30, 0), 0, VecPosition(0, 0), 1, 1),
                   ss.getMaxPower());
  EXPECT_DOUBLE_EQ(wm.getPowerForDash(VecPosition(-30, 0), 0, VecPosition(0, 0), 1, 1),
                   ss.getMinPower());
  // Already moving at the wanted speed: no power needed.
  double dWanted = Geometry::getFirstGeomSeries(0.5, ss.getPlayerDecay(), 1);
  EXPECT_NEAR(wm.getPowerForDash(VecPosition(0.5, 0), 0, VecPosition(dWanted, 0), 1, 1), 0, 1e-9);
}

TEST_F(MovementPlanning, PointWithinKickingDistanceTakesNoCycle) {
  cycle(1, {{agent(), VecPosition(3, 4)}, {OBJECT_OPPONENT_2, VecPosition(-10, 0)}});
  LogCapture log({460});
  EXPECT_EQ(wm.predictNrCyclesToPoint(agent(), VecPosition(3.5, 4)), 0);
  EXPECT_EQ(wm.predictNrCyclesToPoint(OBJECT_OPPONENT_2, VecPosition(-10, 0.7)), 0);
  EXPECT_NE(log.text().find("already close: 0"), std::string::npos);
}

TEST_F(MovementPlanning, StalePlayerIsAssumedToRunTowardsThePoint) {
  // Seen at cycle 1, asked at cycle 10: the information is 9 cycles old.
  cycle(1, {{OBJECT_TEAMMATE_3, VecPosition(0, 0), VecPosition(0, 0), 180, 0},
            {OBJECT_OPPONENT_3, VecPosition(0, 0), VecPosition(0, 0), 180, 0}});
  cycle(10, {});
  VecPosition posTo(10, 0);
  int iTeammate = wm.predictNrCyclesToPoint(OBJECT_TEAMMATE_3, posTo);
  int iOpponent = wm.predictNrCyclesToPoint(OBJECT_OPPONENT_3, posTo);
  // Facing the point at 0.3 per cycle, whatever body angle was seen.
  EXPECT_EQ(iTeammate, motion::predictNrCyclesForDistance(view(), ss, OBJECT_TEAMMATE_3, 10, 0.3));
  EXPECT_EQ(iOpponent, iTeammate - 2);
}

TEST_F(MovementPlanning, AgentNeedsMoreCyclesForFartherOrBehindPoints) {
  cycle(1, {{agent(), VecPosition(0, 0), VecPosition(0, 0), 0, 0}});
  int iPrevious = 0;
  for (double d : {3.0, 6.0, 12.0, 24.0}) {
    int i = wm.predictNrCyclesToPoint(agent(), VecPosition(d, 0));
    EXPECT_GE(i, iPrevious) << d;
    EXPECT_GT(i, 0) << d;
    iPrevious = i;
  }
  EXPECT_GT(wm.predictNrCyclesToPoint(agent(), VecPosition(-12, 0)),
            wm.predictNrCyclesToPoint(agent(), VecPosition(12, 0)));
}

TEST_F(MovementPlanning, CollisionWithAStillBallOnlyWhenTheGapIsNegative) {
  struct Case {
    double dBallX;
    bool bCollision;
  } cases[] = {{0.3, true}, {0.38, true}, {0.5, false}, {2.0, false}};
  for (const Case& c : cases) {
    cycle(1, {{agent(), VecPosition(0, 0)}, {OBJECT_BALL, VecPosition(c.dBallX, 0)}});
    EXPECT_EQ(wm.isCollisionAfterCommand(SoccerCommand(CMD_TURN, 10)), c.bCollision) << c.dBallX;
  }
  // A full dash (0.6 m) carries the agent into a ball 0.9 m ahead.
  cycle(2, {{agent(), VecPosition(0, 0)}, {OBJECT_BALL, VecPosition(0.9, 0)}});
  EXPECT_TRUE(wm.isCollisionAfterCommand(SoccerCommand(CMD_DASH, 100)));
}

TEST_F(MovementPlanning, CyclesToObjectHaveTheirLimits) {
  cycle(1, {{agent(), VecPosition(0, 0)},
            {OBJECT_OPPONENT_4, VecPosition(45, 0)},
            {OBJECT_BALL, VecPosition(5, 0)}});
  EXPECT_EQ(wm.predictNrCyclesToObject(OBJECT_ILLEGAL, OBJECT_BALL), 101);
  EXPECT_EQ(wm.predictNrCyclesToObject(agent(), OBJECT_ILLEGAL), 101);
  EXPECT_EQ(wm.predictNrCyclesToObject(agent(), OBJECT_OPPONENT_4), 101);
  int iToBall = wm.predictNrCyclesToObject(agent(), OBJECT_BALL);
  EXPECT_EQ(iToBall, wm.predictNrCyclesToPoint(agent(), VecPosition(5, 0)));
}

TEST_F(MovementPlanning, InterceptionRunsToAReachablePointOfTheBallsPath) {
  cycle(1, {{agent(), VecPosition(0, 0), VecPosition(0, 0), 0, 0},
            {OBJECT_BALL, VecPosition(10, 5), VecPosition(0, -1.0)}});
  int iCycles = 0;
  VecPosition posIntercept;
  SoccerCommand soc = wm.predictCommandToInterceptBall(&iCycles, &posIntercept);
  EXPECT_FALSE(soc.isIllegal());
  EXPECT_GE(iCycles, 1);
  EXPECT_LE(wm.predictNrCyclesToPoint(agent(), posIntercept), iCycles);
  // The ball's predicted position after that many cycles.
  VecPosition posBall =
      motion::predictPosAfterNrCycles(view(), ss, OBJECT_BALL, iCycles, 0, nullptr, nullptr, false);
  EXPECT_NEAR(posIntercept.getDistanceTo(posBall), 0, 1e-6);
  EXPECT_EQ(wm.getFeature(FEATURE_INTERCEPTION_POINT_BALL).getVec(), posIntercept);
  EXPECT_EQ(wm.predictNrCyclesToObject(agent(), OBJECT_BALL), iCycles);
}

TEST_F(MovementPlanning, BlindZoneIsBehindTheNeckRangeAndBeyondSight) {
  struct Case {
    VecPosition pos;
    bool bBlind;
  } cases[] = {
      {{10, 0}, false}, {{0, 10}, false}, {{-10, 0}, true}, {{-2, 0}, false}, {{-10, 1}, true}};
  for (const Case& c : cases) {
    cycle(1, {{agent(), VecPosition(0, 0), VecPosition(0, 0), 0, 0}, {OBJECT_OPPONENT_6, c.pos}});
    EXPECT_EQ(wm.estaraNaZonaCega(OBJECT_OPPONENT_6, SoccerCommand(CMD_ILLEGAL)), c.bBlind)
        << c.pos;
  }
  // A turn of the body towards it brings it into sight.
  EXPECT_FALSE(wm.estaraNaZonaCega(OBJECT_OPPONENT_6, SoccerCommand(CMD_TURN, 180)));
}
