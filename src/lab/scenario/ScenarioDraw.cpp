/*
 * Turns a scenario's placements into concrete points for one sample. drawSample walks the roles in
 * placementOrder, and each draw can read the spots already drawn, so a Relative placement adds its
 * offset to a base that is already known. The ball comes last, either at a role's feet or by the
 * same placement rules. Every random number comes from the one RandomSequence passed in.
 */
#include "lab/scenario/ScenarioDraw.h"

#include <cmath>

namespace scenario {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A number in [0, 1).
double uniform(RandomSequence& random) {
  // Dividing by kMax + 1 rather than kMax keeps the result below 1, even for a draw equal to kMax.
  return random.next() / (static_cast<double>(RandomSequence::kMax) + 1.0);
}

Point drawPlacement(const Placement& p, const std::vector<Point>& drawn, const Scenario& s,
                    RandomSequence& random) {
  switch (p.kind) {
    case Placement::Kind::Fixed:
      return p.at;
    case Placement::Kind::Box: {
      const double x = p.min.x + (p.max.x - p.min.x) * uniform(random);
      const double y = p.min.y + (p.max.y - p.min.y) * uniform(random);
      return {x, y};
    }
    case Placement::Kind::Circle: {
      // The square root spreads points evenly over the disc's area instead of bunching them at the
      // centre: a draw of 0.25 lands at half the radius.
      const double r = p.radius * std::sqrt(uniform(random));
      const double a = 2 * kPi * uniform(random);
      return {p.center.x + r * std::cos(a), p.center.y + r * std::sin(a)};
    }
    case Placement::Kind::Relative: {
      // The base's spot is already filled because placementOrder puts each base before the roles
      // placed from it, and the reader has refused unknown role names.
      const Point base = drawn[static_cast<std::size_t>(s.roleIndex(p.role))];
      return {base.x + p.offset.x, base.y + p.offset.y};
    }
  }
  return p.at;
}

}  // namespace

SampleDraw drawSample(const Scenario& s, RandomSequence& random) {
  SampleDraw draw;
  draw.roles.resize(s.roles.size());
  for (int k : s.placementOrder)
    draw.roles[static_cast<std::size_t>(k)] =
        drawPlacement(s.roles[static_cast<std::size_t>(k)].placement, draw.roles, s, random);
  const Placement& ball = s.ball.placement;
  if (ball.kind == Placement::Kind::Relative) {
    const std::size_t k = static_cast<std::size_t>(s.roleIndex(ball.role));
    // A ball at a role's feet takes no random draws and uses no offset. For example, a body of 90
    // degrees puts the ball 0.5 m along +y from the role's spot.
    const double angle = s.roles[k].body.value_or(0.0) * kPi / 180.0;
    draw.ball = {draw.roles[k].x + kBallAtFeet * std::cos(angle),
                 draw.roles[k].y + kBallAtFeet * std::sin(angle)};
  } else {
    draw.ball = drawPlacement(ball, draw.roles, s, random);
  }
  return draw;
}

}  // namespace scenario
