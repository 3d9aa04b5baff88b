#pragma once

#include <array>
#include <string>

// The direct-pass series' geometry: the kicker's spot, the pass target and the nine nominal
// opponent placements A to I, in the server's field coordinates (metres, x towards the
// opponent goal, y growing towards the bottom touchline as the server's monitor shows it).

struct FieldPoint {
  double x = 0;
  double y = 0;
};

constexpr FieldPoint KICKER_SPOT{10.0, 0.0};
constexpr FieldPoint PASS_TARGET{28.0, 0.0};

// How far along the pass, or how far off its line, an opponent stands.
enum PlacementBandT { pbNEAR = 0, pbMEDIUM = 1, pbFAR = 2 };

// Radii of the three bands along the pass for this geometry (a ball decay of 0.94).
constexpr double RADIUS_FAR = 5.859;
constexpr double RADIUS_MEDIUM = 4.394;
constexpr double RADIUS_NEAR = 1.933;

struct OpponentPlacement {
  char cLetter = 'A';
  PlacementBandT along = pbNEAR;
  PlacementBandT off = pbNEAR;
  FieldPoint point;  // on the right of the pass: y >= 0
};

// A to I in letter order: A..C near along the pass, D..F medium, G..I far; within each,
// on the line, half way out, all the way out.
std::array<OpponentPlacement, 9> nominalPlacements();

// The same point on the left of the pass (mirrored across the pass line).
FieldPoint mirroredAcrossPass(const FieldPoint& point);

// The position letter of an experiment title ending in " na POS: X" with X in A..I, or 0.
char positionLetter(const std::string& strTitle);
