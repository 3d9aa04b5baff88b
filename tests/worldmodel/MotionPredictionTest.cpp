/*
 * Checks the motion predictions against hand-worked numbers under the default server parameters:
 * ball travel time, positions some cycles ahead, the effect of one dash, turn or other command,
 * stamina after a dash, and cycles to cover a distance. Most tests fill a coach's world model
 * through the worldupdate operations and call refreshView before querying motion:: with the view
 * and server settings, because the queries read the refreshed view. Each table case carries a name
 * that labels its failures, and values are compared within 1e-9.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "worldmodel/MotionPrediction.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// Compares each coordinate on its own within 1e-9 and tags a failure with what, so one helper
// serves positions and velocities alike.
void expectNear(VecPosition actual, VecPosition expected, const std::string& what) {
  EXPECT_NEAR(actual.getX(), expected.getX(), 1e-9) << what;
  EXPECT_NEAR(actual.getY(), expected.getY(), 1e-9) << what;
}

// A coach's world model with the server's default parameters (player decay 0.4, dash power
// rate 0.006, player_speed_max 1.2, ball decay 0.94, inertia moment 5, stamina 4000 with an
// increase of 45 per cycle), filled through its update operations.
class PredictTest : public testing::Test {
 protected:
  // ss and ps are declared before wm, so they are built before wm receives their addresses. The
  // side is set and the view refreshed so that every test starts from a left-side picture.
  PredictTest() : wm(&ss, &ps, nullptr) {
    worldupdate::setSide(wm, SIDE_LEFT);
    wm.refreshView();
  }

  // Records the sighting at the start of the given cycle only; queries do not see it until endView
  // refreshes the view.
  void seePlayer(int cycle, ObjectT o, VecPosition pos, VecPosition vel, AngDeg body) {
    worldupdate::processSeeGlobalInfo(wm, o, Time(cycle, 0), pos, vel, body, 0);
  }
  // Makes this cycle the time of the last global see and refreshes, so sightings from this cycle
  // count as fresh.
  void endView(int cycle) {
    worldupdate::setTimeLastSeeGlobalMessage(wm, Time(cycle, 0));
    wm.refreshView();
  }

  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm;
};

// ------------------------------------------------------------------ ball travel time

TEST_F(PredictTest, CyclesForABallToCoverADistance) {
  struct Case {
    const char* name;
    VecPosition from, to;
    double speed;
    double cycles;
  };
  // Worked case: at speed 2 the first cycle covers 2 and the next 2 * 0.94 = 1.88, so a further
  // 0.5 m takes 0.5 / 1.88 of a cycle. At speed 1 the ball stops after 1 / (1 - 0.94) = 16.7 m, so
  // 20 m is never reached; the cases expect 51 there, as for zero or negative speed.
  const Case cases[] = {
      {"no distance", {3, 3}, {3, 3}, 2.0, 0},
      {"no speed never arrives", {0, 0}, {5, 0}, 0.0, 51},
      {"backwards never arrives", {0, 0}, {5, 0}, -1.0, 51},
      {"last cycle in part", {0, 0}, {2.5, 0}, 2.0, 1 + 0.5 / 1.88},
      {"exactly one cycle", {0, 0}, {0, -2}, 2.0, 1},
      {"within the first cycle", {0, 0}, {1, 0}, 2.0, 0.5},
      {"beyond the rolling distance", {0, 0}, {20, 0}, 1.0, 51},  // 1 / 0.06 = 16.7 m at most
      {"two whole cycles then a part",
       {-10, 0},
       {-10 + 2 + 1.88 + 0.5, 0},
       2.0,
       2 + 0.5 / (2.0 * 0.94 * 0.94)},
  };
  // Only the distance between the endpoints counts: the exactly-one-cycle case runs along negative
  // y.
  for (const Case& c : cases)
    EXPECT_NEAR(motion::predizerNrCiclosDaBola(wm.getServerSettings(), c.from, c.to, c.speed),
                c.cycles, 1e-9)
        << c.name;
}

// ------------------------------------------------------------------ positions ahead

TEST_F(PredictTest, BallRollsAFractionalNumberOfCycles) {
  worldupdate::processSeeGlobalInfo(wm, OBJECT_BALL, Time(0, 0), VecPosition(1, 2),
                                    VecPosition(0, 2), 0, 0);
  endView(0);
  // Ball decay. After n cycles a ball at speed 2 has covered 2 * (1 - 0.94^n) / (1 - 0.94), e.g. 2
  // + 1.88 = 3.88 for n = 2, and the cases expect the same formula for a fractional n such as 2.7.
  const double r = 0.94;
  for (double n : {0.0, 1.0, 2.7, 10.0}) {
    double dDist = 2 * (1 - std::pow(r, n)) / (1 - r);
    expectNear(
        motion::predictPosAfterNrCycles(wm.getView(), wm.getServerSettings(), OBJECT_BALL, n),
        VecPosition(1, 2 + dDist), "ball after " + std::to_string(n));
  }

  // Given position and velocity replace the stored ones; with bUpdate they are moved on.
  VecPosition pos(0, 0), vel(-1, 0);
  // From the given (0, 0) with velocity (-1, 0), two cycles cover 1 + 0.94, giving (-1.94, 0).
  // bUpdate false leaves pos and vel untouched, and the next call relies on that.
  VecPosition result = motion::predictPosAfterNrCycles(wm.getView(), wm.getServerSettings(),
                                                       OBJECT_BALL, 2, 100, &pos, &vel, false);
  expectNear(result, VecPosition(-1 - r, 0), "given, no update");
  expectNear(pos, VecPosition(0, 0), "given position unchanged");
  // The same call with bUpdate true writes the moved state back: position (-1.94, 0) and velocity
  // decayed twice, -0.94^2 = -0.8836.
  motion::predictPosAfterNrCycles(wm.getView(), wm.getServerSettings(), OBJECT_BALL, 2, 100, &pos,
                                  &vel, true);
  expectNear(pos, VecPosition(-1 - r, 0), "updated position");
  expectNear(vel, VecPosition(-r * r, 0), "updated velocity");
}

TEST_F(PredictTest, PlayerDashesAWholeNumberOfCyclesAlongItsFreshBody) {
  // Dash 100 gives 0.6 per cycle; decay 0.4; speed at most 1.2.
  struct Case {
    const char* name;
    int ageOfAngles;  // cycles since the player (and its body angle) was seen
    VecPosition vel;
    AngDeg body;
    double cycles;
    int power;
    VecPosition pos;
    VecPosition velAfter;
  };
  // Worked case: from rest with body 90, the first dash gives velocity 0.6, moves y to 0.6 and
  // decays to 0.24; the second gives 0.84, y 1.44, then 0.336. With velocity (1, 0) and body 0,
  // 1.6 is capped to 1.2 before moving, then 0.48 + 0.6 = 1.08 ends at 12.28 with 0.432. Only
  // whole cycles dash, so 2.7 acts as 2 and 0.5 as none. For a body seen two cycles ago, the cases
  // expect the dashes along x.
  const Case cases[] = {
      {"2.7 cycles are two dashes", 0, {0, 0}, 90, 2.7, 100, {10, 1.44}, {0, 0.336}},
      {"body seen a cycle ago", 1, {0, 0}, 90, 2, 100, {10, 1.44}, {0, 0.336}},
      {"body seen two cycles ago: along x", 2, {0, 0}, 90, 2, 100, {11.44, 0}, {0.336, 0}},
      {"speed capped before moving", 0, {1, 0}, 0, 2, 100, {10 + 1.2 + 1.08, 0}, {0.432, 0}},
      {"no power: drift", 0, {1, 0}, 0, 2, 0, {11.4, 0}, {0.16, 0}},
      {"negative power: backwards", 0, {0, 0}, 0, 1, -50, {9.7, 0}, {-0.12, 0}},
      {"half a cycle: no dash", 0, {1, 0}, 0, 0.5, 100, {10, 0}, {1, 0}},
  };
  for (const Case& c : cases) {
    // A fresh model per case, so one case's sighting age does not carry into the next.
    ServerSettings ssCase;
    PlayerSettings psCase;
    WorldModel w(&ssCase, &psCase, nullptr);
    // (Cycles from 10 on: a time moved back stops at cycle 0.)
    worldupdate::processSeeGlobalInfo(w, OBJECT_TEAMMATE_3, Time(10, 0), VecPosition(10, 0), c.vel,
                                      c.body, 0);
    // Each step moves the last see time on by one cycle, so the sighting from cycle 10 ends
    // ageOfAngles cycles old; the single step at 10 keeps it fresh.
    for (int cycle = 10; cycle <= 10 + c.ageOfAngles; ++cycle)
      worldupdate::setTimeLastSeeGlobalMessage(w, Time(cycle, 0));
    w.refreshView();

    // The stored velocity has aged with the player; predict from the one it was seen with.
    VecPosition pos(10, 0), vel = c.vel;
    // pos and vel are passed in, so the prediction starts from the seen state, and the returned
    // position must equal the updated pos.
    VecPosition result = motion::predictPosAfterNrCycles(
        w.getView(), w.getServerSettings(), OBJECT_TEAMMATE_3, c.cycles, c.power, &pos, &vel, true);
    expectNear(result, c.pos, c.name);
    expectNear(pos, c.pos, c.name);
    expectNear(vel, c.velAfter, c.name);
  }
}

TEST_F(PredictTest, ObjectsThatDoNotMoveStayWhereTheyAre) {
  // Opponent 2 at (5, 5) with velocity (1, 0) and body 0: one cycle ahead, 1 + 0.6 = 1.6 is capped
  // to 1.2, ending at (6.2, 5).
  seePlayer(0, OBJECT_OPPONENT_2, VecPosition(5, 5), VecPosition(1, 0), 0);
  endView(0);
  // The centre top flag stands at (0, -34) for the left side however many cycles pass.
  expectNear(
      motion::predictPosAfterNrCycles(wm.getView(), wm.getServerSettings(), OBJECT_FLAG_C_T, 5),
      VecPosition(0, -34), "flag");
  // The unknown teammate has no record, so both coordinates come back as UnknownDoubleValue.
  expectNear(motion::predictPosAfterNrCycles(wm.getView(), wm.getServerSettings(),
                                             OBJECT_TEAMMATE_UNKNOWN, 5),
             VecPosition(UnknownDoubleValue, UnknownDoubleValue), "no record");
  // A known player from the store: it dashes with full power along its body (0 degrees).
  expectNear(
      motion::predictPosAfterNrCycles(wm.getView(), wm.getServerSettings(), OBJECT_OPPONENT_2, 1),
      VecPosition(5 + 1.2, 5), "stored player");
}

// ------------------------------------------------------------------ one cycle

TEST_F(PredictTest, StaminaAfterADash) {
  struct Case {
    const char* name;
    Stamina before;
    double power;
    Stamina after;
  };
  // A dash of 100 costs 100 and the cycle adds 45 times recovery: 4000 - 100 + 45 = 3945. Power
  // -50 costs 2 * 50, the same, and with no dash 4045 is capped at 4000. Tired at 1250, effort
  // drops by 0.005 and recovery by 0.002, and the gain uses the new recovery, 1150 + 45 * 0.798.
  // At 50 the cost empties the stamina, which then gains 45 * 0.5 = 22.5. Rested, effort rises by
  // 0.01 but not past 1.
  const Case cases[] = {
      {"fresh player", {4000, 1, 1}, 100, {3945, 1, 1}},
      {"backwards costs twice", {4000, 1, 1}, -50, {3945, 1, 1}},
      {"no dash: capped at the maximum", {4000, 1, 1}, 0, {4000, 1, 1}},
      {"tired: recovery and effort decay",
       {1250, 0.8, 0.8},
       100,
       {1150 + 45 * 0.798, 0.795, 0.798}},
      {"exhausted: at the minimum, nothing decays", {50, 0.6, 0.5}, 100, {22.5, 0.6, 0.5}},
      {"rested: effort grows to at most 1", {3000, 0.995, 1}, 10, {3035, 1, 1}},
      {"rested: effort grows", {3000, 0.9, 1}, 0, {3045, 0.91, 1}},
  };
  for (const Case& c : cases) {
    Stamina sta = c.before;
    // Each case works on its own copy, since the call changes the stamina through the pointer.
    EXPECT_TRUE(motion::predictStaminaAfterDash(wm.getServerSettings(), c.power, &sta));
    EXPECT_NEAR(sta.getStamina(), c.after.getStamina(), 1e-9) << c.name;
    EXPECT_NEAR(sta.getEffort(), c.after.getEffort(), 1e-9) << c.name;
    EXPECT_NEAR(sta.getRecovery(), c.after.getRecovery(), 1e-9) << c.name;
  }
  // Without a stamina to update, the call reports failure.
  EXPECT_FALSE(motion::predictStaminaAfterDash(wm.getServerSettings(), 100, nullptr));
}

TEST_F(PredictTest, DashAcceleratesAlongTheDirectionOrBackwards) {
  struct Case {
    const char* name;
    double power;
    AngDeg direction;
    VecPosition vel;
    double effort;  // < 0: no stamina given, the type's maximal effort (1) is used
    VecPosition posAfter;
    VecPosition velAfter;
  };
  // Dash 100 along 0 moves 0.6 and leaves 0.6 * 0.4 = 0.24. A negative power dashes against the
  // direction, so -100 along 90 ends at (0, -0.6). Effort 0.5 halves both. Speed 1 plus 0.6 is
  // capped to 1.2, leaving 0.48.
  const Case cases[] = {
      {"forward", 100, 0, {0, 0}, 1, {0.6, 0}, {0.24, 0}},
      {"backward", -100, 0, {0, 0}, 1, {-0.6, 0}, {-0.24, 0}},
      {"backward along 90", -100, 90, {0, 0}, 1, {0, -0.6}, {0, -0.24}},
      {"half effort", 100, 0, {0, 0}, 0.5, {0.3, 0}, {0.12, 0}},
      {"without stamina", 100, 180, {0, 0}, -1, {-0.6, 0}, {-0.24, 0}},
      {"capped speed", 100, 0, {1, 0}, 1, {1.2, 0}, {0.48, 0}},
      {"capped in a new direction", 100, 90, {0, 1}, 1, {0, 1.2}, {0, 0.48}},
  };
  for (const Case& c : cases) {
    VecPosition pos(0, 0), vel = c.vel;
    // Stamina takes (stamina, effort, recovery). A case without stamina still builds one, but
    // nullptr is passed instead.
    Stamina sta(4000, c.effort < 0 ? 1 : c.effort, 1);
    EXPECT_TRUE(motion::predictStateAfterDash(wm.getView(), wm.getServerSettings(), c.power, &pos,
                                              &vel, c.effort < 0 ? nullptr : &sta, c.direction,
                                              OBJECT_TEAMMATE_2));
    expectNear(pos, c.posAfter, c.name);
    expectNear(vel, c.velAfter, c.name);
    if (c.effort >= 0) {
      // Backward dashes cost twice their power: -100 leaves 4000 - 200 + 45 = 3845.
      EXPECT_NEAR(sta.getStamina(), 4000 - std::fabs(c.power) * (c.power < 0 ? 2 : 1) + 45, 1e-9)
          << c.name;
    }
  }
  VecPosition vel;
  // A null position makes the call report failure.
  EXPECT_FALSE(motion::predictStateAfterDash(wm.getView(), wm.getServerSettings(), 100, nullptr,
                                             &vel, nullptr, 0, OBJECT_TEAMMATE_2));
}

TEST_F(PredictTest, TurnIsSlowedByInertiaAndThePlayerDrifts) {
  VecPosition pos(0, 0), vel(0.5, 0);
  AngDeg body = 170, neck = 100;
  // 70 / (1 + 5 * 0.5) = 20
  EXPECT_DOUBLE_EQ(motion::getActualTurnAngle(wm.getView(), 70, 0.5, OBJECT_TEAMMATE_2), 20);
  EXPECT_TRUE(motion::predictStateAfterTurn(wm.getView(), wm.getServerSettings(), 70, &pos, &vel,
                                            &body, &neck, OBJECT_TEAMMATE_2));
  // 170 + 20 = 190 is normalised to -170. The neck turns with the body, 100 + 20 = 120. The player
  // drifts by its velocity 0.5, which then decays to 0.5 * 0.4 = 0.2.
  EXPECT_NEAR(body, -170, 1e-9);
  EXPECT_NEAR(neck, 120, 1e-9);
  expectNear(pos, VecPosition(0.5, 0), "drift");
  expectNear(vel, VecPosition(0.2, 0), "decay");
}

TEST_F(PredictTest, EffectOfEachCommandOnAPlayer) {
  struct Case {
    const char* name;
    SoccerCommand com;
    bool moves;
    VecPosition posAfter;
    VecPosition velAfter;
    AngDeg bodyAfter;
    AngDeg neckAfter;
  };
  // Start: position (1, 1), velocity (0.5, 0), body 90, neck 80.
  const Case cases[] = {
      {"dash along the body", SoccerCommand(CMD_DASH, 100), true, {1.5, 1.6}, {0.2, 0.24}, 90, 80},
      {"no command: a tiny dash",
       SoccerCommand(CMD_ILLEGAL),
       true,
       {1.5, 1.00006},
       {0.2, 0.000024},
       90,
       80},
      {"turn", SoccerCommand(CMD_TURN, -70), true, {1.5, 1}, {0.2, 0}, 70, 60},
      {"turn neck", SoccerCommand(CMD_TURNNECK, 30), true, {1, 1}, {0.5, 0}, 90, 110},
      {"kick: drift", SoccerCommand(CMD_KICK, 100, 0), true, {1.5, 1}, {0.2, 0}, 90, 80},
      {"catch: drift", SoccerCommand(CMD_CATCH, 0.0), true, {1.5, 1}, {0.2, 0}, 90, 80},
      {"tackle: drift", SoccerCommand(CMD_TACKLE, 100), true, {1.5, 1}, {0.2, 0}, 90, 80},
      {"move", SoccerCommand(CMD_MOVE, -20, 10), true, {-20, 10}, {0, 0}, 90, 80},
      {"say", SoccerCommand(CMD_SAY, "hi"), false, {1, 1}, {0.5, 0}, 90, 80},
      {"change view",
       SoccerCommand(CMD_CHANGEVIEW, VA_WIDE, VQ_HIGH),
       false,
       {1, 1},
       {0.5, 0},
       90,
       80},
      {"sense body", SoccerCommand(CMD_SENSEBODY), false, {1, 1}, {0.5, 0}, 90, 80},
      {"point to", SoccerCommand(CMD_POINTTO, 5, 0), false, {1, 1}, {0.5, 0}, 90, 80},
      {"attention to", SoccerCommand(CMD_ATTENTIONTO, 1, 2), false, {1, 1}, {0.5, 0}, 90, 80},
      {"change player", SoccerCommand(CMD_CHANGEPLAYER, 2, 3), false, {1, 1}, {0.5, 0}, 90, 80},
  };
  // From the start below: a dash of 100 along body 90 adds 0.6 to y, reaching (1.5, 1.6) and
  // decaying to (0.2, 0.24). A turn of -70 becomes -70 / (1 + 5 * 0.5) = -20 for body and neck. A
  // neck turn moves nothing, and kick, catch and tackle only drift. A move places the player and
  // stops it. The remaining commands return false and change nothing.
  for (const Case& c : cases) {
    VecPosition pos(1, 1), vel(0.5, 0);
    AngDeg body = 90, neck = 80;
    Stamina sta;
    // The return tells whether the command changes the player's state; with no command the player
    // still moves, y gaining 0.00006 with 0.000024 left over.
    EXPECT_EQ(motion::predictStateAfterCommand(wm.getView(), wm.getServerSettings(), c.com, &pos,
                                               &vel, &body, &neck, OBJECT_TEAMMATE_2, &sta),
              c.moves)
        << c.name;
    expectNear(pos, c.posAfter, c.name);
    expectNear(vel, c.velAfter, c.name);
    EXPECT_NEAR(body, c.bodyAfter, 1e-9) << c.name;
    EXPECT_NEAR(neck, c.neckAfter, 1e-9) << c.name;
  }
  VecPosition pos, vel;
  AngDeg body = 0;
  // A null neck pointer makes even a dash report failure.
  EXPECT_FALSE(motion::predictStateAfterCommand(wm.getView(), wm.getServerSettings(),
                                                SoccerCommand(CMD_DASH, 100), &pos, &vel, &body,
                                                nullptr, OBJECT_TEAMMATE_2));
}

// ------------------------------------------------------------------ cycles for a distance

TEST(MotionPredictionDistance, CyclesForAPlayerToComeWithinKickingDistance) {
  struct Case {
    const char* name;
    double dServerSpeedMax;
    double dDashPowerRate;
    double dDecay;
    double dDist;
    double dSpeed;
    int cycles;
  };
  // Kicking distance 0.3 + 0.7 + 0.085 = 1.085.
  const Case cases[] = {
      {"within kicking distance", 1.2, 0.006, 0.4, 1.0, 0, 0},
      {"exactly at kicking distance", 1.2, 0.006, 0.4, 1.085, 0, 0},
      {"three dashes", 1.2, 0.006, 0.4, 3, 0, 3},
      // Speed 0.5 at most, steady 0.4 after the decay: the loop stops after two cycles and the
      // remaining 9.25 m take ceil(18.5) cycles of 0.5 m.
      {"steady speed, then the rest at once", 0.5, 0.006, 0.8, 11.335, 0, 2 + 19},
      {"already at steady speed", 0.5, 0.006, 0.8, 11.335, 0.4, 1 + 20},
      {"a player that cannot move", 1.2, 0.0, 0.4, 5, 0, 1000},
  };
  // Worked case: kicking distance is 1.085, so 3 m leaves 1.915. Dashes cover 0.6, then 0.84, then
  // 0.936, passing it on the third at 2.376. With a dash power rate of 0 the player never moves,
  // and the case expects 1000.
  for (const Case& c : cases) {
    // Each case builds its own settings and model, so its limits do not leak into the next.
    ServerSettings ss;
    ss.setPlayerSpeedMax(c.dServerSpeedMax);
    PlayerSettings ps;
    WorldModel wm(&ss, &ps, nullptr);
    // Type 7 carries the case's decay and dash power rate. Teammate 6 is switched to it before the
    // refresh, so the query reads them.
    worldupdate::processNewHeteroPlayer(wm, 7, 1.2, 45, c.dDecay, 5, c.dDashPowerRate, 0.3, 0.7,
                                        0.1, 0, 1, 0.6);
    worldupdate::processChangePlayerType(wm, 6, 7);
    wm.refreshView();
    EXPECT_EQ(motion::predictNrCyclesForDistance(wm.getView(), wm.getServerSettings(),
                                                 OBJECT_TEAMMATE_6, c.dDist, c.dSpeed),
              c.cycles)
        << c.name;
  }
}

}  // namespace
