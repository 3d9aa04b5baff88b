#include "MatchScript.h"

#include <algorithm>
#include <limits>

#include "Formation.h"
#include "Pitch.h"

namespace fieldsim {

namespace {

constexpr double kShootRange = 24.0;
constexpr double kPassMin = 4.0;
constexpr double kPassMax = 32.0;
constexpr double kOpenLane = 2.0;    // no opponent this close to the pass line
constexpr double kArrivalSpeed = 1.0;

double laneClearance(const World& w, Side side, Vec from, Vec to) {
  double best = std::numeric_limits<double>::max();
  for (const Player& o : w.players) {
    if (o.side == side) continue;
    best = std::min(best, o.pos.dist(closestOnSegment(from, to, o.pos)));
  }
  return best;
}

// Cycles the player needs to reach the ball, roughly, from the ball's predicted path.
int cyclesToBall(const World& w, const Player& p) {
  const double speed = w.typeOf(p).playerSpeedMax;
  const double reach = w.kickableDistance(p);
  Vec b = w.ball.pos, v = w.ball.vel;
  for (int k = 0; k < 60; ++k) {
    if (p.pos.dist(b) - reach <= k * speed) return k;
    b += v;
    v *= kBallDecay;
  }
  return 60 + static_cast<int>(p.pos.dist(b));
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
  const double speed = w.typeOf(p).playerSpeedMax;
  const double reach = w.kickableDistance(p);
  Vec b = w.ball.pos, v = w.ball.vel;
  for (int k = 0; k < 40; ++k) {
    if (p.pos.dist(b) - reach <= k * speed) return b;
    b += v;
    v *= kBallDecay;
  }
  return b;
}

}  // namespace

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
    Vec aim{goal.x, w.rng.uniform(-kGoalWidth / 2 + 1.0, kGoalWidth / 2 - 1.0)};
    return w.kick(h, (aim - w.ball.pos).angle(), kBallSpeedMax);
  }
  const Player* target = nullptr;
  double bestScore = -std::numeric_limits<double>::max();
  for (const Player& t : w.players) {
    if (t.side != h.side || &t == &h) continue;
    double d = t.pos.dist(w.ball.pos);
    double forward = (t.pos.x - h.pos.x) * sign;
    if (d < kPassMin || d > kPassMax || forward < -6.0) continue;
    double lane = laneClearance(w, h.side, w.ball.pos, t.pos);
    if (lane < kOpenLane) continue;
    double score = forward + 1.5 * std::min(lane, 8.0) - 0.1 * d + w.rng.uniform(0.0, 4.0);
    if (score > bestScore) {
      bestScore = score;
      target = &t;
    }
  }
  if (target != nullptr) {
    double d = target->pos.dist(w.ball.pos);
    return w.kick(h, (target->pos - w.ball.pos).angle(), kArrivalSpeed + (1.0 - kBallDecay) * d);
  }
  // Nobody open: carry the ball forward, away from the touch line.
  double dir = (sign > 0 ? 0.0 : 180.0) + w.rng.uniform(-35.0, 35.0);
  if (std::abs(h.pos.y) > kPitchHalfWidth - 6.0) dir = (Vec{sign * 10.0, -h.pos.y * 0.5}).angle();
  return w.kick(h, dir, 0.6);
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
