#pragma once

#include <iostream>

#include "geometry/VecPosition.h"

// A circle; its radius is never negative.
class Circle {
 public:
  VecPosition m_posCenter;
  double m_dRadius;

  Circle();
  Circle(const VecPosition& center, double r);

  // A radius that is not positive becomes 0 and the call returns false.
  bool setCircle(const VecPosition& center, double r);
  bool setRadius(double r);
  double getRadius() const { return m_dRadius; }
  bool setCenter(const VecPosition& center);
  VecPosition getCenter() const { return m_posCenter; }
  double getCircumference() const;
  double getArea() const;
  // Strictly inside.
  bool isInside(const VecPosition& p) const;
  void show(std::ostream& os = std::cout) const;
};

// An axis-aligned rectangle. m_posLeftTop holds the larger x and the smaller y,
// m_posRightBottom the smaller x and the larger y.
class Rect {
 public:
  VecPosition m_posLeftTop;
  VecPosition m_posRightBottom;

  // From any two opposite corners.
  Rect(const VecPosition& p1, const VecPosition& p2);
  bool setRectanglePoints(const VecPosition& p1, const VecPosition& p2);
  // Strictly inside.
  bool isInside(const VecPosition& p) const;

  bool setPosLeftTop(const VecPosition& p);
  VecPosition getPosLeftTop() const { return m_posLeftTop; }
  bool setPosRightBottom(const VecPosition& p);
  VecPosition getPosRightBottom() const { return m_posRightBottom; }
  void show(std::ostream& os = std::cout) const;
};
