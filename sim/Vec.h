/*
 * Small inline helpers for plane geometry: degree and radian conversion, angle wrapping, a
 * value-type Vec with arithmetic, length and heading, and projection of a point onto a segment.
 */
#pragma once
// Plane vectors in metres and angles in degrees, in the server's field coordinates.
#include <cmath>

namespace fieldsim {

constexpr double kPi = 3.14159265358979323846;
inline double deg2rad(double d) {
  return d * kPi / 180.0;
}
inline double rad2deg(double r) {
  return r * 180.0 / kPi;
}

// Angle in (-180, 180].
inline double normalizeDeg(double a) {
  // A NaN or infinite angle becomes 0 instead of spreading through later arithmetic.
  if (!std::isfinite(a)) return 0;
  // fmod keeps the sign, giving (-360, 360), and one correction lands it in range: 190 becomes
  // -170, -540 gives -180 and then 180.
  a = std::fmod(a, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

struct Vec {
  double x = 0, y = 0;
  Vec() = default;
  Vec(double px, double py) : x(px), y(py) {}
  static Vec polar(double r, double angDeg) {
    return {r * std::cos(deg2rad(angDeg)), r * std::sin(deg2rad(angDeg))};
  }

  Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
  Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
  Vec operator*(double k) const { return {x * k, y * k}; }
  Vec& operator+=(Vec o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec& operator*=(double k) {
    x *= k;
    y *= k;
    return *this;
  }
  bool operator==(Vec o) const { return x == o.x && y == o.y; }

  double length() const { return std::hypot(x, y); }
  double dist(Vec o) const { return (*this - o).length(); }
  double angle() const { return rad2deg(std::atan2(y, x)); }
  Vec withLength(double r) const {
    double l = length();
    // A near-zero vector has no direction, so it returns the zero vector instead of dividing by
    // zero.
    return l > 1e-12 ? *this * (r / l) : Vec{};
  }
};

// Closest point to p on the segment a-b.
inline Vec closestOnSegment(Vec a, Vec b, Vec p) {
  Vec ab = b - a;
  double len2 = ab.x * ab.x + ab.y * ab.y;
  if (len2 < 1e-12) return a;
  // t is the projection parameter along a-b, clamped so the result stays on the segment: a=(0,0),
  // b=(2,0), p=(3,1) gives t=1.5, clamped to 1, so (2,0).
  double t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + ab * t;
}

}  // namespace fieldsim
