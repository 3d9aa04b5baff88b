/*
 * Vector arithmetic for field positions: component-wise operators with vectors or scalars,
 * compound forms built from them, polar conversion, rotation, and changes between global
 * coordinates and a frame given by an origin and an angle. rotate, setMagnitude, normalize and the
 * frame changes modify the vector in place and also return a copy of the result. Comparisons are
 * exact on the doubles, with no EPSILON.
 */
#include "geometry/VecPosition.h"

#include <cmath>
#include <cstdio>
#include <iostream>

void VecPosition::setVecPosition(double x, double y, CoordSystemT cs) {
  // Polar input replaces both components at once, through the same conversion the constructor
  // uses.
  if (cs == POLAR) {
    *this = getVecPositionFromPolar(x, y);
  } else {
    m_x = x;
    m_y = y;
  }
}

VecPosition VecPosition::getVecPositionFromPolar(double mag, AngDeg ang) {
  VecPosition p;
  p.m_x = mag * cosDeg(ang);
  p.m_y = mag * sinDeg(ang);
  return p;
}

AngDeg VecPosition::normalizeAngle(AngDeg ang) {
  // fmod rather than a loop of whole turns: a huge or infinite angle must not hang.
  if (ang > 180.0 || ang < -180.0) {
    ang = std::fmod(ang, 360.0);
    if (ang > 180.0) ang -= 360.0;
    if (ang < -180.0) ang += 360.0;
  }
  return ang;
}

VecPosition VecPosition::operator-() const {
  return VecPosition(-m_x, -m_y);
}
VecPosition VecPosition::operator+(const double& d) const {
  return VecPosition(m_x + d, m_y + d);
}
VecPosition VecPosition::operator+(const VecPosition& p) const {
  return VecPosition(m_x + p.m_x, m_y + p.m_y);
}
VecPosition VecPosition::operator-(const double& d) const {
  return VecPosition(m_x - d, m_y - d);
}
VecPosition VecPosition::operator-(const VecPosition& p) const {
  return VecPosition(m_x - p.m_x, m_y - p.m_y);
}
VecPosition VecPosition::operator*(const double& d) const {
  return VecPosition(m_x * d, m_y * d);
}
VecPosition VecPosition::operator*(const VecPosition& p) const {
  // Component-wise, not a dot product: (2,3)*(4,5) is (8,15).
  return VecPosition(m_x * p.m_x, m_y * p.m_y);
}
VecPosition VecPosition::operator/(const double& d) const {
  return VecPosition(m_x / d, m_y / d);
}
VecPosition VecPosition::operator/(const VecPosition& p) const {
  return VecPosition(m_x / p.m_x, m_y / p.m_y);
}

VecPosition& VecPosition::operator=(const double& d) {
  m_x = d;
  m_y = d;
  return *this;
}

VecPosition& VecPosition::operator+=(const VecPosition& p) {
  return *this = *this + p;
}
VecPosition& VecPosition::operator+=(const double& d) {
  return *this = *this + d;
}
VecPosition& VecPosition::operator-=(const VecPosition& p) {
  return *this = *this - p;
}
VecPosition& VecPosition::operator-=(const double& d) {
  return *this = *this - d;
}
VecPosition& VecPosition::operator*=(const VecPosition& p) {
  return *this = *this * p;
}
VecPosition& VecPosition::operator*=(const double& d) {
  return *this = *this * d;
}
VecPosition& VecPosition::operator/=(const VecPosition& p) {
  return *this = *this / p;
}
VecPosition& VecPosition::operator/=(const double& d) {
  return *this = *this / d;
}

bool VecPosition::operator!=(const VecPosition& p) const {
  return !(*this == p);
}
bool VecPosition::operator!=(const double& d) const {
  return !(*this == d);
}
bool VecPosition::operator==(const VecPosition& p) const {
  return m_x == p.m_x && m_y == p.m_y;
}
bool VecPosition::operator==(const double& d) const {
  return m_x == d && m_y == d;
}

bool VecPosition::setX(double x) {
  m_x = x;
  return true;
}

bool VecPosition::setY(double y) {
  m_y = y;
  return true;
}

double VecPosition::getMagnitude() const {
  return std::sqrt(m_x * m_x + m_y * m_y);
}
AngDeg VecPosition::getDirection() const {
  // y goes first because atan2Deg takes the vertical component first; e.g. (0,1) gives 90.
  return atan2Deg(m_y, m_x);
}
double VecPosition::getDistanceTo(const VecPosition& p) const {
  return (*this - p).getMagnitude();
}

VecPosition VecPosition::setMagnitude(double d) {
  double mag = getMagnitude();
  // A vector of length EPSILON or less is left unchanged, so normalize of (0,0) returns (0,0).
  if (mag > EPSILON) *this *= d / mag;
  return *this;
}

VecPosition VecPosition::normalize() {
  return setMagnitude(1.0);
}

VecPosition VecPosition::rotate(AngDeg ang) {
  // A rotation matrix keeps the length and turns the direction, also for
  // vectors too short for atan2Deg to give their direction.
  double c = cosDeg(ang);
  double s = sinDeg(ang);
  // E.g. (1,0) turned by 90 degrees gives (0,1), up to rounding of the cosine.
  double x = m_x * c - m_y * s;
  double y = m_x * s + m_y * c;
  m_x = x;
  m_y = y;
  return *this;
}

VecPosition VecPosition::globalToRelative(const VecPosition& origin, AngDeg ang) {
  *this -= origin;
  return rotate(-ang);
}

VecPosition VecPosition::relativeToGlobal(const VecPosition& origin, AngDeg ang) {
  rotate(ang);
  *this += origin;
  return *this;
}

VecPosition VecPosition::getVecPositionOnLineFraction(const VecPosition& p, double f) const {
  // f 0 gives this point, f 1 gives p and f 0.5 the midpoint; f outside [0, 1] extrapolates along
  // the line.
  return (*this) * (1.0 - f) + p * f;
}

bool VecPosition::isInFrontOf(const VecPosition& p) const {
  // Front and behind compare x only; left and right compare y only, and left means the smaller y.
  return m_x > p.m_x;
}
bool VecPosition::isInFrontOf(const double& d) const {
  return m_x > d;
}
bool VecPosition::isBehindOf(const VecPosition& p) const {
  return m_x < p.m_x;
}
bool VecPosition::isBehindOf(const double& d) const {
  return m_x < d;
}
bool VecPosition::isLeftOf(const VecPosition& p) const {
  return m_y < p.m_y;
}
bool VecPosition::isLeftOf(const double& d) const {
  return m_y < d;
}
bool VecPosition::isRightOf(const VecPosition& p) const {
  return m_y > p.m_y;
}
bool VecPosition::isRightOf(const double& d) const {
  return m_y > d;
}

bool VecPosition::isBetweenX(const VecPosition& p1, const VecPosition& p2) const {
  return isBetweenX(p1.m_x, p2.m_x);
}
bool VecPosition::isBetweenX(const double& d1, const double& d2) const {
  // Strict and ordered: d1 must be the lower bound, so with d1 > d2 every point tests false.
  return d1 < m_x && m_x < d2;
}
bool VecPosition::isBetweenY(const VecPosition& p1, const VecPosition& p2) const {
  return isBetweenY(p1.m_y, p2.m_y);
}
bool VecPosition::isBetweenY(const double& d1, const double& d2) const {
  return d1 < m_y && m_y < d2;
}

void VecPosition::show(CoordSystemT cs) const {
  if (cs == CARTESIAN)
    std::cout << "( " << m_x << ", " << m_y << " )" << std::endl;
  else
    std::cout << "( r: " << getMagnitude() << ", phi: " << getDirection() << "  )";
}

namespace {

// printf-style text of two numbers, as long as they need (%f of a huge number is long).
std::string formatPair(const char* format, double a, double b) {
  // With a null buffer of size 0, snprintf only returns the needed length. A negative result means
  // an encoding error and gives an empty string.
  int n = std::snprintf(nullptr, 0, format, a, b);
  if (n < 0) return std::string();
  // One extra char holds the terminator snprintf always writes; the resize drops it again.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(&text[0], text.size(), format, a, b);
  text.resize(static_cast<size_t>(n));
  return text;
}

}  // namespace

std::string VecPosition::str(CoordSystemT cs) const {
  // %f prints six decimals, unlike operator<< below, which uses the stream's current formatting.
  if (cs == CARTESIAN) return formatPair("( %f, %f )", m_x, m_y);
  return formatPair("( r: %f, phi: %f )", getMagnitude(), getDirection());
}

std::ostream& operator<<(std::ostream& os, const VecPosition& p) {
  return os << "( " << p.m_x << ", " << p.m_y << " )";
}
