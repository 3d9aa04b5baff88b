#pragma once
// Heterogeneous player types: type 0 is the default player, the others are drawn from the
// ranges announced in player_param.
#include <vector>

#include "Random.h"

namespace fieldsim {

constexpr int kPlayerTypes = 18;
constexpr double kBallSize = 0.085;

struct PlayerType {
  int id = 0;
  double playerSpeedMax = 1.05;
  double staminaIncMax = 45;
  double playerDecay = 0.4;
  double inertiaMoment = 5;
  double dashPowerRate = 0.006;
  double playerSize = 0.3;
  double kickableMargin = 0.7;
  double kickRand = 0.1;
  double extraStamina = 50;
  double effortMax = 1;
  double effortMin = 0.6;

  // Distance from the player's centre within which the ball can be kicked.
  double kickableDistance() const { return kickableMargin + playerSize + kBallSize; }
};

// The ranges of player_param that the types are drawn from.
struct HeteroRanges {
  double playerSpeedMaxDeltaMin = 0, playerSpeedMaxDeltaMax = 0;
  double staminaIncMaxDeltaFactor = 0;
  double playerDecayDeltaMin = -0.1, playerDecayDeltaMax = 0.1;
  double inertiaMomentDeltaFactor = 25;
  double newDashPowerRateDeltaMin = -0.0012, newDashPowerRateDeltaMax = 0.0008;
  double newStaminaIncMaxDeltaFactor = -6000;
  double playerSizeDeltaFactor = -100;
  double kickableMarginDeltaMin = -0.1, kickableMarginDeltaMax = 0.1;
  double kickRandDeltaFactor = 1;
  double extraStaminaDeltaMin = 0, extraStaminaDeltaMax = 50;
  double effortMaxDeltaFactor = -0.004, effortMinDeltaFactor = -0.004;
};

// Type 0 and kPlayerTypes - 1 drawn types, each value rounded to six significant digits
// so that the engine uses exactly what the clients are told.
std::vector<PlayerType> makePlayerTypes(const HeteroRanges& ranges, Random& rng);

}  // namespace fieldsim
