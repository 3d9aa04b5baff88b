/*
 * Builds lines of the form a*y + b*x + c = 0 from two points, or from a point and a direction, and
 * answers queries on them. The closest point and the distance both go through getIntersection with
 * a perpendicular line. That call falls back on getYGivenX, which needs a non-zero a.
 */
#include "geometry/Line.h"

#include <cmath>
#include <iostream>

Line::Line(double a, double b, double c) : m_a(a), m_b(b), m_c(c) {}

Line Line::makeLineFromTwoPoints(const VecPosition& p1, const VecPosition& p2) {
  double dx = p2.m_x - p1.m_x;
  if (std::fabs(dx) < EPSILON) return Line(0.0, 1.0, -p2.m_x);  // vertical
  // The line is normalised to a = 1, so b is minus the slope. E.g. (0,0) and (2,4) give b -2 and c
  // 0, the line y - 2x = 0.
  double b = -(p2.m_y - p1.m_y) / dx;
  return Line(1.0, b, -p2.m_y - b * p2.m_x);
}

Line Line::makeLineFromPositionAndAngle(const VecPosition& p, AngDeg ang) {
  return makeLineFromTwoPoints(p, p + VecPosition(1.0, ang, POLAR));
}

double Line::getYGivenX(double x) const {
  if (m_a == 0) {
    std::cerr << "(Line::getYGivenX) Cannot calculate Y coordinate: " << *this << std::endl;
    return 0.0;
  }
  return -(m_b * x + m_c) / m_a;
}

double Line::getXGivenY(double y) const {
  if (m_b == 0) {
    std::cerr << "(Line::getXGivenY) Cannot calculate X coordinate\n";
    return 0.0;
  }
  return -(m_a * y + m_c) / m_b;
}

namespace {

// Equal slopes a/b. Two lines with b = 0 (horizontal) are parallel whatever the
// sign of that zero: comparing a/0 with a/-0 alone would see +inf and -inf.
bool isParallel(const Line& l1, const Line& l2) {
  bool flat1 = l1.m_b == 0;
  bool flat2 = l2.m_b == 0;
  if (flat1 || flat2) return flat1 && flat2;
  return l1.m_a / l1.m_b == l2.m_a / l2.m_b;
}

}  // namespace

VecPosition Line::getIntersection(const Line& l) const {
  if (isParallel(*this, l)) return VecPosition(0, 0);
  double x;
  double y;
  if (m_a == 0) {
    x = -m_c / m_b;
    y = l.getYGivenX(x);
  } else if (l.m_a == 0) {
    x = -l.m_c / l.m_b;
    y = getYGivenX(x);
  } else {
    // Comes from equating y = -(b x + c)/a for both lines; both a are non-zero in this branch.
    x = (m_a * l.m_c - l.m_a * m_c) / (m_b * l.m_a - m_a * l.m_b);
    y = getYGivenX(x);
  }
  return VecPosition(x, y);
}

VecPosition Line::getPointOnLineClosestTo(const VecPosition& p) const {
  // Its normal is (-a, b) in (x, y), at right angles to this line's normal (b, a), and c is chosen
  // so that the line passes through p.
  Line perpendicular(m_b, -m_a, m_a * p.m_x - m_b * p.m_y);
  return getIntersection(perpendicular);
}

double Line::getDistanceWithPoint(const VecPosition& p) const {
  return p.getDistanceTo(getPointOnLineClosestTo(p));
}

bool Line::isInBetween(const VecPosition& p, const VecPosition& p1, const VecPosition& p2) const {
  VecPosition q = getPointOnLineClosestTo(p);
  // Both distances must stay strictly under the p1-p2 length. E.g. with p1 (0,0) and p2 (10,0),
  // the foot (5,0) passes and (12,0) fails.
  double d = p1.getDistanceTo(p2);
  return q.getDistanceTo(p1) < d && q.getDistanceTo(p2) < d;
}

std::ostream& operator<<(std::ostream& os, const Line& l) {
  double a = l.getACoefficient();
  double b = l.getBCoefficient();
  double c = l.getCCoefficient();
  if (a == 0) return os << "x = " << -c / b;
  os << "y = ";
  if (b != 0) os << -b / a << "x ";
  if (c > 0)
    os << "- " << std::fabs(c / a);
  else if (c < 0)
    os << "+ " << std::fabs(c / a);
  return os;
}
