/*
 * Closed forms of the geometric series, solved for its length, its sum or its first term. Ratios
 * out of range only print a message to standard error, and the value is still computed.
 */
#include "geometry/Geometry.h"

#include <cmath>
#include <iostream>

// A ratio of exactly 1 makes the closed forms 0/0; their limits are used instead
// (every term equals the first one).

double Geometry::getLengthGeomSeries(double dFirst, double dRatio, double dSum) {
  if (dRatio < 0) std::cerr << "(Geometry:getLengthGeomSeries): negative ratio" << std::endl;
  if (dRatio == 1.0) return dSum / dFirst;
  // Solves s = a(r^n - 1)/(r - 1) for n. For example, a 1, r 0.5, s 1.5 give t 0.25 and n 2. A sum
  // of 3 exceeds the infinite sum 2, so t is -0.5 and the result is -1.
  double t = dSum * (dRatio - 1) / dFirst + 1;
  if (t <= 0) return -1.0;
  return std::log(t) / std::log(dRatio);
}

double Geometry::getSumGeomSeries(double dFirst, double dRatio, double dLength) {
  if (dRatio == 1.0) return dFirst * dLength;
  return dFirst * (1 - std::pow(dRatio, dLength)) / (1 - dRatio);
}

double Geometry::getSumInfGeomSeries(double dFirst, double dRatio) {
  if (dRatio > 1)
    std::cerr << "(Geometry:CalcLengthGeomSeries): series does not converge" << std::endl;
  return dFirst / (1 - dRatio);
}

double Geometry::getFirstGeomSeries(double dSum, double dRatio, double dLength) {
  if (dRatio == 1.0) return dSum / dLength;
  return dSum * (1 - dRatio) / (1 - std::pow(dRatio, dLength));
}

double Geometry::getFirstInfGeomSeries(double dSum, double dRatio) {
  if (dRatio > 1)
    std::cerr << "(Geometry:getFirstInfGeomSeries):series does not converge" << std::endl;
  return dSum * (1 - dRatio);
}
