#pragma once
// What one scripted player does in a cycle, as a pure function of the full state: the one
// command it sends (move, turn, dash, kick or catch), or nothing.
//
// - Before a kick-off (and after a goal) every player moves to its kick-off spot in its own
//   half; shirt 10 stands beside the centre spot.
// - The player of the team that reaches the ball first (by its own type's top speed; the goalie
//   only while the ball is in its penalty area) chases the ball; during the other team's set
//   piece nobody chases and everybody keeps `kRestartDistance` from the ball.
// - With the ball in its kickable area, in play or in its team's set piece, a player shoots
//   when the opponent goal is within `kShootRange` (at the post the opponent goalie leaves
//   open), else passes to the teammate nearest the opponent goal if that one is ahead of it and
//   no opponent stands in the pass lane, else dribbles towards the goal.
// - The goalie catches a ball within its catchable area inside its penalty area during play
//   on, and otherwise stands between ball and goal.
// - Everybody else runs to its place in the formation, shifted with the ball.
// Running turns when the way is off the body direction (the turn allowing for the type's
// inertia), else dashes: at full power to the ball (the server caps the speed at the type's
// player_speed_max), and at the power the type's stamina_inc_max sustains to its place.
#include <array>
#include <string>

#include "TeamMessages.h"

namespace team {

constexpr double kShootRange = 22.0;
constexpr double kRestartDistance = 10.0;  // the server asks for 9.15 m
constexpr double kPassRange = 35.0;
constexpr double kPassAhead = 3.0;

// The server's values the decisions use, from its parameter message.
struct ServerValues {
  double ballSize = 0.085;
  double ballDecay = 0.94;
  double maxPower = 100;
  double ballSpeedMax = 3.0;
  double catchableAreaL = 1.2;
  double goalWidth = 14.02;

  static ServerValues fromServerParam(const std::string& message);
};

struct Me {
  char side = 'l';
  int shirt = 1;
  bool goalie = false;
};

// The types of a team's players, by shirt (index 1 to 11); the default type until told.
using TeamTypes = std::array<PlayerType, 12>;

// The command for `me` this cycle, or an empty text.
std::string decide(const FullState& state, const Me& me, const TeamTypes& types,
                   const ServerValues& values);

// The kick-off spot of a shirt, in the team's own frame (own goal at negative x).
struct Spot {
  double x, y;
};
Spot kickOffSpot(int shirt);

}  // namespace team
