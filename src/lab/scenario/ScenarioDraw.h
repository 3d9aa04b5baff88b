#pragma once

#include <vector>

#include "lab/scenario/Scenario.h"
#include "runtime/RandomSequence.h"

// The positions of one sample of a scenario, drawn from a random sequence: every role's spot
// (in role order) and the ball's. Uniform in a box (x then y), uniform in a disc (distance as
// the radius times the square root of one draw, then the angle), relative to the base role's
// drawn spot; the ball at a role's feet lies half a metre in front of it along its body
// direction (0 degrees when it has none). The roles are drawn in the scenario's placement
// order, so the number of draws, and so the sequence's use, is the same for every sample.
namespace scenario {

struct SampleDraw {
  std::vector<Point> roles;  // by role index
  Point ball;
};

// The distance of the ball from the feet of its role.
constexpr double kBallAtFeet = 0.5;

SampleDraw drawSample(const Scenario& s, RandomSequence& random);

}  // namespace scenario
