// The scripted passing team's reading of a real server's full state and its kick decision,
// on messages a version-19 server sent (tests/fixtures/player/fullstate-v19.txt).

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PassingTeam.h"
#include "support/TranscriptLines.h"

namespace {

using scripted::FullState;
using scripted::KickParams;
using scripted::PlayerState;

// The transcript's full-state lines, read once into a function-local static and shared by every
// test below, which pick them by position (0 to 2).
const std::vector<std::string>& fullStates() {
  static const std::vector<std::string> lines =
      transcriptLines("player/fullstate-v19.txt", "(fullstate ");
  return lines;
}

// A failed parse records a non-fatal failure naming the line and yields an empty FullState, so the
// caller's own checks report what is missing; at() throws on an index past the third line.
FullState recorded(std::size_t i) {
  std::optional<FullState> s = scripted::parseFullState(fullStates().at(i));
  EXPECT_TRUE(s.has_value()) << fullStates().at(i);
  return s.value_or(FullState{});
}

TEST(PassingTeam, ReadsTheRecordedFullStates) {
  ASSERT_EQ(fullStates().size(), 3u);
  struct Case {
    std::size_t line;
    int time;
    const char* mode;
    scripted::BallState ball;
    char side;
    int shirt;
    bool goalie;
    double x, y, body;
  };
  const Case cases[] = {
      {0, 0, "before_kick_off", {0, 0, 0, 0}, 'r', 2, false, 6, -37, 95.4589},
      {0, 0, "before_kick_off", {0, 0, 0, 0}, 'r', 1, true, 3, -37, 0},
      {1, 1, "play_on", {10.5, 0, 0, 0}, 'l', 3, false, 28, 0, 0},
      {1, 1, "play_on", {10.5, 0, 0, 0}, 'r', 2, false, 23.5, 2.197, 95.4589},
      {2, 2, "play_on", {13.1018, -0.0581382, 2.44573, -0.0546499}, 'l', 2, false, 10, 0, 0},
      {2, 2, "play_on", {13.1018, -0.0581382, 2.44573, -0.0546499}, 'l', 1, true, -3, -37, 0},
  };
  for (const Case& c : cases) {
    // Labels a failure with the line's first 40 characters and the player, e.g. "r2".
    SCOPED_TRACE(fullStates()[c.line].substr(0, 40) + " " + c.side + std::to_string(c.shirt));
    const FullState s = recorded(c.line);
    EXPECT_EQ(s.time, c.time);
    EXPECT_EQ(s.playMode, c.mode);
    EXPECT_DOUBLE_EQ(s.ball.x, c.ball.x);
    EXPECT_DOUBLE_EQ(s.ball.y, c.ball.y);
    EXPECT_DOUBLE_EQ(s.ball.vx, c.ball.vx);
    EXPECT_DOUBLE_EQ(s.ball.vy, c.ball.vy);
    // Three players of side l and two of side r, as the init replies below show.
    EXPECT_EQ(s.players.size(), 5u);
    const PlayerState* p = s.find(c.side, c.shirt);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->goalie, c.goalie);
    // Type 0 is the default player type, the one whose values KickParams holds.
    EXPECT_EQ(p->type, 0);
    EXPECT_DOUBLE_EQ(p->x, c.x);
    EXPECT_DOUBLE_EQ(p->y, c.y);
    EXPECT_DOUBLE_EQ(p->body, c.body);
  }
}

// Each text must yield nullopt: the wrong message head, too few numbers for the ball or a player,
// a side other than l or r, and unbalanced parentheses.
TEST(PassingTeam, RefusesWhatIsNoFullState) {
  const char* texts[] = {
      "",
      "(fullstate)",
      "(see_global 1 ((b) 0 0 0 0))",
      "(fullstate 1 (pmode play_on))",                      // no ball
      "(fullstate 1 ((b) 1 2 3))",                          // a number short
      "(fullstate 1 ((b) 1 2 3 4) ((p l 2 0) 1 2 3 4 5))",  // a player a number short
      "(fullstate 1 ((b) 1 2 3 4) ((p x 2 0) 1 2 3 4 5 6))",
      "(fullstate 1 ((b) 1 2 3 4)",  // cut short
  };
  for (const char* t : texts) EXPECT_FALSE(scripted::parseFullState(t).has_value()) << t;
}

TEST(PassingTeam, ReadsInitRepliesAndParameters) {
  const std::vector<std::string> inits = transcriptLines("player/fullstate-v19.txt", "(init ");
  // The recorded connection order: three players of side l, then two of side r.
  const char sides[] = {'l', 'l', 'l', 'r', 'r'};
  const int shirts[] = {1, 2, 3, 1, 2};
  ASSERT_EQ(inits.size(), 5u);
  for (std::size_t i = 0; i < inits.size(); ++i) {
    std::optional<scripted::InitReply> r = scripted::parseInitReply(inits[i]);
    ASSERT_TRUE(r.has_value()) << inits[i];
    EXPECT_EQ(r->side, sides[i]);
    EXPECT_EQ(r->shirt, shirts[i]);
  }
  EXPECT_FALSE(scripted::parseInitReply("(error no_more_team_or_player_or_goalie)"));
  // A reply without side and shirt is refused even though it starts with "(init ".
  EXPECT_FALSE(scripted::parseInitReply("(init ok)"));  // a trainer's reply

  const std::vector<std::string> params =
      transcriptLines("settings/v19_server_param.txt", "(server_param ");
  ASSERT_EQ(params.size(), 1u);
  const KickParams k = KickParams::fromServerParam(params[0]);
  // 1.085 m, the same as the defaults, so the kick test below can use a default KickParams.
  EXPECT_DOUBLE_EQ(k.kickableArea(), 0.3 + 0.085 + 0.7);
  EXPECT_DOUBLE_EQ(k.kickPowerRate, 0.027);
  EXPECT_DOUBLE_EQ(k.ballDecay, 0.94);
  EXPECT_DOUBLE_EQ(k.maxPower, 100);
}

// The kick in the recorded scene of cycle 1 (Vorlaxa 2 at (10, 0) facing 0, the ball at
// (10.5, 0), Vorlaxa 3 at (28, 0)), changed as each case says.
TEST(PassingTeam, KicksTowardsTheTeammateNearestTheTarget) {
  // Vorlaxa 3's own place, so it is the nearest teammate unless a case moves it.
  const scripted::Point target{28, 0};
  // effect of a ball 0.5 m ahead: 1 - 0.25 (0.5 - 0.385) / 0.7
  const double dEffect = 0.958929;
  // bKicks says whether passKick should return a kick; power and dir are then compared within 0.02
  // and 0.01.
  struct Case {
    const char* what;
    char side;
    int shirt;
    std::function<void(FullState&)> change;
    bool bKicks;
    double power, dir;
  };
  auto mate = [](FullState& s) -> PlayerState& { return *s.find('l', 3); };
  auto kicker = [](FullState& s) -> PlayerState& { return *s.find('l', 2); };
  // Worked example for the first case: 17.5 m from ball to receiver needs 1.6 + 0.06 * 17.5 =
  // 2.65, which needs power 2.65 / (0.027 * 0.958929) = 102.35, capped to 100. Turning the body to
  // 90 puts the ball 90 degrees off it, taking 0.125 off the effect and turning the direction to
  // -90. A ball already rolling at 1 needs 1 less. At x 11.09 the ball lies 1.09 m away, beyond
  // 1.085.
  const Case cases[] = {
      {"as recorded: 18 m need more than full power", 'l', 2, [](FullState&) {}, true, 100, 0},
      {"receiver at (20, 0)", 'l', 2, [&](FullState& s) { mate(s).x = 20; }, true,
       (1.6 + 0.06 * 9.5) / (0.027 * dEffect), 0},
      {"receiver at (20, 0), body turned to 90", 'l', 2,
       [&](FullState& s) { mate(s).x = 20, kicker(s).body = 90; }, true,
       (1.6 + 0.06 * 9.5) / (0.027 * (dEffect - 0.125)), -90},
      {"receiver at (20, 0), the ball already rolling towards it at 1", 'l', 2,
       [&](FullState& s) { mate(s).x = 20, s.ball.vx = 1; }, true,
       (0.6 + 0.06 * 9.5) / (0.027 * dEffect), 0},
      {"receiver at (10.5, 8.5): a pass straight up", 'l', 2,
       [&](FullState& s) { mate(s).x = 10.5, mate(s).y = 8.5; }, true,
       (1.6 + 0.06 * 8.5) / (0.027 * dEffect), 90},
      {"the ball just beyond the kickable area", 'l', 2, [](FullState& s) { s.ball.x = 11.09; },
       false, 0, 0},
      {"the receiver, far from the ball", 'l', 3, [](FullState&) {}, false, 0, 0},
      {"an opponent, far from the ball", 'r', 2, [](FullState&) {}, false, 0, 0},
  };
  KickParams params;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh parse per case, so no change carries over to the next case.
    FullState s = recorded(1);
    c.change(s);
    std::optional<std::string> kick = scripted::passKick(s, c.side, c.shirt, params, target);
    ASSERT_EQ(kick.has_value(), c.bKicks) << kick.value_or("");
    if (!kick) continue;
    double dPower = 0, dDir = 0;
    // Reads back the two numbers of the kick command; the power tolerance covers the two decimals
    // it is printed with and dEffect's six digits.
    ASSERT_EQ(std::sscanf(kick->c_str(), "(kick %lf %lf)", &dPower, &dDir), 2) << *kick;
    EXPECT_NEAR(dPower, c.power, 0.02) << *kick;
    EXPECT_NEAR(dDir, c.dir, 0.01) << *kick;
  }
}

}  // namespace
