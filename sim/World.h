#pragma once
// The state of the pitch: ball, 22 players, their types, and the physics of one cycle.
#include <array>
#include <string>
#include <vector>

#include "PlayMode.h"
#include "PlayerTypes.h"
#include "Random.h"
#include "Vec.h"

namespace fieldsim {

struct Ball {
  Vec pos, vel;
};

struct Player {
  Side side = Side::Left;
  int unum = 1;
  int type = 0;
  Vec pos, vel;
  double body = 0;  // degrees, global
  double neck = 0;  // degrees, relative to the body
  bool kicked = false;
  bool tackled = false;
};

class World {
 public:
  World(std::uint32_t seed, std::string leftName, std::string rightName);

  Ball ball;
  std::array<Player, 22> players;  // left 1..11 at 0..10, right 1..11 at 11..21
  std::vector<PlayerType> types;
  Random rng;
  std::string leftName, rightName;

  static int index(Side s, int unum) { return (s == Side::Left ? 0 : 11) + unum - 1; }
  Player& player(Side s, int unum) { return players[static_cast<std::size_t>(index(s, unum))]; }
  const Player& player(Side s, int unum) const {
    return players[static_cast<std::size_t>(index(s, unum))];
  }
  const PlayerType& typeOf(const Player& p) const {
    return types[static_cast<std::size_t>(p.type)];
  }
  const std::string& teamName(Side s) const { return s == Side::Left ? leftName : rightName; }

  double kickableDistance(const Player& p) const { return typeOf(p).kickableDistance(); }
  bool canKick(const Player& p) const { return p.pos.dist(ball.pos) <= kickableDistance(p); }

  // Accelerates the player towards `target` for this cycle, as hard as its type allows
  // (scaled by `effort` in [0, 1]), without overshooting the target.
  void dashTowards(Player& p, Vec target, double effort = 1.0);
  // Kicks the ball in direction `dirDeg` with speed `speed` (at most the ball's top speed);
  // direction and speed get noise that grows with the player's kick_rand. False when the
  // ball is out of the player's reach.
  bool kick(Player& p, double dirDeg, double speed);
  // Moves ball and players by one cycle and lets their speeds decay.
  void movePhysics();
  void clearActionFlags();

  Side lastTouch = Side::Left;
};

}  // namespace fieldsim
