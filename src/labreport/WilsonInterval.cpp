#include "labreport/WilsonInterval.h"

#include <algorithm>
#include <cmath>

std::optional<ShareInterval> wilsonInterval(double dShare, int iSamples, double dZ) {
  if (iSamples <= 0 || !(dShare >= 0.0 && dShare <= 1.0)) return std::nullopt;
  const double n = iSamples;
  const double z2 = dZ * dZ;
  const double denominator = 1.0 + z2 / n;
  const double centre = (dShare + z2 / (2.0 * n)) / denominator;
  const double halfWidth =
      dZ / denominator * std::sqrt(dShare * (1.0 - dShare) / n + z2 / (4.0 * n * n));
  // Rounding may carry the ends a hair past the unit interval.
  return ShareInterval{std::max(0.0, centre - halfWidth), std::min(1.0, centre + halfWidth)};
}
