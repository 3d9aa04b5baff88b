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
  // The interval always holds the share and lies within [0, 1]; rounding alone could carry an
  // end a hair past either (a share of 0 would get a lower end of about 1e-19).
  return ShareInterval{std::min(dShare, std::max(0.0, centre - halfWidth)),
                       std::max(dShare, std::min(1.0, centre + halfWidth))};
}
