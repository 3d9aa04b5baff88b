/*
 * Computes the direct-pass geometry in the server's field coordinates, starting from KICKER_SPOT,
 * PASS_TARGET and the three radii. Each nominal opponent point is a base point on the pass plus a
 * rotated offset, and its band off the pass scales that offset. The nine points are built in
 * letter order, and a point can be reflected to the other side of the pass line. A position letter
 * can also be read back from an experiment title, so results can be matched to points.
 */
#include "labreport/PassPlacements.h"

#include <cmath>

namespace {

const double PI = 3.14159265358979323846;
const std::string POSITION_MARK = " na POS: ";

FieldPoint polar(double dRadius, double dAngleDeg) {
  return {dRadius * std::cos(dAngleDeg * PI / 180.0), dRadius * std::sin(dAngleDeg * PI / 180.0)};
}

FieldPoint alongPass(double dFraction) {
  return {KICKER_SPOT.x + dFraction * (PASS_TARGET.x - KICKER_SPOT.x),
          KICKER_SPOT.y + dFraction * (PASS_TARGET.y - KICKER_SPOT.y)};
}

// Base point and full offset of an opponent by its band along the pass; the side is the
// right one (+1), which turns the offset towards positive y.
FieldPoint placementPoint(PlacementBandT along, PlacementBandT off) {
  // With the kicker at (10, 0) and the target at (28, 0), the pass runs along +x. The direction is
  // therefore 0 degrees, and the offsets point at 45 and 90 degrees, both towards positive y.
  const double passDirection =
      std::atan2(PASS_TARGET.y - KICKER_SPOT.y, PASS_TARGET.x - KICKER_SPOT.x) * 180.0 / PI;
  FieldPoint base;
  FieldPoint offset;
  switch (along) {
    case pbFAR:
      base = PASS_TARGET;
      offset = polar(RADIUS_FAR, passDirection + 45.0);
      break;
    case pbMEDIUM:
      base = alongPass(0.75);
      offset = polar(RADIUS_MEDIUM, passDirection + 90.0);
      break;
    case pbNEAR:
      base = alongPass(0.25);
      offset = polar(RADIUS_NEAR, passDirection + 90.0);
      break;
  }
  // Example: pbMEDIUM along and pbFAR off (letter F) gives base (23.5, 0) plus the whole offset
  // (0, 4.394), so (23.5, 4.394). Off pbNEAR keeps the point on the pass line.
  const double share = off == pbFAR ? 1.0 : off == pbMEDIUM ? 0.5 : 0.0;
  return {base.x + share * offset.x, base.y + share * offset.y};
}

}  // namespace

std::array<OpponentPlacement, 9> nominalPlacements() {
  const PlacementBandT order[3] = {pbNEAR, pbMEDIUM, pbFAR};
  std::array<OpponentPlacement, 9> placements;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      OpponentPlacement& placement = placements[3 * i + j];
      // Row i picks the band along the pass and column j the band off it. For example, i = 2 and j
      // = 2 give 'I' at about (32.143, 4.143).
      placement.cLetter = static_cast<char>('A' + 3 * i + j);
      placement.along = order[i];
      placement.off = order[j];
      placement.point = placementPoint(order[i], order[j]);
    }
  }
  return placements;
}

FieldPoint mirroredAcrossPass(const FieldPoint& point) {
  // Reflect across the line through the kicker's spot and the target.
  const double dx = PASS_TARGET.x - KICKER_SPOT.x;
  const double dy = PASS_TARGET.y - KICKER_SPOT.y;
  // t is the point's projection onto the pass as a fraction of its length. With the pass on the x
  // axis, (23.5, 4.394) reflects to (23.5, -4.394).
  const double t =
      ((point.x - KICKER_SPOT.x) * dx + (point.y - KICKER_SPOT.y) * dy) / (dx * dx + dy * dy);
  const FieldPoint foot{KICKER_SPOT.x + t * dx, KICKER_SPOT.y + t * dy};
  return {2.0 * foot.x - point.x, 2.0 * foot.y - point.y};
}

char positionLetter(const std::string& strTitle) {
  const std::size_t size = POSITION_MARK.size() + 1;
  if (strTitle.size() < size) return 0;
  // The title must end in the mark followed by exactly one character. "Pass na POS: C" gives 'C',
  // while a final 'J', or a title no longer than the mark, gives 0.
  if (strTitle.compare(strTitle.size() - size, POSITION_MARK.size(), POSITION_MARK) != 0) return 0;
  const char cLetter = strTitle.back();
  return cLetter >= 'A' && cLetter <= 'I' ? cLetter : 0;
}
