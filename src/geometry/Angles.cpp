/*
 * Wraps the std trigonometric calls in degrees. The inverse functions clamp arguments outside [-1,
 * 1] to their end angles instead of returning NaN. Both integer conversions go through one
 * saturating helper, so no double is cast to int outside its range.
 */
#include "geometry/Angles.h"

#include <climits>
#include <cmath>

#include "geometry/VecPosition.h"

namespace {

// A double that is already integral, brought into the int range without
// undefined conversions.
int saturateIntegral(double d) {
  // NaN fails every comparison, so it is caught first; the two bounds then catch infinities and
  // large values alike, e.g. 3e9 gives INT_MAX.
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}

// Negative angles go one turn up, e.g. -90 becomes 270, so inputs in [-360, 360) land in [0, 360).
AngDeg toPositiveTurn(AngDeg a) {
  return a < 0 ? a + 360.0 : a;
}

}  // namespace

double Rad2Deg(double x) {
  return x * 180.0 / PI_VALUE;
}
double Deg2Rad(double x) {
  return x * PI_VALUE / 180.0;
}

double cosDeg(AngDeg a) {
  return std::cos(Deg2Rad(a));
}
double sinDeg(AngDeg a) {
  return std::sin(Deg2Rad(a));
}
double tanDeg(AngDeg a) {
  return std::tan(Deg2Rad(a));
}
AngDeg atanDeg(double x) {
  return Rad2Deg(std::atan(x));
}

AngDeg atan2Deg(double x, double y) {
  if (std::fabs(x) < EPSILON && std::fabs(y) < EPSILON) return 0.0;
  return Rad2Deg(std::atan2(x, y));
}

AngDeg acosDeg(double x) {
  if (x >= 1) return 0.0;
  if (x <= -1) return 180.0;
  return Rad2Deg(std::acos(x));
}

AngDeg asinDeg(double x) {
  if (x >= 1) return 90.0;
  if (x <= -1) return -90.0;
  return Rad2Deg(std::asin(x));
}

bool isAngInInterval(AngDeg ang, AngDeg angMin, AngDeg angMax) {
  ang = toPositiveTurn(ang);
  angMin = toPositiveTurn(angMin);
  angMax = toPositiveTurn(angMax);
  // The arc does not wrap here, e.g. 30..90: 60 is in, but 30 and 90 themselves are out.
  if (angMin < angMax) return angMin < ang && ang < angMax;
  // The arc wraps through 0: it keeps both of its ends.
  return ang <= angMax || ang >= angMin;
}

AngDeg getBisectorTwoAngles(AngDeg angMin, AngDeg angMax) {
  return VecPosition::normalizeAngle(
      atan2Deg((sinDeg(angMin) + sinDeg(angMax)) / 2.0, (cosDeg(angMin) + cosDeg(angMax)) / 2.0));
}

int sign(double d) {
  return d > 0 ? 1 : -1;
}
double max(double a, double b) {
  return a > b ? a : b;
}
double min(double a, double b) {
  return a < b ? a : b;
}

int getParteInteira(double d) {
  return saturateIntegral(std::trunc(d));
}
int doubleToInt(double d) {
  return saturateIntegral(std::nearbyint(d));
}
