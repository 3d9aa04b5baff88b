#pragma once
// A scripted team for runs against a real soccer server in synchronous mode (the connection and
// the serving thread are support::ScriptedTeam's). Each cycle a player whose kickable area holds
// the ball kicks it to the teammate nearest the pass target, hard enough to arrive there at a
// speed a receiver can still stop; every other player stands still.

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/FullState.h"
#include "support/ScriptedTeam.h"

namespace scripted {

// The kick model's parameters, as the server's parameter message gives them (the default
// player type's values: nobody substitutes in these runs).
struct KickParams {
  double playerSize = 0.3;
  double ballSize = 0.085;
  double kickableMargin = 0.7;
  double kickPowerRate = 0.027;
  double ballDecay = 0.94;
  double maxPower = 100;

  static KickParams fromServerParam(const std::string& message) {
    KickParams k;
    k.playerSize = paramValue(message, "player_size", k.playerSize);
    k.ballSize = paramValue(message, "ball_size", k.ballSize);
    k.kickableMargin = paramValue(message, "kickable_margin", k.kickableMargin);
    k.kickPowerRate = paramValue(message, "kick_power_rate", k.kickPowerRate);
    k.ballDecay = paramValue(message, "ball_decay", k.ballDecay);
    k.maxPower = paramValue(message, "maxpower", k.maxPower);
    return k;
  }
  double kickableArea() const { return playerSize + ballSize + kickableMargin; }
};

struct Point {
  double x = 0, y = 0;
};

constexpr double kArrivalSpeed = 1.6;  // m/s at the receiver: below what it can still stop
constexpr double kPi = 3.14159265358979323846;

inline double degrees(double rad) {
  return rad * 180.0 / kPi;
}
inline double normalizeDeg(double a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

// The kick player (side, shirt) gives in `state`, or nullopt when the ball is out of its reach,
// it is not in the state or has no teammate to pass to. The ball is to leave towards the
// teammate nearest `target` with the speed that brings it there at kArrivalSpeed; the kick
// corrects the ball's present velocity, and its power allows for the kick's lower effect when
// the ball lies off the body's direction or far from the body.
inline std::optional<std::string> passKick(const FullState& state, char side, int shirt,
                                           const KickParams& k, Point target) {
  const PlayerState* me = state.find(side, shirt);
  if (me == nullptr) return std::nullopt;
  const double dx = state.ball.x - me->x, dy = state.ball.y - me->y;
  const double dist = std::hypot(dx, dy);
  if (dist > k.kickableArea()) return std::nullopt;

  const PlayerState* mate = nullptr;
  double best = 0;
  for (const PlayerState& p : state.players) {
    if (p.side != side || p.shirt == shirt) continue;
    double d = std::hypot(p.x - target.x, p.y - target.y);
    if (mate == nullptr || d < best) mate = &p, best = d;
  }
  if (mate == nullptr) return std::nullopt;

  const double tx = mate->x - state.ball.x, ty = mate->y - state.ball.y;
  const double length = std::hypot(tx, ty);
  if (length < 1e-6) return std::nullopt;
  // A ball slowed by the decay loses (1 - decay) of its speed per metre travelled.
  const double speed = kArrivalSpeed + (1.0 - k.ballDecay) * length;
  const double ax = speed * tx / length - state.ball.vx, ay = speed * ty / length - state.ball.vy;

  const double ballDir = std::fabs(normalizeDeg(degrees(std::atan2(dy, dx)) - me->body));
  const double gap = std::max(0.0, dist - k.playerSize - k.ballSize);
  const double effect = 1.0 - 0.25 * ballDir / 180.0 - 0.25 * gap / k.kickableMargin;
  const double power = std::min(k.maxPower, std::hypot(ax, ay) / (k.kickPowerRate * effect));
  const double dir = normalizeDeg(degrees(std::atan2(ay, ax)) - me->body);
  char text[64];
  std::snprintf(text, sizeof text, "(kick %.2f %.2f)", power, dir);
  return std::string(text);
}

// Players that pass to the teammate nearest `target` whenever the ball is in their reach.
class PassingTeam {
 public:
  PassingTeam(std::string team, Point target)
      : mTeam(
            std::move(team),
            [this, target](const TeamMember& m) {
              std::optional<std::string> kick =
                  passKick(*m.state, m.reply.side, m.reply.shirt, mParams, target);
              if (kick) ++mKicks;
              return kick;
            },
            [this](const std::string& text) {
              if (text.rfind("(server_param ", 0) == 0) mParams = KickParams::fromServerParam(text);
            }) {}

  // Connects `players` players (the first as goalkeeper when `goalie`) and starts playing;
  // false when the server did not accept them all.
  bool connect(int port, int players, bool goalie) { return mTeam.connect(port, players, goalie); }

  int kicks() const { return mKicks; }

 private:
  KickParams mParams;  // written and read on the team's serving thread only
  std::atomic<int> mKicks{0};
  ScriptedTeam mTeam;  // last: its thread stops before the members it uses are destroyed
};

}  // namespace scripted
