/*
 * Carries out the World's per-cycle actions: dashTowards and kick change velocities within the
 * player type's limits, kick adding random noise, and movePhysics then moves everything by its
 * velocity and decays it.
 */
#include "World.h"

#include <algorithm>

#include "Pitch.h"

namespace fieldsim {

World::World(std::uint32_t seed, std::string left, std::string right)
    : rng(seed), leftName(std::move(left)), rightName(std::move(right)) {
  // This runs in the body, after rng is seeded, so the type draws follow from the seed.
  types = makePlayerTypes(HeteroRanges{}, rng);
  for (int i = 0; i < 22; ++i) {
    Player& p = players[static_cast<std::size_t>(i)];
    p.side = i < 11 ? Side::Left : Side::Right;
    // For example, i=12 gives a right-side player with unum 2, which matches World::index.
    p.unum = i % 11 + 1;
    // Left players face 0 degrees and right players face 180 degrees.
    p.body = p.side == Side::Left ? 0 : 180;
  }
}

void World::dashTowards(Player& p, Vec target, double effort) {
  const PlayerType& t = typeOf(p);
  Vec to = target - p.pos;
  double dist = to.length();
  // Within 5 cm there is no dash; this also keeps withLength away from a tiny vector.
  if (dist < 0.05) return;
  double accel =
      std::min(kPlayerAccelMax, t.dashPowerRate * kMaxPower * std::clamp(effort, 0.0, 1.0));
  // Do not push past the target: what is still needed after this cycle's carried speed.
  double needed = std::max(0.0, dist - p.vel.length());
  // For example, dist 1.0 with a carried speed of 0.8 leaves 0.2 needed, so accel is capped at
  // 0.25.
  accel = std::min(accel, needed + 0.05);
  p.vel += to.withLength(accel);
  if (p.vel.length() > t.playerSpeedMax) p.vel = p.vel.withLength(t.playerSpeedMax);
  p.body = to.angle();
}

bool World::kick(Player& p, double dirDeg, double speed) {
  if (!canKick(p)) return false;
  const PlayerType& t = typeOf(p);
  // Direction shifts by up to ±20·kickRand degrees, and speed scales by 1±0.3·kickRand before it
  // is clamped.
  double dirNoise = rng.uniform(-1.0, 1.0) * t.kickRand * 20.0;
  double speedNoise = 1.0 + rng.uniform(-1.0, 1.0) * t.kickRand * 0.3;
  double v = std::clamp(speed * speedNoise, 0.0, kBallSpeedMax);
  ball.vel = Vec::polar(v, dirDeg + dirNoise);
  p.kicked = true;
  lastTouch = p.side;
  return true;
}

void World::movePhysics() {
  // Speed is capped before the move, so a kick or bounce above the limit never travels further
  // than the limit allows.
  if (ball.vel.length() > kBallSpeedMax) ball.vel = ball.vel.withLength(kBallSpeedMax);
  ball.pos += ball.vel;
  ball.vel *= kBallDecay;
  for (Player& p : players) {
    p.pos += p.vel;
    p.vel *= typeOf(p).playerDecay;
  }
}

void World::clearActionFlags() {
  for (Player& p : players) p.kicked = p.tackled = false;
}

}  // namespace fieldsim
