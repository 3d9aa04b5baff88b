/*
 * Unit tests for the simulation core: World's ball and player physics and kick rule, and Engine's
 * clock, referee calls, play modes and seeding. World is driven directly by setting positions and
 * velocities and calling movePhysics or the action methods. Engine is driven through tick, and
 * takeRefereeWords is drained after each tick so every word can be tied to the time of its cycle.
 * The laboratory pass test places all players through movePlayer and measures over 200 seeds how
 * often a pass survives one opponent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Engine.h"
#include "Pitch.h"

using namespace fieldsim;

namespace {

// Every config here waits 5 before kick-off; only the seed and half length vary per test.
SimConfig matchConfig(std::uint32_t seed, int halfCycles) {
  SimConfig cfg;
  cfg.seed = seed;
  cfg.halfCycles = halfCycles;
  cfg.kickoffWait = 5;
  return cfg;
}

TEST(EngineTest, BallMovesDecaysAndNeverExceedsTopSpeed) {
  World w(1, "A", "B");
  w.ball.pos = Vec{0, 0};
  w.ball.vel = Vec{2, 0};
  // One movePhysics adds the velocity to the position, then decays it by 0.94: from x 0 at speed 2
  // the ball ends at x 2 with speed 1.88.
  w.movePhysics();
  EXPECT_DOUBLE_EQ(w.ball.pos.x, 2.0);
  EXPECT_DOUBLE_EQ(w.ball.vel.x, 2.0 * 0.94);

  // The position rises by 3, not 5, so a velocity above top speed is cut before it moves the ball,
  // and the decayed velocity stays within kBallSpeedMax.
  w.ball.vel = Vec{5, 0};
  w.movePhysics();
  EXPECT_DOUBLE_EQ(w.ball.pos.x, 5.0);
  EXPECT_LE(w.ball.vel.length(), kBallSpeedMax);
}

TEST(EngineTest, KickNeedsTheBallWithinTheTypesReach) {
  World w(1, "A", "B");
  Player& p = w.player(Side::Left, 2);
  p.pos = Vec{0, 0};
  const double reach = w.typeOf(p).kickableDistance();
  // For this type the reach is 0.7 + 0.3 + 0.085 = 1.085, the same distance passSucceeds uses.
  EXPECT_NEAR(reach, 0.7 + 0.3 + 0.085, 1e-12);
  w.ball.pos = Vec{reach + 0.01, 0};
  // Just outside reach the kick is refused and kicked stays false; just inside it succeeds and
  // sets kicked.
  EXPECT_FALSE(w.kick(p, 0, 2));
  EXPECT_FALSE(p.kicked);
  w.ball.pos = Vec{reach - 0.01, 0};
  EXPECT_TRUE(w.kick(p, 0, 2));
  EXPECT_TRUE(p.kicked);
  // The speed may stray from 2 by at most 2 * 0.1 * 0.3 = 0.06, and the direction from 0 by at
  // most 0.1 * 20 = 2.
  EXPECT_NEAR(w.ball.vel.length(), 2.0, 2.0 * 0.1 * 0.3 + 1e-9);
  EXPECT_LE(std::abs(w.ball.vel.angle()), 0.1 * 20 + 1e-9);
}

TEST(EngineTest, PlayerRunsNoFasterThanItsType) {
  World w(1, "A", "B");
  Player& p = w.player(Side::Left, 5);
  p.pos = Vec{0, 0};
  double last = 0;
  for (int i = 0; i < 30; ++i) {
    // The dash comes before movePhysics, so the speed cap is checked right after the dash adds
    // velocity.
    w.dashTowards(p, Vec{50, 0});
    EXPECT_LE(p.vel.length(), w.typeOf(p).playerSpeedMax + 1e-12);
    w.movePhysics();
    EXPECT_GT(p.pos.x, last);
    last = p.pos.x;
  }
  // Thirty cycles of dashing must carry the player more than 20 along x.
  EXPECT_GT(p.pos.x, 20.0);
}

TEST(EngineTest, ClockStandsUntilKickOffThenRunsTwoHalves) {
  Engine e(matchConfig(3, 40));
  // Before clientConnected, tick reports false, the clock stays at 0 and no referee word is made.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(e.tick());
  EXPECT_EQ(e.time(), 0);
  EXPECT_TRUE(e.takeRefereeWords().empty());

  e.clientConnected();
  std::vector<std::string> words;
  int steps = 0;
  // Two 40-cycle halves need 80 cycles; the cap of 1000 steps only stops an engine that never
  // finishes.
  while (!e.finished() && steps < 1000) {
    e.tick();
    ++steps;
    // Each word is prefixed with the time read after the tick that made it, giving texts such as
    // "40 half_time".
    for (auto& w : e.takeRefereeWords()) words.push_back(std::to_string(e.time()) + " " + w);
  }
  ASSERT_TRUE(e.finished());
  EXPECT_EQ(e.time(), 80);
  EXPECT_EQ(words.front(), "0 kick_off_l");
  EXPECT_NE(std::find(words.begin(), words.end(), "40 half_time"), words.end());
  // half_time, before_kick_off and kick_off_r all carry time 40.
  EXPECT_NE(std::find(words.begin(), words.end(), "40 before_kick_off"), words.end());
  EXPECT_NE(std::find(words.begin(), words.end(), "40 kick_off_r"), words.end());
  EXPECT_EQ(words.back(), "80 time_over");
  EXPECT_FALSE(e.tick()) << "nothing moves after time over";
}

TEST(EngineTest, GoalModeSetByTheTrainerEndsInTheConcedingTeamsKickOff) {
  struct Case {
    PlayMode goal;
    const char* kickOff;
  };
  const Case cases[] = {{PlayMode::GoalL, "kick_off_r"}, {PlayMode::GoalR, "kick_off_l"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kickOff);
    Engine e(matchConfig(4, 3000));
    e.start();
    e.changeMode(PlayMode::PlayOn);
    e.changeMode(c.goal);
    // The words from start and the two mode changes are dropped, so only those of the pause
    // remain.
    e.takeRefereeWords();
    std::vector<std::string> words;
    // kGoalPause + 5 ticks let the pause after the goal run out with five cycles to spare.
    for (int i = 0; i < kGoalPause + 5; ++i) {
      e.tick();
      for (auto& w : e.takeRefereeWords()) words.push_back(w);
    }
    ASSERT_FALSE(words.empty());
    // GoalL is followed by kick_off_r and GoalR by kick_off_l.
    EXPECT_EQ(words.front(), c.kickOff);
  }
}

TEST(EngineTest, SameSeedSameMatchOtherSeedOtherMatch) {
  auto run = [](std::uint32_t seed) {
    Engine e(matchConfig(seed, 400));
    e.clientConnected();
    std::string log;
    while (!e.finished()) {
      // Only ticks that report true add a log line.
      if (e.tick()) log += e.logLine() + "\n";
    }
    return log;
  };
  std::string a = run(11);
  EXPECT_EQ(a, run(11));
  EXPECT_NE(a, run(12));
}

TEST(EngineTest, ScriptedMatchProducesRealPlay) {
  // Over a few full-length matches: the ball visits both halves, both teams kick, and the
  // referee calls restarts and goals.
  std::map<std::string, int> calls;
  int leftHalf = 0, rightHalf = 0, kicksLeft = 0, kicksRight = 0, goals = 0;
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    Engine e(matchConfig(seed, 3000));
    e.start();
    while (!e.finished()) {
      if (!e.tick()) continue;
      for (auto& w : e.takeRefereeWords()) {
        // Words are counted by the part before their last underscore, so kick_in_l and kick_in_r
        // both count as kick_in.
        ++calls[w.substr(0, w.rfind('_'))];
        // A goal is announced with the scoring team's new score.
        if (w.rfind("goal_l_", 0) == 0) {
          EXPECT_EQ(w, "goal_l_" + std::to_string(e.score(Side::Left)));
        }
        if (w.rfind("goal_r_", 0) == 0) {
          EXPECT_EQ(w, "goal_r_" + std::to_string(e.score(Side::Right)));
        }
      }
      // Halves and kicks are counted only in PlayOn cycles; a ball at x below 0 counts for the
      // left half.
      if (e.mode() != PlayMode::PlayOn) continue;
      (e.world().ball.pos.x < 0 ? leftHalf : rightHalf)++;
      for (const Player& p : e.world().players)
        if (p.kicked) (p.side == Side::Left ? kicksLeft : kicksRight)++;
    }
    goals += e.score(Side::Left) + e.score(Side::Right);
  }
  EXPECT_GT(leftHalf, 1000);
  EXPECT_GT(rightHalf, 1000);
  EXPECT_GT(kicksLeft, 200);
  EXPECT_GT(kicksRight, 200);
  EXPECT_GT(goals, 0);
  EXPECT_GT(calls["kick_in"], 0);
  EXPECT_GT(calls["goal_kick"] + calls["corner_kick"], 0);
}

// One laboratory sample: kicker at (10, 0), receiver at (28, 0), one opponent at `opp`,
// everybody else far away. True when the receiver stops the ball with no opponent near it.
bool passSucceeds(std::uint32_t seed, Vec opp) {
  SimConfig cfg = matchConfig(seed, 3000);
  Engine e(cfg);
  // All 22 players are first lined up at x -39 to -29 along y -30 and y 30, then the kicker,
  // receiver and one opponent are placed over them.
  for (int u = 1; u <= 11; ++u) {
    e.movePlayer(Side::Left, u, Vec{-40.0 + u, -30}, std::nullopt, Vec{});
    e.movePlayer(Side::Right, u, Vec{-40.0 + u, 30}, std::nullopt, Vec{});
  }
  e.movePlayer(Side::Left, 2, Vec{10, 0}, std::nullopt, Vec{});
  e.movePlayer(Side::Left, 3, Vec{28, 0}, std::nullopt, Vec{});
  e.movePlayer(Side::Right, 5, opp, std::nullopt, Vec{});
  // The ball starts 0.5 ahead of the kicker, inside its 1.085 reach.
  e.moveBall(Vec{10.5, 0}, Vec{});
  e.changeMode(PlayMode::PlayOn);
  const World& w = e.world();
  // At most 40 cycles, stopping early once the ball, after the first cycle, moves slower than
  // 0.01.
  for (int i = 0; i < 40; ++i) {
    e.tick();
    if (i > 0 && w.ball.vel.length() < 0.01) break;
  }
  const Player& receiver = w.player(Side::Left, 3);
  double nearestOpp = 1e9;
  for (const Player& p : w.players)
    if (p.side == Side::Right) nearestOpp = std::min(nearestOpp, p.pos.dist(w.ball.pos));
  // Success needs the receiver able to kick the ball and every opponent at least 1.085 from it,
  // the reach from the kick test.
  return w.canKick(receiver) && nearestOpp >= 1.085;
}

TEST(EngineTest, LaboratoryPassOutcomesDependOnOpponentAndSeed) {
  struct Placement {
    const char* name;
    Vec opp;
  };
  const Placement placements[] = {
      {"on the line, near the kicker", {14.5, 0}},
      {"half off the line, far", {23.5, 2.197}},
      {"far off the line, beyond the receiver", {32.143, 4.143}},
      {"far away", {20, 25}},
  };
  std::vector<double> rates;
  for (const Placement& pl : placements) {
    int ok = 0;
    // Seeds 1000 to 1199 are shared by every placement, so the rates differ only by where the
    // opponent stands.
    const int samples = 200;
    for (int s = 0; s < samples; ++s)
      ok += passSucceeds(1000 + static_cast<std::uint32_t>(s), pl.opp) ? 1 : 0;
    rates.push_back(static_cast<double>(ok) / samples);
    std::printf("%-40s %.3f\n", pl.name, rates.back());
  }
  // Near the kicker the pass must sometimes fail and sometimes arrive, and fail more often than
  // with the opponent far away.
  EXPECT_GT(rates[0], 0.0);
  EXPECT_LT(rates[0], 1.0);
  EXPECT_GT(rates[1], 0.0);
  EXPECT_LT(rates[1], 1.0);
  EXPECT_LT(rates[0], rates[3]);
  EXPECT_GT(rates[3], 0.9) << "without an opponent in reach the pass arrives";
}

}  // namespace
