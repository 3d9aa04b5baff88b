#pragma once

#include <iosfwd>
#include <string>

#include "geometry/Angles.h"

enum CoordSystemT : int { CARTESIAN = 0, POLAR = 1 };

// A plane vector in field coordinates (metres). In polar use the first number
// is the length and the second the direction in degrees.
class VecPosition {
 public:
  double m_x;
  double m_y;

  // Defined here: every record update and query builds vectors, mostly Cartesian ones, which
  // are stored as given; a polar pair is converted.
  VecPosition(double x = 0, double y = 0, CoordSystemT cs = CARTESIAN) : m_x(x), m_y(y) {
    if (cs == POLAR) *this = getVecPositionFromPolar(x, y);
  }
  void setVecPosition(double x = 0, double y = 0, CoordSystemT cs = CARTESIAN);
  static VecPosition getVecPositionFromPolar(double mag, AngDeg ang);
  // Brings an angle into [-180, 180] by whole turns.
  static AngDeg normalizeAngle(AngDeg ang);

  VecPosition operator-() const;
  VecPosition operator+(const double& d) const;
  VecPosition operator+(const VecPosition& p) const;
  VecPosition operator-(const double& d) const;
  VecPosition operator-(const VecPosition& p) const;
  VecPosition operator*(const double& d) const;
  VecPosition operator*(const VecPosition& p) const;
  VecPosition operator/(const double& d) const;
  VecPosition operator/(const VecPosition& p) const;
  VecPosition& operator=(const double& d);
  VecPosition& operator+=(const VecPosition& p);
  VecPosition& operator+=(const double& d);
  VecPosition& operator-=(const VecPosition& p);
  VecPosition& operator-=(const double& d);
  VecPosition& operator*=(const VecPosition& p);
  VecPosition& operator*=(const double& d);
  VecPosition& operator/=(const VecPosition& p);
  VecPosition& operator/=(const double& d);
  bool operator!=(const VecPosition& p) const;
  bool operator!=(const double& d) const;
  bool operator==(const VecPosition& p) const;
  bool operator==(const double& d) const;

  bool setX(double x);
  double getX() const { return m_x; }
  bool setY(double y);
  double getY() const { return m_y; }

  double getMagnitude() const;
  AngDeg getDirection() const;
  double getDistanceTo(const VecPosition& p) const;
  // Rescales to length d unless the vector is too short to have a direction.
  VecPosition setMagnitude(double d);
  VecPosition normalize();
  VecPosition rotate(AngDeg ang);
  VecPosition globalToRelative(const VecPosition& origin, AngDeg ang);
  VecPosition relativeToGlobal(const VecPosition& origin, AngDeg ang);
  // (1 - f) * this + f * p
  VecPosition getVecPositionOnLineFraction(const VecPosition& p, double f) const;

  bool isInFrontOf(const VecPosition& p) const;
  bool isInFrontOf(const double& d) const;
  bool isBehindOf(const VecPosition& p) const;
  bool isBehindOf(const double& d) const;
  bool isLeftOf(const VecPosition& p) const;
  bool isLeftOf(const double& d) const;
  bool isRightOf(const VecPosition& p) const;
  bool isRightOf(const double& d) const;
  bool isBetweenX(const VecPosition& p1, const VecPosition& p2) const;
  bool isBetweenX(const double& d1, const double& d2) const;
  bool isBetweenY(const VecPosition& p1, const VecPosition& p2) const;
  bool isBetweenY(const double& d1, const double& d2) const;

  void show(CoordSystemT cs = CARTESIAN) const;
  std::string str(CoordSystemT cs = CARTESIAN) const;
};

std::ostream& operator<<(std::ostream& os, const VecPosition& p);
