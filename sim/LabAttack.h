#pragma once
// The laboratory's attacking play: what the players do when the trainer gives a player the ball
// and no teammate stands in its kick direction (so no direct pass follows).
//
// Contract: `start` is called once, with the player that holds a resting ball; then `cycle` once
// per cycle of play on, before the physics, until `active()` turns false. Every rule below acts
// only while an attack is under way, so a scene that the direct pass plays never meets them.
// Random draws come from the world's generator, so a seed repeats a run.
//
// The rules, each cycle:
// - Shot: the attacker with the ball within `kShotRange` of the opponent's goal shoots at the
//   side of the goal that the goalie leaves open, with spread (some shots go wide).
// - Through pass: an attacker with the ball, whose teammate ahead runs at half its top speed or
//   more, passes to the point of the teammate's run where ball and runner meet (with some error);
//   the runner traps a ball that comes within its kickable area.
// - Runners: the attacker's teammates ahead of it (field players within `kRunnerRange`) run
//   towards the opponent's goal.
// - Dribble: otherwise the attacker pushes the ball towards the goal, away from a defender in
//   front, and runs after it in the same cycle; while a runner is still getting up to speed it
//   waits a few cycles.
// - Defender: the opponent field player quickest to the ball goes for it (after a short reaction
//   delay); with the ball within its kickable area it traps it (a moving ball with a chance that
//   falls with its speed, a ball at the attacker's feet with even odds); with the ball in its
//   tackle area (`kTackleDist` ahead, `kTackleWidth` across) it may tackle, succeeding with the
//   server's probability 1 - (x / dist)^6 - (y / width)^6: the ball flies off towards the
//   defender's attack and both chase it; a failed tackle freezes the defender for
//   `kTackleCycles` cycles. During a pass the opponent nearest the pass line runs to cut it.
// - Goalie: the defending goalie stands between ball and goal; a ball played towards its goal or
//   into its penalty area it runs to cut, and it catches a ball that comes within its catchable
//   area inside its penalty area (unless its own team played it last), as the server's goalie
//   catch: the referee calls goalie_catch_ball_l (or _r) and free_kick_l (or _r).
// The attack ends when a defender or the goalie has the ball, the runner received it, the ball
// left the field, a shot or pass came to rest, or after `kMaxAttackCycles`; then all stand.
#include <array>

#include "World.h"

namespace fieldsim {

constexpr double kShotRange = 20.0;    // from the goal's centre
constexpr double kRunnerRange = 30.0;  // a teammate this close, and ahead, runs
constexpr double kTackleDist = 2.0;
constexpr double kTackleWidth = 1.25;
constexpr double kTackleExponent = 6.0;
constexpr int kTackleCycles = 10;
constexpr double kCatchableAreaLength = 1.2;
constexpr int kMaxAttackCycles = 400;

// What the referee must answer after a laboratory cycle.
enum class LabCall { None, GoalieCatchLeft, GoalieCatchRight };

class LabAttack {
 public:
  void start(World& w, int holder);
  LabCall cycle(World& w);
  bool active() const { return active_; }
  void stop() { active_ = false; }

 private:
  enum class Phase { Carry, Shot, Pass, Loose };

  bool ballOut(const World& w) const;
  bool goalieCatches(World& w, Vec travelled);
  bool defenderWins(World& w, Vec travelled, int carrier);
  bool tackle(World& w, int carrier);
  bool receiverTraps(World& w, Vec travelled);
  void playBall(World& w, int carrier);
  bool throughPass(World& w, int carrier);
  void shoot(World& w, Player& carrier);
  void dribble(World& w, Player& carrier);
  void move(World& w, int carrier);
  void moveGoalie(World& w);
  int quickestTo(const World& w, Side side, bool withGoalie) const;

  bool active_ = false;
  Side side_ = Side::Left;  // the attacking side
  Phase phase_ = Phase::Carry;
  int lastCarrier_ = -1;
  int receiver_ = -1, interceptor_ = -1;
  int defender_ = -1;       // the opponent that went for the ball first
  bool readsPlay_ = false;  // the defenders run to the meeting point, not at the ball
  int dribbler_ = -1;       // who touched the ball on this cycle's dribble
  int dodge_ = 0;           // the side the dribble rounds the defender on, once chosen
  int cycles_ = 0, phaseCycles_ = 0, reaction_ = 0, waited_ = 0;
  int goalieReaction_ = 0;  // the cycle after which the goalie answers a shot
  std::array<bool, 22> runner_{};
  std::array<int, 22> frozen_{};  // cycles a player may not move
  Vec lastBall_;
};

}  // namespace fieldsim
