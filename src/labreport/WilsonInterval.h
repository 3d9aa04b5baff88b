#pragma once

#include <optional>

// The normal quantile of a two-sided 95% interval.
constexpr double Z_95 = 1.959964;

struct ShareInterval {
  double dLow = 0;
  double dHigh = 0;
};

// The Wilson score interval of a share observed in a number of samples: no interval without
// samples, or for a share outside [0, 1].
std::optional<ShareInterval> wilsonInterval(double dShare, int iSamples, double dZ = Z_95);
