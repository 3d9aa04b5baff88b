#pragma once

// Angles in degrees, the near-zero tolerance, the unknown-value markers and
// the small number helpers shared by every geometric type.

using AngDeg = double;

constexpr double EPSILON = 0.0001;
constexpr double PI_VALUE = 3.141592653589793;

constexpr double UnknownDoubleValue = -1000.0;
constexpr AngDeg UnknownAngleValue = -1000.0;
constexpr int UnknownIntValue = -1000;
constexpr int UnknownTime = -20;
constexpr int UnknownMessageNr = -30;

double Rad2Deg(double x);
double Deg2Rad(double x);

double cosDeg(AngDeg a);
double sinDeg(AngDeg a);
double tanDeg(AngDeg a);
AngDeg atanDeg(double x);
// x is the vertical component, y the horizontal one; 0 for a near-zero vector.
AngDeg atan2Deg(double x, double y);
AngDeg acosDeg(double x);
AngDeg asinDeg(double x);

// True when ang lies in the arc that runs counter-clockwise from angMin to angMax.
bool isAngInInterval(AngDeg ang, AngDeg angMin, AngDeg angMax);
AngDeg getBisectorTwoAngles(AngDeg angMin, AngDeg angMax);

// 1 for a positive number, -1 otherwise (zero included).
int sign(double d);
double max(double a, double b);
double min(double a, double b);

// Integer part, truncated toward zero; values beyond the int range saturate, NaN gives 0.
int getParteInteira(double d);
// Nearest integer, ties to even; values beyond the int range saturate, NaN gives 0.
int doubleToInt(double d);
