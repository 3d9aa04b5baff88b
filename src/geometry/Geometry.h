#pragma once

// The geometry of the field: angles, vectors, lines, circles, rectangles and
// the geometric series used to predict decaying motion.

#include "geometry/Angles.h"
#include "geometry/Line.h"
#include "geometry/Shapes.h"
#include "geometry/VecPosition.h"

// Geometric series with first term a, ratio r, n terms and sum s.
class Geometry {
 public:
  static double getLengthGeomSeries(double dFirst, double dRatio, double dSum);
  static double getSumGeomSeries(double dFirst, double dRatio, double dLength);
  static double getSumInfGeomSeries(double dFirst, double dRatio);
  static double getFirstGeomSeries(double dSum, double dRatio, double dLength);
  static double getFirstInfGeomSeries(double dSum, double dRatio);
};
