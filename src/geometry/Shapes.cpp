/*
 * A circle and a rectangle with containment tests. Both tests are strict, so boundary points count
 * as outside, and a circle of radius 0 contains nothing.
 */
#include "geometry/Shapes.h"

// The centre is the unknown marker and the radius 0 until setCircle or the setters change them.
Circle::Circle() : m_posCenter(UnknownDoubleValue, UnknownDoubleValue), m_dRadius(0.0) {}

Circle::Circle(const VecPosition& center, double r) : m_dRadius(0.0) {
  setCircle(center, r);
}

bool Circle::setCircle(const VecPosition& center, double r) {
  setCenter(center);
  return setRadius(r);
}

bool Circle::setRadius(double r) {
  if (r > 0) {
    m_dRadius = r;
    return true;
  }
  m_dRadius = 0.0;
  return false;
}

bool Circle::setCenter(const VecPosition& center) {
  m_posCenter = center;
  return true;
}

double Circle::getCircumference() const {
  return 2.0 * PI_VALUE * m_dRadius;
}
double Circle::getArea() const {
  return PI_VALUE * m_dRadius * m_dRadius;
}

bool Circle::isInside(const VecPosition& p) const {
  return m_posCenter.getDistanceTo(p) < m_dRadius;
}

void Circle::show(std::ostream& os) const {
  os << "c:" << m_posCenter << ", r:" << m_dRadius;
}

Rect::Rect(const VecPosition& p1, const VecPosition& p2) {
  setRectanglePoints(p1, p2);
}

bool Rect::setRectanglePoints(const VecPosition& p1, const VecPosition& p2) {
  // Orders the corners for isInside. E.g. (0,5) and (10,-5) give left-top (10,-5) and right-bottom
  // (0,5).
  m_posLeftTop = VecPosition(max(p1.m_x, p2.m_x), min(p1.m_y, p2.m_y));
  m_posRightBottom = VecPosition(min(p1.m_x, p2.m_x), max(p1.m_y, p2.m_y));
  return true;
}

bool Rect::isInside(const VecPosition& p) const {
  return m_posRightBottom.m_x < p.m_x && p.m_x < m_posLeftTop.m_x && m_posLeftTop.m_y < p.m_y &&
         p.m_y < m_posRightBottom.m_y;
}

bool Rect::setPosLeftTop(const VecPosition& p) {
  // Stored as given, without reordering. isInside expects the larger x and the smaller y here;
  // otherwise no point tests inside.
  m_posLeftTop = p;
  return true;
}

bool Rect::setPosRightBottom(const VecPosition& p) {
  m_posRightBottom = p;
  return true;
}

void Rect::show(std::ostream& os) const {
  os << "rect(" << m_posLeftTop << " " << m_posRightBottom << ")";
}
