// The agent's own motion and its kick, predicted on the reader's view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "player/PlayerWorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// Checks both coordinates to 1e-9 and tags each failure with `what`, so a loop over cases names
// the case that failed.
void expectNear(VecPosition actual, VecPosition expected, const std::string& what) {
  EXPECT_NEAR(actual.getX(), expected.getX(), 1e-9) << what;
  EXPECT_NEAR(actual.getY(), expected.getY(), 1e-9) << what;
}

// ------------------------------------------------------------------ the agent and the kick

// A player client: the agent is teammate 5, its clock runs on body messages.
class AgentPredictTest : public testing::Test {
 protected:
  // The agent's record becomes OBJECT_TEAMMATE_5, the same object that cycle() writes the agent's
  // position, velocity and body angle into.
  AgentPredictTest() : wm(&ss, &ps, nullptr) {
    worldupdate::setSide(wm.handOver(), SIDE_LEFT);
    worldupdate::setPlayerNumber(wm.handOver(), 5);
    worldupdate::setAgentObjectType(wm.handOver(), OBJECT_TEAMMATE_5);
  }

  // Stamps the sense time first, feeds the agent and the ball for that time, then stamps the
  // global view. refreshView comes last so that view() shows this cycle's values.
  void cycle(int t, VecPosition posAgent, VecPosition velAgent, AngDeg body, VecPosition posBall,
             VecPosition velBall) {
    Time time(t, 0);
    worldupdate::setTimeLastSenseMessage(wm.handOver(), time);
    worldupdate::processSeeGlobalInfo(wm.handOver(), OBJECT_TEAMMATE_5, time, posAgent, velAgent,
                                      body, 0);
    worldupdate::processSeeGlobalInfo(wm.handOver(), OBJECT_BALL, time, posBall, velBall, 0, 0);
    worldupdate::setTimeLastSeeGlobalMessage(wm.handOver(), time);
    wm.handOver().refreshView();
  }

  const WorldState& view() const { return wm.handOver().getView(); }

  ServerSettings ss;
  PlayerSettings ps;
  PlayerWorldModel wm;
};

TEST_F(AgentPredictTest, KickAcceleratesTheBallAlongTheBody) {
  cycle(3, VecPosition(0, 0), VecPosition(0, 0), 90, VecPosition(0.5, 0), VecPosition(0, 0));

  // The kick rate falls with the ball's direction off the body and its distance beyond the
  // two bodies' edges.
  double dExpectedRate = ss.getKickPowerRate() *
                         (1 - 0.25 * std::fabs(view().getRelativeAngle(OBJECT_BALL, true)) / 180 -
                          0.25 * (view().getRelativeDistance(OBJECT_BALL) - 0.3 - 0.085) / 0.7);
  // With the ball 0.5 m away, the distance term is 0.25 * (0.5 - 0.385) / 0.7, about 0.041 of the
  // power rate.
  EXPECT_NEAR(view().getRelativeDistance(OBJECT_BALL), 0.5, 1e-9);
  EXPECT_NEAR(wm.getActualKickPowerRate(), dExpectedRate, 1e-12);
  const double dRate = wm.getActualKickPowerRate();

  struct Case {
    const char* name;
    SoccerCommand com;
    VecPosition pos;
    VecPosition vel;
  };
  // Each kick moves the ball from x = 0.5 by rate * power along body + angle, and its velocity
  // keeps 0.94 of that step. With body 90, angle 90 gives 180 (-x). Power 1000 along +y is capped
  // at a step of 3. A dash leaves the still ball where it is.
  const Case cases[] = {
      // Power and angle are cut to whole numbers: 50 along 90 - 90 = 0 degrees.
      {"kick", SoccerCommand(CMD_KICK, 50.9, -90.7), {0.5 + dRate * 50, 0}, {dRate * 50 * 0.94, 0}},
      {"kick backwards",
       SoccerCommand(CMD_KICK, 50, 90),
       {0.5 - dRate * 50, 0},
       {-dRate * 50 * 0.94, 0}},
      {"kick beyond the ball's top speed",
       SoccerCommand(CMD_KICK, 1000, 0),
       {0.5, 3},
       {0, 3 * 0.94}},
      {"another command: the ball rolls on", SoccerCommand(CMD_DASH, 100), {0.5, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    VecPosition pos, vel;
    EXPECT_TRUE(wm.predictBallInfoAfterCommand(c.com, &pos, &vel));
    expectNear(pos, c.pos, c.name);
    expectNear(vel, c.vel, c.name);
  }
  // Without output pointers the call still reports success.
  EXPECT_TRUE(wm.predictBallInfoAfterCommand(SoccerCommand(CMD_KICK, 50, 0)));

  // A turn does not touch the ball: at (0.5, 0) with velocity (1, -1) it rolls to (1.5, -1) and
  // keeps 0.94 of its velocity.
  cycle(4, VecPosition(0, 0), VecPosition(0, 0), 90, VecPosition(0.5, 0), VecPosition(1, -1));
  VecPosition pos, vel;
  wm.predictBallInfoAfterCommand(SoccerCommand(CMD_TURN, 30), &pos, &vel);
  expectNear(pos, VecPosition(1.5, -1), "rolling ball");
  expectNear(vel, VecPosition(0.94, -0.94), "rolling ball");
}

TEST_F(AgentPredictTest, AgentMotion) {
  cycle(7, VecPosition(2, 3), VecPosition(0.6, 0), 90, VecPosition(0, 0), VecPosition(0, 0));

  // Rolling out: 0.6 / (1 - 0.4) = 1 m further along the velocity.
  expectNear(wm.predictFinalAgentPos(), VecPosition(3, 3), "final position");
  VecPosition pos(0, 0), vel(0, -1.2);
  // The given state replaces the agent's own: 0 + (-1.2) / 0.6 = -2 on y.
  expectNear(wm.predictFinalAgentPos(&pos, &vel), VecPosition(0, -2), "given state");

  // One full dash along the body (90): (0.6, 0.6) is within the top speed.
  expectNear(wm.predictAgentPos(1, 100), VecPosition(2.6, 3.6), "one dash");
  // A move lands exactly on its two arguments, whatever the velocity.
  expectNear(wm.predictAgentPosAfterCommand(SoccerCommand(CMD_MOVE, -10, 5)), VecPosition(-10, 5),
             "move");

  // The outputs are overwritten, not read. Body and neck come back as 90 from the agent's record,
  // and stamina is computed from the agent's own stamina, not from the (1, 0, 0) passed in.
  AngDeg body = 0, neck = 0;
  Stamina sta(1, 0, 0);
  VecPosition posAfter, velAfter;
  EXPECT_TRUE(wm.predictAgentStateAfterCommand(SoccerCommand(CMD_DASH, 100), &posAfter, &velAfter,
                                               &body, &neck, &sta));
  expectNear(posAfter, VecPosition(2.6, 3.6), "state after a dash");
  // The dash velocity (0.6, 0.6) after the step, times 0.4, gives (0.24, 0.24).
  expectNear(velAfter, VecPosition(0.24, 0.24), "state after a dash");
  EXPECT_NEAR(body, 90, 1e-9);
  EXPECT_NEAR(neck, 90, 1e-9);
  EXPECT_NEAR(sta.getStamina(), 4000 - 100 + 45, 1e-9);
}

}  // namespace
