// The laboratory's attacking play, set up as a trainer would and run over many seeds: a shot
// against a goalie, a one-on-one, a through pass to a runner. Each outcome a trainer's scenario
// watches for must happen at a sensible rate; the direct pass must not change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Engine.h"
#include "Pitch.h"

using namespace fieldsim;

namespace {

struct Placement {
  Side side;
  int unum;
  Vec pos;
  double body;
};

// The trainer's scene: every player away from the action (both teams' bystanders along the
// left touch line, far from everything below), then the placed ones, the ball, play on.
Engine scene(std::uint32_t seed, const std::vector<Placement>& placed, Vec ball) {
  SimConfig cfg;
  cfg.seed = seed;
  cfg.halfCycles = 6000;
  Engine e(cfg);
  for (int u = 1; u <= 11; ++u) {
    e.movePlayer(Side::Left, u, Vec{-50.0 + 2 * u, -33}, 0.0, Vec{});
    e.movePlayer(Side::Right, u, Vec{-50.0 + 2 * u, 33}, 180.0, Vec{});
  }
  for (const Placement& p : placed) e.movePlayer(p.side, p.unum, p.pos, p.body, Vec{});
  e.moveBall(ball, Vec{});
  e.changeMode(PlayMode::PlayOn);
  return e;
}

bool inKickableArea(const World& w, Side side, int unum) {
  return w.canKick(w.player(side, unum));
}

bool anyOpponentHasBall(const World& w, Side attacker) {
  for (const Player& p : w.players)
    if (p.side != attacker && w.canKick(p)) return true;
  return false;
}

bool inGoal(Vec b) {
  return b.x > kPitchHalfLength && std::abs(b.y) < kGoalWidth / 2;
}

bool outOfField(Vec b) {
  return std::abs(b.x) > kPitchHalfLength || std::abs(b.y) > kPitchHalfWidth;
}

// Runs the scene until the first outcome holds (checked after every cycle, in order, as a
// trainer checks its picture) or the time limit; returns its label.
using Outcome = std::pair<const char*, std::function<bool(const Engine&)>>;
std::string runSample(Engine& e, const std::vector<Outcome>& outcomes, int limit) {
  for (int c = 0; c < limit; ++c) {
    e.tick();
    for (const Outcome& o : outcomes)
      if (o.second(e)) return o.first;
  }
  return "time";
}

double share(const std::map<std::string, double>& s, const char* label) {
  auto it = s.find(label);
  return it == s.end() ? 0.0 : it->second;
}

std::map<std::string, double> shares(int samples, const std::function<std::string(int)>& one) {
  std::map<std::string, double> counts;
  for (int s = 0; s < samples; ++s) counts[one(s)] += 1.0 / samples;
  return counts;
}

void print(const char* title, const std::map<std::string, double>& s) {
  std::printf("%s:", title);
  for (const auto& [label, share] : s) std::printf(" %s %.2f", label.c_str(), share);
  std::printf("\n");
}

constexpr int kSamples = 300;

const Outcome kSaved{"saved", [](const Engine& e) {
                       return e.mode() == PlayMode::FreeKickR ||
                              inKickableArea(e.world(), Side::Right, 1);
                     }};
const Outcome kGoal{"goal", [](const Engine& e) { return inGoal(e.world().ball.pos); }};
const Outcome kOut{"out", [](const Engine& e) { return outOfField(e.world().ball.pos); }};

TEST(LabAttack, ShotFromTheEdgeOfTheAreaScoresIsSavedOrGoesWide) {
  int catches = 0;
  const auto s = shares(kSamples, [&catches](int seed) {
    Engine e = scene(500 + static_cast<std::uint32_t>(seed),
                     {{Side::Left, 9, {35.0, 4.0}, 0.0}, {Side::Right, 1, {51.0, 0.0}, 180.0}},
                     Vec{35.6, 4.0});
    e.takeRefereeWords();
    const std::string label = runSample(e, {kSaved, kGoal, kOut}, 100);
    if (e.mode() == PlayMode::FreeKickR) {
      // The server's referee: the catch, then the free kick, in that order, in that cycle.
      ++catches;
      EXPECT_EQ((std::vector<std::string>{"goalie_catch_ball_r", "free_kick_r"}),
                e.takeRefereeWords());
      EXPECT_EQ(Vec{}, e.world().ball.vel) << "a caught ball rests";
    }
    return label;
  });
  print("shot", s);
  EXPECT_GT(share(s, "goal"), 0.15);
  EXPECT_GT(share(s, "saved"), 0.15);
  EXPECT_GT(share(s, "out"), 0.05);
  EXPECT_LT(share(s, "time"), 0.02) << "a shot is always taken";
  EXPECT_GT(catches, kSamples / 10);
}

TEST(LabAttack, OneOnOneEndsWithTheDefenderOrTheAttackerThrough) {
  const auto s = shares(kSamples, [](int seed) {
    Engine e = scene(900 + static_cast<std::uint32_t>(seed),
                     {{Side::Left, 9, {15.0, 0.0}, 0.0},
                      {Side::Right, 4, {24.0, 1.0}, 180.0},
                      {Side::Right, 1, {51.0, 0.0}, 180.0}},
                     Vec{15.6, 0.0});
    const Outcome defender{
        "defender", [](const Engine& en) { return inKickableArea(en.world(), Side::Right, 4); }};
    const Outcome through{"through", [](const Engine& en) {
                            const Vec a = en.world().player(Side::Left, 9).pos;
                            return inGoal(en.world().ball.pos) ||
                                   (a.x > kPitchHalfLength - kPenaltyAreaLength &&
                                    std::abs(a.y) < kPenaltyAreaHalfWidth);
                          }};
    return runSample(e, {defender, through, kSaved, kOut}, 150);
  });
  print("one-on-one", s);
  EXPECT_GT(share(s, "defender"), 0.3);
  EXPECT_LT(share(s, "defender"), 0.9);
  EXPECT_GT(share(s, "through") + share(s, "saved"), 0.1);
}

TEST(LabAttack, PassIntoTheRunnersPathIsReceivedInterceptedOrLost) {
  const auto s = shares(kSamples, [](int seed) {
    Engine e = scene(1300 + static_cast<std::uint32_t>(seed),
                     {{Side::Left, 7, {0.0, 0.0}, 0.0},
                      {Side::Left, 9, {8.0, 12.0}, 0.0},
                      {Side::Right, 3, {22.0, 4.0}, 180.0},
                      {Side::Right, 1, {51.0, 0.0}, 180.0}},
                     Vec{0.6, 0.0});
    const Outcome received{
        "received", [](const Engine& en) { return inKickableArea(en.world(), Side::Left, 9); }};
    const Outcome intercepted{"intercepted", [](const Engine& en) {
                                return anyOpponentHasBall(en.world(), Side::Left) ||
                                       en.mode() == PlayMode::FreeKickR;
                              }};
    return runSample(e, {received, intercepted, kOut}, 120);
  });
  print("through pass", s);
  EXPECT_GT(share(s, "received"), 0.3);
  EXPECT_GT(share(s, "intercepted"), 0.05);
  EXPECT_LT(share(s, "time"), 0.05) << "the runner is led, not left waiting";
}

// The direct pass as the direct-pass series sets it up (kicker at the ball, receiver ahead in
// its kick direction, an opponent on or off the line): the pass is played at once, and after it
// nobody starts an attack, the receiver with the ball at its feet included.
TEST(LabAttack, DirectPassSceneNeverStartsAnAttack) {
  const Vec opponents[] = {{14.5, 0}, {23.5, 2.2}, {32.1, 4.1}, {20, 25}};
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    for (const Vec& opp : opponents) {
      Engine e = scene(seed,
                       {{Side::Left, 2, {10, 0}, 0.0},
                        {Side::Left, 3, {28, 0}, 0.0},
                        {Side::Right, 5, opp, 180.0}},
                       Vec{10.5, 0});
      e.tick();
      EXPECT_TRUE(e.lab().passInFlight()) << "seed " << seed;
      for (int c = 0; c < 80; ++c) {
        e.tick();
        ASSERT_FALSE(e.lab().attackUnderWay()) << "seed " << seed << " cycle " << c;
      }
    }
  }
}

// A scene the trainer is still placing (the ball moved back every cycle, as the direct-pass
// sample does while it holds the kicker back) starts nothing; left alone, the holder plays
// after its few cycles of holding.
TEST(LabAttack, HolderWaitsWhileTheTrainerIsStillPlacing) {
  Engine e = scene(7, {{Side::Left, 9, {35.0, 4.0}, 0.0}, {Side::Right, 1, {51.0, 0.0}, 180.0}},
                   Vec{35.6, 4.0});
  for (int c = 0; c < 10; ++c) {
    e.tick();
    EXPECT_FALSE(e.lab().attackUnderWay());
    EXPECT_EQ(Vec{}, e.world().ball.vel);
    e.moveBall(Vec{35.6, 4.0}, Vec{});
  }
  for (int c = 1; c < kHoldCycles; ++c) e.tick();
  EXPECT_EQ(Vec{}, e.world().ball.vel) << "still holding";
  e.tick();
  EXPECT_TRUE(e.lab().attackUnderWay());
  EXPECT_GT(e.world().ball.vel.length(), 2.0) << "a shot";
}

}  // namespace
