/*
 * Implements the fuzzy operators: min for and and implication, max for or and aggregation,
 * complement, and the hedges very, more-or-less and slightly. It also holds trapezoid membership
 * and centre-of-gravity defuzzification. _isEqual and the defuzzifier sample a universe by adding
 * the step repeatedly. The create functions fill plain values; createOP_operators_Heterogeneo adds
 * the defuzzifier to the shared output operator set.
 */
#include "lineup/FuzzySet.h"

#include <algorithm>
#include <cmath>

namespace fuzzy {

double OP_operators_Heterogeneo_And(double a, double b) {
  return a < b ? a : b;
}
double OP_operators_Heterogeneo_Or(double a, double b) {
  return a > b ? a : b;
}
double OP_operators_Heterogeneo_Also(double a, double b) {
  return a > b ? a : b;
}
double OP_operators_Heterogeneo_Imp(double a, double b) {
  return a < b ? a : b;
}
double OP_operators_Heterogeneo_Not(double a) {
  return 1.0 - a;
}
double OP_operators_Heterogeneo_Very(double a) {
  return a * a;
}
double OP_operators_Heterogeneo_MoreOrLess(double a) {
  return std::sqrt(a);
}
double OP_operators_Heterogeneo_Slightly(double a) {
  return 4.0 * a * (1.0 - a);
}

double MF_xfl_trapezoid_equal(const MembershipFunction& mf, double x) {
  const double a = mf.param[0];
  const double b = mf.param[1];
  const double c = mf.param[2];
  const double d = mf.param[3];
  if (x < a) return 0.0;
  if (x > d) return 0.0;
  // The edge rises on [a, b), holds 1 on [b, c) and falls on [c, d]; with corners 0, 2, 4, 6 the
  // membership is 0.5 at x = 1 and at x = 5.
  if (x < b) return (x - a) / (b - a);
  if (x < c) return 1.0;
  return (d - x) / (d - c);
}

double compute(const FuzzyNumber& fn, double x) {
  // An output without rules has membership 0 everywhere. Otherwise each conclusion's label is
  // clipped by imp at its rule degree, and the clipped labels are merged with also.
  if (fn.length <= 0) return 0.0;
  double degree = fn.op.imp(fn.degree[0], fn.conc[0].compute_eq(fn.conc[0], x));
  for (int i = 1; i < fn.length; i++) {
    degree = fn.op.also(degree, fn.op.imp(fn.degree[i], fn.conc[i].compute_eq(fn.conc[i], x)));
  }
  return degree;
}

double _isEqual(const MembershipFunction& mf, const FuzzyNumber& fn) {
  // A crisp input matches to the label's membership at its value. A fuzzy one takes the highest
  // min of both memberships over the label's sampled universe.
  if (fn.crisp) return mf.compute_eq(mf, fn.crispvalue);
  if (fn.length <= 0) return 0.0;
  double degree = 0.0;
  for (double x = mf.min; x <= mf.max; x += mf.step) {
    const double match = std::min(mf.compute_eq(mf, x), compute(fn, x));
    degree = std::max(degree, match);
  }
  return degree;
}

double OP_operators_Heterogeneo_Defuz(const FuzzyNumber& fn) {
  if (fn.length <= 0) return 0.0;  // no conclusion, so no universe to sample
  const double lo = fn.conc[0].min;
  const double hi = fn.conc[0].max;
  const double step = fn.conc[0].step;
  // An inverted universe, like an output with zero membership at every sample, falls back to the
  // universe's midpoint.
  if (hi < lo) return (lo + hi) * 0.5;
  double num = 0.0;
  double denom = 0.0;
  // The position is accumulated step by step, which decides the last sample.
  for (double x = lo; x <= hi; x += step) {
    const double m = compute(fn, x);
    num += m * x;
    denom += m;
  }
  if (denom == 0.0) return (lo + hi) * 0.5;
  return num / denom;
}

FuzzyOperators createOP_operators_Heterogeneo() {
  FuzzyOperators op = createOutputOperators();
  op.defuz = OP_operators_Heterogeneo_Defuz;
  return op;
}

FuzzyOperators createOutputOperators() {
  FuzzyOperators op;
  op.fcand = OP_operators_Heterogeneo_And;
  op.fcor = OP_operators_Heterogeneo_Or;
  op.also = OP_operators_Heterogeneo_Also;
  op.imp = OP_operators_Heterogeneo_Imp;
  op.fcnot = OP_operators_Heterogeneo_Not;
  op.very = OP_operators_Heterogeneo_Very;
  op.moreorless = OP_operators_Heterogeneo_MoreOrLess;
  op.slightly = OP_operators_Heterogeneo_Slightly;
  return op;
}

MembershipFunction createMF_xfl_trapezoid(double min, double max, double step, double a, double b,
                                          double c, double d) {
  MembershipFunction mf;
  mf.min = min;
  mf.max = max;
  mf.step = step;
  mf.param = {a, b, c, d};
  mf.compute_eq = MF_xfl_trapezoid_equal;
  return mf;
}

FuzzyNumber createFuzzyNumber(int length, int inputlength, const FuzzyOperators& op) {
  FuzzyNumber fn;
  fn.crisp = 0;
  // The counts are clamped to the fixed array sizes, so evaluation never reads past the stored
  // rules or inputs.
  fn.length = std::clamp(length, 0, kMaxConclusions);
  fn.inputlength = std::clamp(inputlength, 0, kMaxRuleInputs);
  fn.op = op;
  return fn;
}

FuzzyNumber createCrispNumber(double value) {
  FuzzyNumber fn;
  fn.crisp = 1;
  fn.crispvalue = value;
  return fn;
}

}  // namespace fuzzy
