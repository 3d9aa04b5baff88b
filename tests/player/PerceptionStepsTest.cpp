// The steps of a player's perception one by one: a body message into the agent's record, one
// seen object into its record (or the table of unknown players) and from there into global
// values, and the three kinds of reports heard from teammates, merged only when better.
#include <cmath>

#include "PlayerTestSupport.h"
#include "worldmodel/CoachQueries.h"

namespace {

// The agent (shirt 5) stands at (10, 5) moving at (0.2, 0), body and neck at 30 degrees, at
// cycle 1; a seen direction of -30 therefore points along +x.
class PerceptionSteps : public PlayerWorldModelTest {
 protected:
  PerceptionSteps() { cycle(1, {{agent(), VecPosition(10, 5), VecPosition(0.2, 0), 30, 0}}); }

  // The state handed over to the reader.
  void take() { wm.handOver().refreshView(); }
};

}  // namespace

TEST_F(PerceptionSteps, ABodyMessageFillsTheAgentAndItsCommandCounters) {
  BodyMessage body;
  body.vq = VQ_LOW;
  body.va = VA_WIDE;
  body.stamina = 7000;
  body.effort = 0.8;
  body.speed = 0.5;
  body.speedDir = 10;
  body.headAngle = 30;
  body.counters[BC_DASH] = 3;
  body.counters[BC_KICK] = 0;
  ASSERT_TRUE(wm.processNewAgentInfo(body));
  take();
  EXPECT_EQ(wm.getAgentViewQuality(), VQ_LOW);
  EXPECT_EQ(wm.getAgentViewAngle(), VA_WIDE);
  EXPECT_EQ(wm.getAgentStamina(), 7000);
  EXPECT_DOUBLE_EQ(wm.getAgentEffort(), 0.8);
  EXPECT_DOUBLE_EQ(wm.getAgentBodyAngleRelToNeck(), -30);  // the neck is 30 left of the body
  EXPECT_EQ(wm.getNrOfCommands(CMD_DASH), 3);
  EXPECT_TRUE(view().performedCommands[CMD_DASH]);   // 0 -> 3
  EXPECT_FALSE(view().performedCommands[CMD_KICK]);  // 0 -> 0
  EXPECT_FALSE(view().performedCommands[CMD_TURN]);  // not reported

  // The same counter again: the dash was not performed.
  body.counters[BC_DASH] = 3;
  wm.processNewAgentInfo(body);
  take();
  EXPECT_FALSE(view().performedCommands[CMD_DASH]);
  // Values the message left out keep what the record held.
  BodyMessage empty;
  wm.processNewAgentInfo(empty);
  take();
  EXPECT_EQ(wm.getAgentStamina(), 7000);
  EXPECT_EQ(wm.getAgentViewAngle(), VA_WIDE);
}

TEST_F(PerceptionSteps, ASeenPlayerGetsItsGlobalStateFromItsSighting) {
  const Time t2(2, 0);
  // 10 m straight along +x from the agent, moving away at 0.5 and turning 2 degrees a cycle
  // (0.349 m sideways at 10 m), facing back (150 relative to the neck: 180), neck at -170.
  ASSERT_TRUE(wm.processNewObjectInfo(OBJECT_OPPONENT_3, t2, 10, -30, 0.5, 2, 150, 160));
  VecPosition pos, vel;
  ASSERT_TRUE(wm.calculateStatePlayer(OBJECT_OPPONENT_3, &pos, &vel));
  EXPECT_NEAR(pos.getDistanceTo(VecPosition(20, 5)), 0, 1e-9);
  EXPECT_NEAR(vel.getX(), 0.5 + 0.2, 1e-9);
  EXPECT_NEAR(vel.getY(), 10 * 2 * M_PI / 180, 1e-9);

  ASSERT_TRUE(wm.updateDynamicObjectAfterSee(OBJECT_OPPONENT_3));
  take();
  EXPECT_NEAR(view().getGlobalPosition(OBJECT_OPPONENT_3).getDistanceTo(VecPosition(20, 5)), 0,
              1e-9);
  EXPECT_EQ(view().getGlobalPositionLastSee(OBJECT_OPPONENT_3),
            view().getGlobalPosition(OBJECT_OPPONENT_3));
  EXPECT_EQ(view().getTimeGlobalPosition(OBJECT_OPPONENT_3), t2);
  EXPECT_NEAR(view().getGlobalVelocity(OBJECT_OPPONENT_3).getX(), 0.7, 1e-9);
  EXPECT_NEAR(std::fabs(view().getGlobalBodyAngle(OBJECT_OPPONENT_3)), 180, 1e-9);
  EXPECT_NEAR(view().getGlobalNeckAngle(OBJECT_OPPONENT_3), -170, 1e-9);
  EXPECT_EQ(view().getTimeLastSeenByMe(OBJECT_OPPONENT_3), t2);
  EXPECT_EQ(view().getRelativeDistance(OBJECT_OPPONENT_3), 10);
  EXPECT_TRUE(view().isKnownPlayer(OBJECT_OPPONENT_3));

  // Seen far away, without change information or angles: the position only.
  const Time t3(3, 0);
  ASSERT_TRUE(wm.processNewObjectInfo(OBJECT_TEAMMATE_8, t3, 20, 60, UnknownDoubleValue,
                                      UnknownAngleValue, UnknownAngleValue, UnknownAngleValue,
                                      true));
  ASSERT_TRUE(wm.calculateStatePlayer(OBJECT_TEAMMATE_8, &pos, &vel));
  EXPECT_EQ(vel, VecPosition(UnknownDoubleValue, UnknownDoubleValue));
  ASSERT_TRUE(wm.updateDynamicObjectAfterSee(OBJECT_TEAMMATE_8));
  take();
  EXPECT_NEAR(view().getGlobalPosition(OBJECT_TEAMMATE_8).getDistanceTo(VecPosition(10, 25)), 0,
              1e-9);
  EXPECT_EQ(view().getTimeGlobalAngles(OBJECT_TEAMMATE_8), Time(-1, 0));  // never had angles
  EXPECT_TRUE(view().getMoving().Teammates[7].getIsGoalie());
}

TEST_F(PerceptionSteps, TheBallSeenWithoutChangeInformationMovesByItsLastStep) {
  cycle(1, {{agent(), VecPosition(10, 5), VecPosition(0, 0), 30, 0},
            {OBJECT_BALL, VecPosition(14, 5), VecPosition(0, 0)}});
  ASSERT_TRUE(wm.processNewObjectInfo(OBJECT_BALL, Time(2, 0), 5, -30));
  ASSERT_TRUE(wm.updateDynamicObjectAfterSee(OBJECT_BALL));
  take();
  EXPECT_NEAR(coachview::getBallPos(view()).getDistanceTo(VecPosition(15, 5)), 0, 1e-9);
  EXPECT_NEAR(view().getGlobalVelocity(OBJECT_BALL).getX(), 1.0 * ss.getBallDecay(), 1e-9);
  EXPECT_EQ(view().getTimeLastSeenByMe(OBJECT_BALL), Time(2, 0));
  EXPECT_EQ(view().getTimeGlobalVelocity(OBJECT_BALL), Time(2, 0));
}

TEST_F(PerceptionSteps, PlayersWithoutFullIdentityWaitInTheirTable) {
  const Time t2(2, 0);
  struct Row {
    ObjectT o;
    ObjectT min, max;
  } rows[] = {{OBJECT_TEAMMATE_UNKNOWN, OBJECT_TEAMMATE_1, OBJECT_TEAMMATE_11},
              {OBJECT_OPPONENT_UNKNOWN, OBJECT_OPPONENT_1, OBJECT_OPPONENT_11},
              {OBJECT_PLAYER_UNKNOWN, OBJECT_TEAMMATE_1, OBJECT_OPPONENT_11}};
  for (const Row& r : rows) ASSERT_TRUE(wm.processNewObjectInfo(r.o, t2, 30, 10, 0.1, 0));
  take();
  const WorldState::UnknownPlayerTable& table = view().getUnknownPlayers();
  ASSERT_EQ(table.iNrUnknownPlayers, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table.UnknownPlayers[i].getType(), rows[i].o) << i;
    EXPECT_EQ(table.UnknownPlayers[i].getMinRange(), rows[i].min) << i;
    EXPECT_EQ(table.UnknownPlayers[i].getMaxRange(), rows[i].max) << i;
    EXPECT_EQ(table.UnknownPlayers[i].getTimeLastSeenByMe(), t2) << i;
  }
  // They have no record of their own to compute into.
  EXPECT_FALSE(wm.updateDynamicObjectAfterSee(OBJECT_OPPONENT_UNKNOWN));
  // The table holds 22; a 23rd is refused.
  for (int i = 3; i < WorldState::kMaxUnknownPlayers; ++i)
    EXPECT_TRUE(wm.processNewObjectInfo(OBJECT_OPPONENT_UNKNOWN, t2, 30, 10)) << i;
  EXPECT_FALSE(wm.processNewObjectInfo(OBJECT_OPPONENT_UNKNOWN, t2, 30, 10));
}

TEST_F(PerceptionSteps, WhatCannotBeStoredIsRefused) {
  const Time t2(2, 0);
  EXPECT_FALSE(wm.processNewObjectInfo(OBJECT_ILLEGAL, t2, 5, 0));
  EXPECT_FALSE(wm.processNewObjectInfo(agent(), t2, 5, 0));  // the agent does not see itself
  EXPECT_FALSE(wm.processNewObjectInfo(OBJECT_UNKNOWN, t2, 5, 0));
  EXPECT_FALSE(wm.processNewObjectInfo(OBJECT_BALL, t2, UnknownDoubleValue, 0));
  EXPECT_FALSE(wm.processNewObjectInfo(static_cast<ObjectT>(-7), t2, 5, 0));
  // Flags and lines keep their relative position only.
  EXPECT_TRUE(wm.processNewObjectInfo(OBJECT_FLAG_C, t2, 12, 3));
  EXPECT_FALSE(wm.updateDynamicObjectAfterSee(OBJECT_FLAG_C));
  // A record whose relative position was recomputed after its sighting is not a sighting.
  EXPECT_FALSE(wm.updateDynamicObjectAfterSee(agent()));
  EXPECT_FALSE(wm.updateDynamicObjectAfterSee(OBJECT_OPPONENT_9));  // never seen
  VecPosition pos, vel;
  EXPECT_FALSE(wm.calculateStatePlayer(OBJECT_OPPONENT_9, &pos, &vel));
  EXPECT_FALSE(wm.calculateStatePlayer(OBJECT_BALL, &pos, &vel));
  take();
  EXPECT_EQ(view().getTimeLastSeenByMe(OBJECT_FLAG_C), t2);
  EXPECT_NEAR(view().getRelativeDistance(OBJECT_FLAG_C), 12, 1e-9);
}

namespace {

// Cycle 10: opponent 4 seen by the agent itself this cycle, opponent 6 eight cycles ago,
// teammate 3 and the ball likewise old; nothing else known.
class HeardReports : public PerceptionSteps {
 protected:
  HeardReports() {
    cycle(2, {{OBJECT_OPPONENT_6, VecPosition(-5, -5)},
              {OBJECT_TEAMMATE_3, VecPosition(0, 10)},
              {OBJECT_BALL, VecPosition(3, 3)}});
    cycle(10, {{agent(), VecPosition(10, 5)}, {OBJECT_OPPONENT_4, VecPosition(20, 0)}});
  }
};

}  // namespace

TEST_F(HeardReports, ASurePlayerReportIsTakenWhenBetter) {
  // Never seen: taken, stamped one cycle back for confidence 0.99.
  EXPECT_TRUE(wm.processPerfectHearInfo(OBJECT_OPPONENT_9, VecPosition(-20, 7), 0.99, true));
  // Old own information: the fresher report wins.
  EXPECT_TRUE(wm.processPerfectHearInfo(OBJECT_OPPONENT_6, VecPosition(-4, -5), 0.98));
  // Seen this cycle: the own sighting is better.
  EXPECT_FALSE(wm.processPerfectHearInfo(OBJECT_OPPONENT_4, VecPosition(25, 0), 0.99));
  // Not a player of known identity, or the agent itself.
  EXPECT_FALSE(wm.processPerfectHearInfo(OBJECT_OPPONENT_UNKNOWN, VecPosition(0, 0), 0.99));
  EXPECT_FALSE(wm.processPerfectHearInfo(agent(), VecPosition(0, 0), 1.0));
  take();
  EXPECT_EQ(view().getGlobalPosition(OBJECT_OPPONENT_9), VecPosition(-20, 7));
  EXPECT_NEAR(view().getConfidence(OBJECT_OPPONENT_9), 0.99, 1e-12);
  EXPECT_EQ(view().getTimeLastHeard(OBJECT_OPPONENT_9), Time(9, 0));
  EXPECT_TRUE(view().isKnownPlayer(OBJECT_OPPONENT_9));
  EXPECT_TRUE(view().getMoving().Opponents[8].getIsGoalie());
  EXPECT_EQ(view().getGlobalPosition(OBJECT_OPPONENT_6), VecPosition(-4, -5));
  EXPECT_NEAR(view().getConfidence(OBJECT_OPPONENT_6), 0.98, 1e-12);
  EXPECT_EQ(view().getGlobalPosition(OBJECT_OPPONENT_4), VecPosition(20, 0));
  EXPECT_EQ(wm.getAgentGlobalPosition(), VecPosition(10, 5));
}

TEST_F(HeardReports, ABallReportBringsItsVelocity) {
  EXPECT_TRUE(wm.processPerfectHearInfoBall(VecPosition(6, 2), VecPosition(1.2, -0.3), 0.99));
  take();
  EXPECT_EQ(coachview::getBallPos(view()), VecPosition(6, 2));
  EXPECT_EQ(view().getGlobalVelocity(OBJECT_BALL), VecPosition(1.2, -0.3));
  EXPECT_EQ(view().getTimeGlobalVelocity(OBJECT_BALL), Time(9, 0));
  EXPECT_NEAR(view().getConfidence(OBJECT_BALL), 0.99, 1e-12);

  // Once the agent sees the ball itself, a report as old is not taken.
  cycle(11, {{OBJECT_BALL, VecPosition(7, 2), VecPosition(1, 0)}});
  EXPECT_FALSE(wm.processPerfectHearInfoBall(VecPosition(0, 0), VecPosition(0, 0), 0.99));
  take();
  EXPECT_EQ(coachview::getBallPos(view()), VecPosition(7, 2));
}

TEST_F(HeardReports, AnUnsureReportGoesToTheNearestKnownPlayerOrAFreeRecord) {
  struct Row {
    const char* name;
    ObjectT o;
    VecPosition pos;
    bool bTaken;
    ObjectT record;  // the record that holds pos afterwards
    bool bKnown;
  } rows[] = {
      // Within the tolerance of opponent 6 (old): merged into it, which stays known.
      {"near an old opponent", OBJECT_OPPONENT_UNKNOWN, VecPosition(-5.5, -5), true,
       OBJECT_OPPONENT_6, true},
      // Near opponent 4 seen this cycle: the own sighting is better.
      {"near a fresh opponent", OBJECT_OPPONENT_UNKNOWN, VecPosition(20.5, 0), false,
       OBJECT_ILLEGAL, true},
      // Far from every known opponent: the first opponent record without fresh information.
      {"far from any opponent", OBJECT_OPPONENT_UNKNOWN, VecPosition(-40, 20), true,
       OBJECT_OPPONENT_1, false},
      // A teammate near teammate 3; a number in doubt counts as its team only.
      {"near an old teammate", OBJECT_TEAMMATE_7, VecPosition(0.5, 10), true, OBJECT_TEAMMATE_3,
       true},
      // A player of unknown team far from everybody has no record to go to.
      {"unknown team, far away", OBJECT_PLAYER_UNKNOWN, VecPosition(40, -30), false, OBJECT_ILLEGAL,
       false},
      {"not a player", OBJECT_BALL, VecPosition(0, 0), false, OBJECT_ILLEGAL, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(wm.processUnsureHearInfo(r.o, r.pos, 0.99), r.bTaken) << r.name;
    take();
    if (r.record == OBJECT_ILLEGAL) continue;
    EXPECT_EQ(view().getGlobalPosition(r.record), r.pos) << r.name;
    EXPECT_EQ(view().isKnownPlayer(r.record), r.bKnown) << r.name;
    EXPECT_NEAR(view().getConfidence(r.record), 0.99, 1e-12) << r.name;
  }
  EXPECT_EQ(view().getGlobalPosition(OBJECT_OPPONENT_4), VecPosition(20, 0));
}
