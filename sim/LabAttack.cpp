#include "LabAttack.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Formation.h"
#include "MatchScript.h"
#include "Pitch.h"

namespace fieldsim {

namespace {

constexpr double kRunnerAhead = 3.0;     // metres nearer the goal than the holder
constexpr double kRunnerPace = 0.5;      // of its top speed: a runner this fast is led
constexpr int kMaxWait = 8;              // cycles the holder waits for a runner
constexpr double kTackleTry = 0.5;       // chance a defender in reach tackles this cycle
constexpr int kTackledStun = 3;          // cycles the tackled attacker stands
constexpr double kDodgeRange = 8.0;      // a defender this close in front is dribbled round
constexpr double kReadsPlay = 0.5;       // chance the defenders run to the meeting point
constexpr double kTurnFree = 30.0;       // degrees a defender's way may turn while it runs
constexpr double kWinAtFeet = 0.3;       // chance a defender in reach takes the ball off the feet
constexpr double kPassSpeedMax = 2.7;    // through passes are not kicked harder
constexpr double kPassArrivalMin = 0.4;  // nor so softly that they die before the runner
constexpr int kMaxPassCycles = 60;
constexpr double kResting = 0.05;

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

// How well a player controls a ball passing at `speed`.
double controlChance(double speed) {
  return std::clamp(1.1 - 0.3 * speed, 0.2, 0.8);
}

Vec goalOf(Side attacker) {
  return {attackSign(attacker) * kPitchHalfLength, 0};
}

// Inside the penalty area that `defender` defends (the goal mouth beyond the line included).
bool inPenaltyArea(Side defender, Vec p) {
  const double depth = -attackSign(defender) * p.x;  // metres towards its own goal line
  return depth >= kPitchHalfLength - kPenaltyAreaLength && depth <= kPitchHalfLength + 2.0 &&
         std::abs(p.y) <= kPenaltyAreaHalfWidth;
}

}  // namespace

void LabAttack::start(World& w, int holder) {
  const Player& h = w.players[at(holder)];
  active_ = true;
  side_ = h.side;
  phase_ = Phase::Carry;
  lastCarrier_ = holder;
  receiver_ = interceptor_ = defender_ = -1;
  dodge_ = 0;
  cycles_ = phaseCycles_ = waited_ = goalieReaction_ = 0;
  reaction_ = w.rng.below(3);
  readsPlay_ = w.rng.uniform() < kReadsPlay;
  frozen_.fill(0);
  lastBall_ = w.ball.pos;
  const double sign = attackSign(side_);
  for (int i = 0; i < 22; ++i) {
    const Player& p = w.players[at(i)];
    runner_[at(i)] = i != holder && p.side == side_ && p.unum != 1 &&
                     (p.pos.x - h.pos.x) * sign >= kRunnerAhead &&
                     p.pos.dist(h.pos) <= kRunnerRange;
  }
}

LabCall LabAttack::cycle(World& w) {
  ++cycles_;
  ++phaseCycles_;
  const Vec travelled = lastBall_;  // where the ball was a cycle ago
  lastBall_ = w.ball.pos;
  for (int& f : frozen_) f = std::max(0, f - 1);
  if (ballOut(w) || cycles_ > kMaxAttackCycles) {
    active_ = false;
    return LabCall::None;
  }
  if (goalieCatches(w, travelled)) {
    active_ = false;
    return side_ == Side::Left ? LabCall::GoalieCatchRight : LabCall::GoalieCatchLeft;
  }

  int carrier = -1;
  double nearest = std::numeric_limits<double>::max();
  for (int i = 0; i < 22; ++i) {
    const Player& p = w.players[at(i)];
    if (p.side != side_ || frozen_[at(i)] > 0 || !w.canKick(p)) continue;
    if (p.pos.dist(w.ball.pos) < nearest) {
      nearest = p.pos.dist(w.ball.pos);
      carrier = i;
    }
  }
  const double speed = w.ball.vel.length();
  dribbler_ = -1;
  switch (phase_) {
    case Phase::Pass:
      if (defenderWins(w, travelled, -1) || receiverTraps(w, travelled) ||
          phaseCycles_ > kMaxPassCycles || speed < kResting) {
        active_ = false;
        return LabCall::None;
      }
      break;
    case Phase::Shot:
      if (defenderWins(w, travelled, -1) || speed < kResting) {
        active_ = false;
        return LabCall::None;
      }
      break;
    case Phase::Carry:
    case Phase::Loose:
      if (defenderWins(w, travelled, carrier)) {
        active_ = false;
        return LabCall::None;
      }
      if (carrier >= 0 && tackle(w, carrier)) {
        phase_ = Phase::Loose;
      } else if (carrier >= 0) {
        phase_ = Phase::Carry;
        lastCarrier_ = carrier;
        playBall(w, carrier);
      }
      break;
  }
  move(w, carrier);
  return LabCall::None;
}

bool LabAttack::ballOut(const World& w) const {
  return std::abs(w.ball.pos.x) > kPitchHalfLength || std::abs(w.ball.pos.y) > kPitchHalfWidth;
}

bool LabAttack::goalieCatches(World& w, Vec travelled) {
  const Side defender = opposite(side_);
  Player& g = w.player(defender, 1);
  if (w.lastTouch == defender) return false;  // its own team played the ball last
  const Vec touch = closestOnSegment(travelled, w.ball.pos, g.pos);
  if (g.pos.dist(touch) > kCatchableAreaLength || !inPenaltyArea(defender, touch)) return false;
  w.ball.pos = touch;
  w.ball.vel = Vec{};
  w.lastTouch = defender;
  return true;
}

bool LabAttack::defenderWins(World& w, Vec travelled, int carrier) {
  const Side defender = opposite(side_);
  const bool atFeet = carrier >= 0;
  const double speed = w.ball.vel.length();
  for (int i = 0; i < 22; ++i) {
    Player& o = w.players[at(i)];
    if (o.side != defender || frozen_[at(i)] > 0) continue;
    const Vec touch = atFeet ? w.ball.pos : closestOnSegment(travelled, w.ball.pos, o.pos);
    if (o.pos.dist(touch) > w.kickableDistance(o)) continue;
    if (w.rng.uniform() >= (atFeet ? kWinAtFeet : controlChance(speed))) continue;
    w.ball.pos = touch;
    w.ball.vel = Vec{};
    o.kicked = true;
    w.lastTouch = defender;
    return true;
  }
  return false;
}

bool LabAttack::tackle(World& w, int carrier) {
  const int d = quickestTo(w, opposite(side_), false);
  if (d < 0) return false;
  Player& o = w.players[at(d)];
  // The ball in the tackler's frame: x along its body, y across it.
  const Vec rel = w.ball.pos - o.pos;
  const Vec ahead = Vec::polar(1.0, o.body);
  const double x = rel.x * ahead.x + rel.y * ahead.y;
  const double y = -rel.x * ahead.y + rel.y * ahead.x;
  if (x < 0 || x > kTackleDist || std::abs(y) > kTackleWidth) return false;
  if (w.rng.uniform() >= kTackleTry) return false;
  o.tackled = true;
  const double fail = std::pow(x / kTackleDist, kTackleExponent) +
                      std::pow(std::abs(y) / kTackleWidth, kTackleExponent);
  if (w.rng.uniform() < fail) {
    frozen_[at(d)] = kTackleCycles;
    return false;
  }
  const double away = attackSign(o.side) > 0 ? 0.0 : 180.0;
  w.ball.vel = Vec::polar(w.rng.uniform(1.5, 2.3), away + w.rng.uniform(-45.0, 45.0));
  w.lastTouch = o.side;
  frozen_[at(carrier)] = kTackledStun;
  return true;
}

bool LabAttack::receiverTraps(World& w, Vec travelled) {
  Player& r = w.players[at(receiver_)];
  const Vec touch = closestOnSegment(travelled, w.ball.pos, r.pos);
  if (r.pos.dist(touch) > w.kickableDistance(r)) return false;
  if (w.rng.uniform() >= std::clamp(1.3 - 0.25 * w.ball.vel.length(), 0.5, 0.95)) return false;
  w.ball.pos = touch;
  w.ball.vel = Vec{};
  r.kicked = true;
  w.lastTouch = r.side;
  return true;
}

void LabAttack::playBall(World& w, int carrier) {
  Player& c = w.players[at(carrier)];
  if (c.pos.dist(goalOf(side_)) < kShotRange) {
    shoot(w, c);
    phase_ = Phase::Shot;
    phaseCycles_ = 0;
    return;
  }
  if (throughPass(w, carrier)) {
    phase_ = Phase::Pass;
    phaseCycles_ = 0;
    return;
  }
  bool runnerComing = false;
  for (int i = 0; i < 22; ++i)
    if (runner_[at(i)] && i != carrier) runnerComing = true;
  if (runnerComing && waited_ < kMaxWait) {
    ++waited_;
    return;
  }
  dribble(w, c);
}

bool LabAttack::throughPass(World& w, int carrier) {
  const Player& c = w.players[at(carrier)];
  const double sign = attackSign(side_);
  int best = -1, bestCycles = std::numeric_limits<int>::max();
  Vec bestPoint;
  for (int i = 0; i < 22; ++i) {
    const Player& r = w.players[at(i)];
    if (!runner_[at(i)] || i == carrier || (r.pos.x - c.pos.x) * sign <= 0) continue;
    const double top = w.typeOf(r).playerSpeedMax;
    // The velocity kept between cycles has already decayed: its pace is what it ran.
    if (r.vel.length() / w.typeOf(r).playerDecay < kRunnerPace * top) continue;
    const Vec run = r.vel.withLength(1.0);
    // The first cycle at which a ball kicked now can meet the runner on its line of run.
    for (int k = 4; k < std::min(bestCycles, 40); ++k) {
      const Vec meet = r.pos + run * (0.95 * top * k);
      if (std::abs(meet.x) > kPitchHalfLength || std::abs(meet.y) > kPitchHalfWidth) break;
      const double v0 =
          meet.dist(w.ball.pos) * (1.0 - kBallDecay) / (1.0 - std::pow(kBallDecay, k));
      if (v0 > kPassSpeedMax || v0 * std::pow(kBallDecay, k) < kPassArrivalMin) continue;
      best = i;
      bestCycles = k;
      bestPoint = meet;
      break;
    }
  }
  if (best < 0) return false;
  const Vec run = w.players[at(best)].vel.withLength(1.0);
  const Vec across{-run.y, run.x};
  const Vec aim = bestPoint + run * w.rng.uniform(-1.5, 2.5) + across * w.rng.uniform(-1.0, 1.0);
  const double v0 =
      aim.dist(w.ball.pos) * (1.0 - kBallDecay) / (1.0 - std::pow(kBallDecay, bestCycles));
  if (!w.kick(w.players[at(carrier)], (aim - w.ball.pos).angle(), std::min(v0, kBallSpeedMax)))
    return false;
  receiver_ = best;
  double lineDist = std::numeric_limits<double>::max();
  for (int i = 0; i < 22; ++i) {
    const Player& o = w.players[at(i)];
    if (o.side == side_ || o.unum == 1) continue;
    const double d = o.pos.dist(closestOnSegment(w.ball.pos, aim, o.pos));
    if (d < lineDist) {
      lineDist = d;
      interceptor_ = i;
    }
  }
  return true;
}

void LabAttack::shoot(World& w, Player& c) {
  const Vec goal = goalOf(side_);
  const double gy = w.player(opposite(side_), 1).pos.y;
  const double half = kGoalWidth / 2;
  // The wider gap between goalie and post, sometimes the other one; spread takes some wide.
  double open = half - gy > gy + half ? 1.0 : -1.0;
  if (w.rng.uniform() < 0.25) open = -open;
  const double aimY = open * (half - w.rng.uniform(0.3, 1.8)) + w.rng.uniform(-1.5, 1.5);
  w.kick(c, (Vec{goal.x, aimY} - w.ball.pos).angle(), w.rng.uniform(2.5, kBallSpeedMax));
  goalieReaction_ = cycles_ + 1 + w.rng.below(3);
}

void LabAttack::dribble(World& w, Player& c) {
  const Vec goal = goalOf(side_);
  double dir = (goal - c.pos).angle() + w.rng.uniform(-10.0, 10.0);
  double knock = 0;  // a defender close in front: the ball is knocked past it
  const int d = quickestTo(w, opposite(side_), false);
  if (d >= 0) {
    const Vec toDefender = w.players[at(d)].pos - c.pos;
    const double offset = normalizeDeg(toDefender.angle() - dir);
    if (toDefender.length() < kDodgeRange && std::abs(offset) < 60.0) {
      // Round the defender on the side it leaves open, and keep to that side.
      if (dodge_ == 0) dodge_ = offset >= 0 ? -1 : 1;
      dir += dodge_ * w.rng.uniform(45.0, 70.0);
      knock = w.rng.uniform(0.9, 1.1);
    }
  }
  // A dribble is a touch and a run after the ball in the same cycle.
  if (w.kick(c, dir, knock > 0 ? knock : w.rng.uniform(0.75, 0.85)))
    dribbler_ = static_cast<int>(&c - w.players.data());
}

void LabAttack::move(World& w, int carrier) {
  const double sign = attackSign(side_);
  const int chaser = quickestTo(w, opposite(side_), false);
  if (defender_ < 0) defender_ = chaser;
  for (int i = 0; i < 22; ++i) {
    Player& p = w.players[at(i)];
    if ((p.kicked && i != dribbler_) || frozen_[at(i)] > 0) continue;
    if (p.side == side_) {
      const bool followsBall = (phase_ == Phase::Pass && i == receiver_) ||
                               ((phase_ == Phase::Carry || phase_ == Phase::Loose) &&
                                (i == lastCarrier_ || i == carrier));
      if (followsBall && phase_ == Phase::Carry) {
        // Running with the ball: to where the ball is at the end of the cycle.
        w.dashTowards(p, w.ball.pos + w.ball.vel);
      } else if (followsBall) {
        w.dashTowards(p, reachBall(w, p, 40).point);
      } else if (runner_[at(i)]) {
        w.dashTowards(p, Vec{sign * (kPitchHalfLength - 3.0), p.pos.y * 0.6});
      }
    } else if (p.unum == 1) {
      moveGoalie(w);
    } else if ((i == chaser || i == defender_ || (phase_ == Phase::Pass && i == interceptor_)) &&
               cycles_ > reaction_) {
      // A player turns or dashes in a cycle: a way that turns much costs a cycle of turning.
      // A defender that reads the play runs to where it meets the ball, one that does not
      // runs at the ball.
      const Vec target =
          readsPlay_ || phase_ == Phase::Pass ? reachBall(w, p, 40).point : w.ball.pos;
      const Vec to = target - p.pos;
      if (to.length() > 1.0 && std::abs(normalizeDeg(to.angle() - p.body)) > kTurnFree)
        p.body = to.angle();
      else
        w.dashTowards(p, target);
    }
  }
}

void LabAttack::moveGoalie(World& w) {
  const Side defender = opposite(side_);
  Player& g = w.player(defender, 1);
  const Vec ownGoal = goalOf(side_);
  const double top = w.typeOf(g).playerSpeedMax;
  if (w.ball.vel.length() > 0.2 && w.lastTouch == side_ && cycles_ > goalieReaction_) {
    // A ball played into the area: the first point of its path inside the area the goalie can
    // reach in time, else the last one inside it.
    Vec b = w.ball.pos, v = w.ball.vel;
    bool threat = false;
    Vec target;
    for (int k = 0; k < 50; ++k) {
      if (inPenaltyArea(defender, b)) {
        threat = true;
        target = b;
        if (g.pos.dist(b) - kCatchableAreaLength <= k * top) break;
      } else if (threat) {
        break;
      }
      b += v;
      v *= kBallDecay;
    }
    if (threat) {
      w.dashTowards(g, target);
      return;
    }
  }
  // Between ball and goal, a few metres off the line.
  const Vec toBall = w.ball.pos - ownGoal;
  w.dashTowards(g, ownGoal + toBall.withLength(std::min(3.0, 0.2 * toBall.length())), 0.7);
}

int LabAttack::quickestTo(const World& w, Side side, bool withGoalie) const {
  int best = -1, bestCycles = std::numeric_limits<int>::max();
  for (int i = 0; i < 22; ++i) {
    const Player& p = w.players[at(i)];
    if (p.side != side || (p.unum == 1 && !withGoalie) || frozen_[at(i)] > 0) continue;
    const BallReach r = reachBall(w, p, 60);
    const int c = r.reached ? r.cycles : 60 + static_cast<int>(p.pos.dist(r.point));
    if (c < bestCycles) {
      bestCycles = c;
      best = i;
    }
  }
  return best;
}

}  // namespace fieldsim
