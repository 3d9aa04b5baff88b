#pragma once

#include <iosfwd>

#include "geometry/VecPosition.h"

// The straight line a*y + b*x + c = 0 (m_a multiplies y, m_b multiplies x).
class Line {
 public:
  double m_a;
  double m_b;
  double m_c;

  Line(double a, double b, double c);

  static Line makeLineFromTwoPoints(const VecPosition& p1, const VecPosition& p2);
  static Line makeLineFromPositionAndAngle(const VecPosition& p, AngDeg ang);

  // Both write a message and give 0 when the line has no such coordinate.
  double getYGivenX(double x) const;
  double getXGivenY(double y) const;

  // The crossing point; (0, 0) for parallel lines.
  VecPosition getIntersection(const Line& l) const;
  VecPosition getPointOnLineClosestTo(const VecPosition& p) const;
  double getDistanceWithPoint(const VecPosition& p) const;
  // Whether the point of this line closest to p lies between p1 and p2.
  bool isInBetween(const VecPosition& p, const VecPosition& p1, const VecPosition& p2) const;

  double getACoefficient() const { return m_a; }
  double getBCoefficient() const { return m_b; }
  double getCCoefficient() const { return m_c; }
};

std::ostream& operator<<(std::ostream& os, const Line& l);
