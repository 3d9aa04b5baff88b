#include "MatchScript.h"

#include <algorithm>
#include <limits>

#include "Formation.h"
#include "Pitch.h"

namespace fieldsim {

namespace {

constexpr double kShootRange = 24.0;
constexpr double kPassMin = 6.0;
constexpr double kPressure = 4.0;  // an opponent this close presses the holder
constexpr double kDribbleSpeed = 0.8;
constexpr double kClearanceSpeed = 2.4;
constexpr double kPassMax = 32.0;
constexpr double kOpenLane = 2.0;  // no opponent this close to the pass line
constexpr double kArrivalSpeed = 1.0;
constexpr double kContestRadius = 2.5;

// Distance of the nearest opponent from the pass line. Opponents already at the ball are
// passed by and do not count.
double laneClearance(const World& w, Side side, Vec from, Vec to) {
  double best = std::numeric_limits<double>::max();
  for (const Player& o : w.players) {
    if (o.side == side || o.pos.dist(from) < kContestRadius) continue;
    best = std::min(best, o.pos.dist(closestOnSegment(from, to, o.pos)));
  }
  return best;
}

// Cycles the player needs to reach the ball, roughly, from the ball's predicted path.
int cyclesToBall(const World& w, const Player& p) {
  const BallReach r = reachBall(w, p, 60);
  return r.reached ? r.cycles : 60 + static_cast<int>(p.pos.dist(r.point));
}

Player* chaser(World& w, Side side) {
  Player* best = nullptr;
  int bestCycles = std::numeric_limits<int>::max();
  const double sign = attackSign(side);
  const bool ballInOwnArea = w.ball.pos.x * sign < -(kPitchHalfLength - kPenaltyAreaLength) &&
                             std::abs(w.ball.pos.y) < kPenaltyAreaHalfWidth;
  for (Player& p : w.players) {
    if (p.side != side) continue;
    if (p.unum == 1 && !ballInOwnArea) continue;
    int c = cyclesToBall(w, p);
    if (c < bestCycles) {
      bestCycles = c;
      best = &p;
    }
  }
  return best;
}

Vec interceptPoint(const World& w, const Player& p) {
  return reachBall(w, p, 40).point;
}

}  // namespace

BallReach reachBall(const World& w, const Player& p, int horizon) {
  const double speed = w.typeOf(p).playerSpeedMax;
  const double reach = w.kickableDistance(p);
  Vec b = w.ball.pos, v = w.ball.vel;
  for (int k = 0; k < horizon; ++k) {
    if (p.pos.dist(b) - reach <= k * speed) return {true, k, b};
    b += v;
    v *= kBallDecay;
  }
  return {false, horizon, b};
}

Vec predictBall(const World& w, int cycles) {
  Vec b = w.ball.pos, v = w.ball.vel;
  for (int k = 0; k < cycles; ++k) {
    b += v;
    v *= kBallDecay;
  }
  return b;
}

bool playBall(World& w, Player& h) {
  if (!w.canKick(h)) return false;
  const double sign = attackSign(h.side);
  const Vec goal{sign * kPitchHalfLength, 0};
  if (h.pos.dist(goal) < kShootRange) {
    // Aimed at the goal mouth; shots at its edges sometimes go wide.
    Vec aim{goal.x, w.rng.uniform(-kGoalWidth / 2 - 1.5, kGoalWidth / 2 + 1.5)};
    return w.kick(h, (aim - w.ball.pos).angle(), kBallSpeedMax);
  }
  double pressure = std::numeric_limits<double>::max();
  for (const Player& o : w.players)
    if (o.side != h.side) pressure = std::min(pressure, o.pos.dist(h.pos));
  const bool pressed = pressure < kPressure;

  // A pass must gain ground, unless an opponent is close: then any open teammate will do.
  const Player* target = nullptr;
  double bestScore = -std::numeric_limits<double>::max();
  for (const Player& t : w.players) {
    if (t.side != h.side || &t == &h) continue;
    double d = t.pos.dist(w.ball.pos);
    double forward = (t.pos.x - h.pos.x) * sign;
    if (d < kPassMin || d > kPassMax || forward < (pressed ? -10.0 : 3.0)) continue;
    double lane = laneClearance(w, h.side, w.ball.pos, t.pos);
    if (lane < kOpenLane) continue;
    double score = forward + 1.5 * std::min(lane, 8.0) - 0.1 * d + w.rng.uniform(0.0, 4.0);
    if (score > bestScore) {
      bestScore = score;
      target = &t;
    }
  }
  if (target == nullptr && pressed) {
    // Nobody to pass to and an opponent close: clear the ball forward, out to the side.
    double side = h.pos.y < 0 ? -1.0 : 1.0;
    double dir = (sign > 0 ? 0.0 : 180.0) + sign * side * w.rng.uniform(10.0, 50.0);
    return w.kick(h, dir, kClearanceSpeed);
  }
  const bool dribble = target == nullptr || (!pressed && w.rng.uniform() < 0.5);
  if (!dribble) {
    double d = target->pos.dist(w.ball.pos);
    return w.kick(h, (target->pos - w.ball.pos).angle(), kArrivalSpeed + (1.0 - kBallDecay) * d);
  }
  // Carry the ball towards the goal, away from the touch line.
  double dir = (goal - h.pos).angle() + w.rng.uniform(-25.0, 25.0);
  return w.kick(h, dir, kDribbleSpeed);
}

void playOnCycle(World& w) {
  Player* chasers[2] = {chaser(w, Side::Left), chaser(w, Side::Right)};
  // Whoever can reach the ball plays it; when both teams can, a coin decides who is first.
  Player* holders[2] = {nullptr, nullptr};
  for (Player& p : w.players) {
    if (!w.canKick(p)) continue;
    Player*& slot = holders[p.side == Side::Left ? 0 : 1];
    if (slot == nullptr || p.pos.dist(w.ball.pos) < slot->pos.dist(w.ball.pos)) slot = &p;
  }
  int first = w.rng.below(2);
  for (int k = 0; k < 2; ++k) {
    Player* h = holders[(first + k) % 2];
    if (h != nullptr && playBall(w, *h)) break;
  }
  for (Player& p : w.players) {
    if (p.kicked) continue;
    bool isChaser = &p == chasers[0] || &p == chasers[1];
    w.dashTowards(p, isChaser ? interceptPoint(w, p) : playSpot(w, p));
  }
}

bool restartCycle(World& w, Side taker, bool mayKick) {
  Player* kicker = nullptr;
  double best = std::numeric_limits<double>::max();
  for (Player& p : w.players) {
    if (p.side != taker) continue;
    double d = p.pos.dist(w.ball.pos);
    if (d < best) {
      best = d;
      kicker = &p;
    }
  }
  bool taken = false;
  if (kicker != nullptr && mayKick && w.canKick(*kicker)) taken = playBall(w, *kicker);
  for (Player& p : w.players) {
    if (p.kicked) continue;
    if (&p == kicker) {
      w.dashTowards(p, w.ball.pos);
      continue;
    }
    Vec spot = playSpot(w, p);
    if (p.side != taker && spot.dist(w.ball.pos) < kFreeKickDistance + 0.5)
      spot = w.ball.pos + (spot - w.ball.pos).withLength(kFreeKickDistance + 0.5);
    if (p.side != taker && (spot - w.ball.pos).length() < 1e-6)
      spot = w.ball.pos + Vec{-attackSign(p.side) * (kFreeKickDistance + 0.5), 0};
    w.dashTowards(p, spot);
  }
  return taken;
}

void returnToKickOffCycle(World& w) {
  for (Player& p : w.players) w.dashTowards(p, kickOffSpot(p.side, p.unum));
}

}  // namespace fieldsim
