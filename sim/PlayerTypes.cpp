/*
 * Creates the list of player types. Index 0 keeps the struct's defaults, and each later index is
 * drawn from the ranges with the shared random generator, so the same seed yields the same list.
 */
#include "PlayerTypes.h"

#include <cstdlib>

#include "Format.h"

namespace fieldsim {

namespace {
// Rounds through the text form sent to clients, so the engine computes with the printed value.
double sixDigits(double v) {
  return std::strtod(paramNumber(v).c_str(), nullptr);
}

PlayerType drawType(int id, const HeteroRanges& r, Random& rng) {
  PlayerType t;
  t.id = id;
  // The five draws happen in this order for every type; reordering them changes the types a given
  // seed produces.
  double speed = rng.uniform(r.playerSpeedMaxDeltaMin, r.playerSpeedMaxDeltaMax);
  double decay = rng.uniform(r.playerDecayDeltaMin, r.playerDecayDeltaMax);
  double dash = rng.uniform(r.newDashPowerRateDeltaMin, r.newDashPowerRateDeltaMax);
  double kick = rng.uniform(r.kickableMarginDeltaMin, r.kickableMarginDeltaMax);
  double extra = rng.uniform(r.extraStaminaDeltaMin, r.extraStaminaDeltaMax);

  t.playerSpeedMax = sixDigits(t.playerSpeedMax + speed);
  t.playerSize = sixDigits(t.playerSize + speed * r.playerSizeDeltaFactor);
  t.playerDecay = sixDigits(t.playerDecay + decay);
  // One decay draw moves two fields: +0.05 makes playerDecay 0.45 and inertiaMoment 5 + 0.05 × 25
  // = 6.25.
  t.inertiaMoment = sixDigits(t.inertiaMoment + decay * r.inertiaMomentDeltaFactor);
  t.dashPowerRate = sixDigits(t.dashPowerRate + dash);
  t.staminaIncMax = sixDigits(t.staminaIncMax + dash * r.newStaminaIncMaxDeltaFactor +
                              speed * r.staminaIncMaxDeltaFactor);
  t.kickableMargin = sixDigits(t.kickableMargin + kick);
  t.kickRand = sixDigits(t.kickRand + kick * r.kickRandDeltaFactor);
  t.extraStamina = sixDigits(t.extraStamina + extra);
  t.effortMax = sixDigits(t.effortMax + extra * r.effortMaxDeltaFactor);
  t.effortMin = sixDigits(t.effortMin + extra * r.effortMinDeltaFactor);
  return t;
}
}  // namespace

std::vector<PlayerType> makePlayerTypes(const HeteroRanges& ranges, Random& rng) {
  std::vector<PlayerType> types;
  types.reserve(kPlayerTypes);
  types.push_back(PlayerType{});
  for (int id = 1; id < kPlayerTypes; ++id) types.push_back(drawType(id, ranges, rng));
  return types;
}

}  // namespace fieldsim
