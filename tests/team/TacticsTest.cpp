// One scripted player's decision in hand-made situations, for both sides (the full state is in
// the left side's frame; a right-side player attacks towards negative x).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Tactics.h"

using namespace team;

namespace {

PlayerState player(char side, int shirt, double x, double y, double body = 0) {
  PlayerState p;
  p.side = side;
  p.shirt = shirt;
  p.goalie = shirt == 1;
  p.x = x;
  p.y = y;
  p.body = body;
  return p;
}

FullState state(const std::string& mode, double bx, double by, std::vector<PlayerState> players) {
  FullState s;
  s.playMode = mode;
  s.ball.x = bx;
  s.ball.y = by;
  s.players = std::move(players);
  return s;
}

std::string head(const std::string& command) {
  return command.substr(0, command.find(' '));
}

// The two numbers of "(kick POWER DIR)" and the like.
std::pair<double, double> numbers(const std::string& command) {
  double a = 0, b = 0;
  std::sscanf(command.c_str() + command.find(' '), "%lf %lf", &a, &b);
  return {a, b};
}

std::string decideFor(const FullState& s, char side, int shirt,
                      const TeamTypes& types = TeamTypes{}) {
  return decide(s, Me{side, shirt, shirt == 1}, types, ServerValues{});
}

TEST(Tactics, EachSituationGetsItsCommand) {
  struct Case {
    const char* what;
    FullState s;
    char side;
    int shirt;
    const char* expected;  // the head of the command, "" for none
  };
  const Case cases[] = {
      {"before kick-off: to the spot", state("before_kick_off", 0, 0, {player('l', 7, 5, 5)}), 'l',
       7, "(move"},
      {"before kick-off, at the spot", state("before_kick_off", 0, 0, {player('l', 7, -20, 0)}),
       'l', 7, ""},
      {"right side's spot is mirrored", state("before_kick_off", 0, 0, {player('r', 7, 20, 0)}),
       'r', 7, ""},
      {"after a goal: to the spot", state("goal_r_1", 0, 0, {player('l', 3, 30, 5)}), 'l', 3,
       "(move"},
      {"time over: nothing", state("time_over", 0, 0, {player('l', 9, 1, 1)}), 'l', 9, ""},
      {"goalie catches in its area", state("play_on", -50, 0.5, {player('l', 1, -50.5, 0)}), 'l', 1,
       "(catch"},
      {"right goalie catches in its area", state("play_on", 50, 0.5, {player('r', 1, 50.5, 0)}),
       'r', 1, "(catch"},
      {"no catch outside the area", state("play_on", -30, 0, {player('l', 1, -30.5, 0)}), 'l', 1,
       "(kick"},
      {"no catch in a set piece", state("free_kick_l", -50, 0.5, {player('l', 1, -50.5, 0)}), 'l',
       1, "(kick"},
      {"the chaser faces the ball: dash", state("play_on", 10, 0, {player('l', 9, 0, 0, 0)}), 'l',
       9, "(dash"},
      {"the chaser turns to the ball", state("play_on", 0, 10, {player('l', 9, 0, 0, 0)}), 'l', 9,
       "(turn"},
      {"their set piece: nobody chases, all keep off",
       state("kick_in_r", 0, 0, {player('l', 9, 3, 0, 180)}), 'l', 9, "(turn"},
      {"their set piece: no kick in reach",
       state("free_kick_r", 0, 0, {player('l', 9, 0.5, 0, -93)}), 'l', 9, "(dash"},
      {"our kick-off: the kicker plays", state("kick_off_l", 0, 0, {player('l', 10, -0.6, 0)}), 'l',
       10, "(kick"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, head(decideFor(c.s, c.side, c.shirt))) << c.what;
}

TEST(Tactics, WithTheBallShootsPassesOrDribbles) {
  // Near the goal: a hard shot at the post the goalie leaves open (goalie above: the far post).
  FullState s = state("play_on", 40.5, 0, {player('l', 9, 40, 0), player('r', 1, 51, 2)});
  std::string kick = decideFor(s, 'l', 9);
  ASSERT_EQ("(kick", head(kick));
  EXPECT_GT(numbers(kick).first, 90);
  EXPECT_LT(numbers(kick).second, 0) << "towards negative y: away from the goalie";
  // The same for the right side, attacking towards negative x.
  s = state("play_on", -40.5, 0, {player('r', 9, -40, 0, 180), player('l', 1, -51, 2)});
  kick = decideFor(s, 'r', 9);
  ASSERT_EQ("(kick", head(kick));
  EXPECT_GT(numbers(kick).first, 90);

  // Midfield: the teammate nearest the opponent goal, ahead and with an open lane, gets it.
  s = state("play_on", 0.5, 0,
            {player('l', 6, 0, 0), player('l', 9, 20, 10), player('l', 10, 10, 0),
             player('l', 4, -10, 0)});
  kick = decideFor(s, 'l', 6);
  ASSERT_EQ("(kick", head(kick));
  EXPECT_NEAR(std::atan2(10, 19.5) * 180 / 3.14159265, numbers(kick).second, 1.0) << "to shirt 9";
  // Its lane blocked: no pass to it; nobody else ahead: a dribble at the goal (soft kick).
  s.players = {player('l', 6, 0, 0), player('l', 9, 20, 10), player('r', 5, 10, 5),
               player('r', 1, 50, 0)};
  kick = decideFor(s, 'l', 6);
  ASSERT_EQ("(kick", head(kick));
  EXPECT_NEAR(0, numbers(kick).second, 1.0);
  EXPECT_LT(numbers(kick).first, 50);
  // Pressed with nobody to pass to: long towards the goal.
  s.players = {player('l', 6, 0, 0), player('r', 5, 2, 1), player('r', 1, 50, 0)};
  kick = decideFor(s, 'l', 6);
  ASSERT_EQ("(kick", head(kick));
  EXPECT_GT(numbers(kick).first, 90);
}

TEST(Tactics, ThePlayersOwnTypeDecidesWhoChasesAndHowItTurns) {
  TeamTypes types{};
  types[7].speedMax = 1.2;
  types[8].speedMax = 0.9;
  // Shirt 8 is a little nearer, shirt 7 is faster: 7 chases, 8 goes to its place.
  const FullState s =
      state("play_on", 10, 0, {player('l', 7, 0, 1, 0), player('l', 8, 0.5, -1, 0)});
  EXPECT_EQ("(dash", head(decideFor(s, 'l', 7, types)));
  EXPECT_EQ("(dash 100.0)", decideFor(s, 'l', 7, types));
  EXPECT_EQ("(turn", head(decideFor(s, 'l', 8, types))) << "to its place, behind";
  TeamTypes sameTypes{};
  EXPECT_EQ("(dash 100.0)", decideFor(s, 'l', 8, sameTypes)) << "equal types: the nearer";

  // A moving player turns harder, by its type's inertia.
  FullState moving = state("play_on", 10, 3, {player('l', 9, 0, 0, 0)});
  moving.players[0].vx = 0.5;
  TeamTypes heavy{};
  heavy[9].inertiaMoment = 8;
  EXPECT_GT(numbers(decideFor(moving, 'l', 9, heavy)).first,
            numbers(decideFor(moving, 'l', 9)).first);
}

}  // namespace
