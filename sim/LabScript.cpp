#include "LabScript.h"

#include <algorithm>
#include <limits>

#include "Formation.h"
#include "MatchScript.h"
#include "Pitch.h"

namespace fieldsim {

namespace {
constexpr double kRestingBall = 0.3;  // a ball slower than this waits to be played
constexpr double kAimCone = 25.0;     // degrees around the kicker-to-ball direction
constexpr double kMinPassLength = 3.0;
constexpr int kMaxPassCycles = 60;

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

// How well a player of the other team controls a ball passing at `speed`.
double controlChance(double speed) {
  return std::clamp(1.1 - 0.3 * speed, 0.2, 0.8);
}
}  // namespace

int passReceiver(const World& w, int kicker) {
  const Player& k = w.players[at(kicker)];
  const double aim = (w.ball.pos - k.pos).angle();
  int best = -1;
  double bestDiff = kAimCone;
  for (int i = 0; i < 22; ++i) {
    const Player& t = w.players[at(i)];
    if (i == kicker || t.side != k.side) continue;
    if (t.pos.dist(w.ball.pos) < kMinPassLength) continue;
    double diff = std::abs(normalizeDeg((t.pos - w.ball.pos).angle() - aim));
    if (diff < bestDiff) {
      bestDiff = diff;
      best = i;
    }
  }
  return best;
}

LabCall LabScript::playOnCycle(World& w) {
  if (pass_.active) {
    followPass(w);
    return LabCall::None;
  }
  // After an attack the scene is over: nobody plays the ball again until the trainer moves.
  if (attacked_) return attack_.active() ? attack_.cycle(w) : LabCall::None;
  int kicker = -1;
  double nearest = std::numeric_limits<double>::max();
  if (w.ball.vel.length() < kRestingBall) {
    for (int i = 0; i < 22; ++i) {
      const Player& p = w.players[at(i)];
      double d = p.pos.dist(w.ball.pos);
      if (w.canKick(p) && d < nearest) {
        nearest = d;
        kicker = i;
      }
    }
  }
  if (kicker < 0) {
    holder_ = -1;
    held_ = 0;
    return LabCall::None;
  }
  if (passReceiver(w, kicker) >= 0) {
    startPass(w, kicker);
    played_ = true;
    return LabCall::None;
  }
  if (played_) return LabCall::None;
  if (kicker != holder_) {
    holder_ = kicker;
    held_ = 0;
  }
  if (++held_ >= kHoldCycles) {
    attack_.start(w, kicker);
    played_ = attacked_ = true;
    return attack_.cycle(w);
  }
  return LabCall::None;
}

void LabScript::startPass(World& w, int kicker) {
  int receiver = passReceiver(w, kicker);
  if (receiver < 0) return;
  Player& k = w.players[at(kicker)];
  const Player& r = w.players[at(receiver)];
  double d = r.pos.dist(w.ball.pos);
  // Strong enough to arrive with a speed the receiver can still stop.
  double arrival = w.rng.uniform(1.3, 1.9);
  if (!w.kick(k, (r.pos - w.ball.pos).angle(),
              std::min(kBallSpeedMax, arrival + (1.0 - kBallDecay) * d)))
    return;

  pass_ = Pass{};
  pass_.active = true;
  pass_.kicker = kicker;
  pass_.receiver = receiver;
  pass_.reactionDelay = w.rng.below(3);
  pass_.lastBall = w.ball.pos;
  double lineDist = std::numeric_limits<double>::max();
  for (int i = 0; i < 22; ++i) {
    const Player& o = w.players[at(i)];
    if (o.side == k.side) continue;
    double dd = o.pos.dist(closestOnSegment(w.ball.pos, r.pos, o.pos));
    if (dd < lineDist) {
      lineDist = dd;
      pass_.interceptor = i;
    }
  }
}

void LabScript::followPass(World& w) {
  ++pass_.cycles;
  Player& receiver = w.players[at(pass_.receiver)];
  const double speed = w.ball.vel.length();

  // The opponent gets the first chance when the ball came within its reach during the last
  // cycle's travel: it stops the ball there and plays it away.
  const Vec travelled = pass_.lastBall;
  pass_.lastBall = w.ball.pos;
  if (pass_.interceptor >= 0) {
    Player& o = w.players[at(pass_.interceptor)];
    Vec touch = closestOnSegment(travelled, w.ball.pos, o.pos);
    if (o.pos.dist(touch) <= w.kickableDistance(o) && w.rng.uniform() < controlChance(speed)) {
      w.ball.pos = touch;
      w.kick(o, attackSign(o.side) > 0 ? 0.0 : 180.0, 2.0);
      pass_.active = false;
      return;
    }
  }
  if (w.canKick(receiver)) {
    // Trapping the ball: it stops at the receiver's feet.
    w.ball.vel = Vec{};
    receiver.kicked = true;
    w.lastTouch = receiver.side;
    pass_.active = false;
    return;
  }
  if (pass_.cycles > kMaxPassCycles || speed < 0.05) {
    pass_.active = false;
    return;
  }

  // The receiver steps onto the ball's path; the interceptor runs for the earliest point of
  // the path it can reach in time, after its reaction delay.
  Vec path = predictBall(w, 30);
  w.dashTowards(receiver, closestOnSegment(w.ball.pos, path, receiver.pos), 0.5);
  if (pass_.interceptor >= 0 && pass_.cycles > pass_.reactionDelay) {
    Player& o = w.players[at(pass_.interceptor)];
    const double reach = w.kickableDistance(o);
    const double top = w.typeOf(o).playerSpeedMax;
    Vec b = w.ball.pos, v = w.ball.vel, target = closestOnSegment(w.ball.pos, path, o.pos);
    for (int k = 1; k < 40; ++k) {
      b += v;
      v *= kBallDecay;
      if (o.pos.dist(b) - reach <= k * top) {
        target = b;
        break;
      }
    }
    w.dashTowards(o, target);
  }
}

}  // namespace fieldsim
