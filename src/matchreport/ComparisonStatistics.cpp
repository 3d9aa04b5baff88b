/*
 * Numerical pieces of the paired comparison: logistic Elo conversions, Student-t quantiles built
 * from the regularised incomplete beta function, the Newcombe paired interval, the Welch interval,
 * and the tallying of pair scores into small histograms. The pair moments, the GSPRT
 * log-likelihood ratio and the sample-size estimates are derived from those histograms.
 * Pseudo-counts spread over the cells keep the moments finite when few pairs have been counted.
 */
#include "matchreport/ComparisonStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "labreport/WilsonInterval.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The continued fraction of the regularised incomplete beta function (modified Lentz), which
// converges fast for x < (a + 1) / (a + b + 2).
double betaFraction(double a, double b, double x) {
  // kTiny stands in for a denominator that comes near zero, so the Lentz recurrences never divide
  // by zero.
  const double kTiny = 1e-300;
  double c = 1, d = 1 - (a + b) * x / (a + 1);
  d = 1 / (std::fabs(d) < kTiny ? kTiny : d);
  double h = d;
  // Each round applies the even term and then the odd term of the fraction. It stops when the odd
  // step changes h by less than 1e-15 relative, or after 500 rounds.
  for (int m = 1; m <= 500; ++m) {
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * x / ((a - 1 + m2) * (a + m2));
    d = 1 + aa * d;
    d = 1 / (std::fabs(d) < kTiny ? kTiny : d);
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    h *= d * c;
    aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1 + m2));
    d = 1 + aa * d;
    d = 1 / (std::fabs(d) < kTiny ? kTiny : d);
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1) < 1e-15) break;
  }
  return h;
}

// I_x(a, b), the regularised incomplete beta function, for x in [0, 1].
double incompleteBeta(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  // The prefactor x^a (1-x)^b / B(a,b) is formed in logs so that large a and b do not overflow.
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                a * std::log(x) + b * std::log1p(-x));
  // Beyond the fast region the symmetry I_x(a,b) = 1 - I_{1-x}(b,a) keeps the fraction converging
  // quickly.
  if (x < (a + 1) / (a + b + 2)) return front * betaFraction(a, b, x) / a;
  return 1 - front * betaFraction(b, a, 1 - x) / b;
}

// P(T <= t) for Student's t with v degrees of freedom.
double studentCdf(double t, double v) {
  // With x = v / (v + t^2), I_x(v/2, 1/2) is the probability of |T| >= |t|, and half of it is one
  // tail. Example: t = 0 gives x = 1, so the tail is 0.5 and the CDF is 0.5.
  const double tail = 0.5 * incompleteBeta(v / 2, 0.5, v / (v + t * t));
  return t >= 0 ? 1 - tail : tail;
}

}  // namespace

// Logistic Elo: 0 gives 0.5, and 400 gives 1 / (1 + 0.1) ≈ 0.909.
double scoreOfElo(double dElo) {
  return 1 / (1 + std::pow(10.0, -dElo / 400));
}

// The inverse of scoreOfElo; scores of 0 or 1 and beyond return infinities instead of taking the
// log of zero.
double eloOfScore(double dScore) {
  if (dScore <= 0) return -kInfinity;
  if (dScore >= 1) return kInfinity;
  return 400 * std::log10(dScore / (1 - dScore));
}

double normalCdf(double x) {
  return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// Values of p below 0.5 use the symmetry of t. Otherwise `high` doubles until its CDF reaches p
// (up to 1e12), and bisection then narrows [low, high] to a relative width of 1e-13 or 200 steps.
double studentQuantile(double p, double dDegrees) {
  if (p < 0.5) return -studentQuantile(1 - p, dDegrees);
  if (p == 0.5) return 0;
  double high = 1;
  while (studentCdf(high, dDegrees) < p && high < 1e12) high *= 2;
  double low = 0;
  for (int i = 0; i < 200 && high - low > 1e-13 * high; ++i) {
    const double mid = 0.5 * (low + high);
    (studentCdf(mid, dDegrees) < p ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

IntervalEnds newcombePairedInterval(const PairedShareCounts& c, double dZ) {
  const int n = c.iBoth + c.iFirstOnly + c.iSecondOnly + c.iNeither;
  const double pFirst = double(c.iBoth + c.iFirstOnly) / n;
  const double pSecond = double(c.iBoth + c.iSecondOnly) / n;
  const ShareInterval first = *wilsonInterval(pFirst, n, dZ);
  const ShareInterval second = *wilsonInterval(pSecond, n, dZ);
  // phi of the 2x2 table: rows the first's outcome, columns the second's.
  const double margins = double(c.iBoth + c.iFirstOnly) * (c.iSecondOnly + c.iNeither) *
                         (c.iBoth + c.iSecondOnly) * (c.iFirstOnly + c.iNeither);
  // phi is 0 when any margin of the table is empty, and the interval then reduces to the unpaired
  // combination of the two Wilson intervals.
  const double phi = margins > 0
                         ? (double(c.iBoth) * c.iNeither - double(c.iFirstOnly) * c.iSecondOnly) /
                               std::sqrt(margins)
                         : 0.0;
  const double firstBelow = pFirst - first.dLow, firstAbove = first.dHigh - pFirst;
  const double secondBelow = pSecond - second.dLow, secondAbove = second.dHigh - pSecond;
  // The difference first minus second is lowest when the first falls and the second rises. The
  // lower end therefore combines the first's room below with the second's room above, less the
  // correlation term; max(0) keeps the square root real.
  const double below =
      std::sqrt(std::max(0.0, firstBelow * firstBelow - 2 * phi * firstBelow * secondAbove +
                                  secondAbove * secondAbove));
  const double above =
      std::sqrt(std::max(0.0, firstAbove * firstAbove - 2 * phi * firstAbove * secondBelow +
                                  secondBelow * secondBelow));
  const double difference = pFirst - pSecond;
  return IntervalEnds{std::max(-1.0, difference - below), std::min(1.0, difference + above)};
}

WelchResult welchInterval(int nFirst, double dMeanFirst, double dVarianceFirst, int nSecond,
                          double dMeanSecond, double dVarianceSecond, double dConfidence) {
  WelchResult result;
  result.dDifference = dMeanSecond - dMeanFirst;
  const double first = dVarianceFirst / nFirst, second = dVarianceSecond / nSecond;
  const double squared = first + second;
  // Zero (or NaN) variance gives a degenerate interval at the difference, and dDegrees keeps its
  // default.
  if (!(squared > 0)) {
    result.interval = IntervalEnds{result.dDifference, result.dDifference};
    return result;
  }
  // Welch-Satterthwaite degrees of freedom for unequal variances.
  result.dDegrees =
      squared * squared / (first * first / (nFirst - 1) + second * second / (nSecond - 1));
  // A two-sided interval: confidence 0.95 takes the 0.975 quantile.
  const double half = studentQuantile(0.5 + dConfidence / 2, result.dDegrees) * std::sqrt(squared);
  result.interval = IntervalEnds{result.dDifference - half, result.dDifference + half};
  return result;
}

void PairCounts::add(double dPairScoreA, double dPairScoreB) {
  // A pair score in half points becomes cell 2 * score (1.5 goes to cell 3), clamped to the table.
  // The + 4 shifts b - a so that negative differences get non-negative indices.
  const int a = std::clamp(static_cast<int>(std::lround(2 * dPairScoreA)), 0, kPairScoreCells - 1);
  const int b = std::clamp(static_cast<int>(std::lround(2 * dPairScoreB)), 0, kPairScoreCells - 1);
  ++scoreA[a];
  ++scoreB[b];
  ++difference[b - a + 4];
  ++iPairs;
}

namespace {

// The mean score per match of one configuration's regularised pair scores.
double meanScore(const std::array<int, kPairScoreCells>& counts, double dPseudo) {
  double total = 0, sum = 0;
  for (int i = 0; i < kPairScoreCells; ++i) {
    total += counts[i] + dPseudo;
    sum += (counts[i] + dPseudo) * pairScoreOfCell(i);
  }
  // Dividing by 2 turns a pair's score into a per-match score, since a pair holds the two sides of
  // one seed.
  return sum / total / 2;
}

}  // namespace

PairMoments pairMoments(const PairCounts& counts, double dPseudoPairs) {
  PairMoments moments;
  // Pseudo pairs are spread evenly over the cells, so empty or one-sided counts still give finite
  // moments.
  moments.dScoreA = meanScore(counts.scoreA, dPseudoPairs / kPairScoreCells);
  moments.dScoreB = meanScore(counts.scoreB, dPseudoPairs / kPairScoreCells);
  moments.dCentreScore = (moments.dScoreA + moments.dScoreB) / 2;
  const double pseudo = dPseudoPairs / kDifferenceCells;
  double total = 0, sum = 0;
  for (int i = 0; i < kDifferenceCells; ++i) {
    total += counts.difference[i] + pseudo;
    sum += (counts.difference[i] + pseudo) * differenceOfCell(i);
  }
  moments.dMeanD = sum / total;
  double squares = 0;
  for (int i = 0; i < kDifferenceCells; ++i) {
    const double away = differenceOfCell(i) - moments.dMeanD;
    squares += (counts.difference[i] + pseudo) * away * away;
  }
  // The variance divides by the same total, pseudo counts included.
  moments.dVarianceD = squares / total;
  return moments;
}

double meanDifferenceOfElo(double dCentreScore, double dElo) {
  const double centre = eloOfScore(dCentreScore);
  // Places the two scores dElo apart, symmetric about the centre's Elo, and doubles the gap into
  // pair units. Example: dElo 0 gives 0 at any centre.
  return 2 * (scoreOfElo(centre + dElo / 2) - scoreOfElo(centre - dElo / 2));
}

double eloOfMeanDifference(double dCentreScore, double dMeanD) {
  const double h = dMeanD / 2;
  if (h <= -1) return -kInfinity;
  if (h >= 1) return kInfinity;
  // With a = 10^(-e_c/400) and b = 10^(-E/800) the two scores are 1 / (1 + a b) and
  // b / (b + a); their difference h makes a(1 + h) b^2 + h(1 + a^2) b + a(h - 1) = 0, whose one
  // positive root is taken in the form that does not cancel.
  const double a = std::pow(10.0, -eloOfScore(dCentreScore) / 400);
  const double linear = h * (1 + a * a);
  const double root = std::sqrt(linear * linear + 4 * a * a * (1 - h * h));
  // Both branches give the same root of the quadratic. Each form avoids subtracting nearly equal
  // numbers for its sign of h.
  const double b = h > 0 ? 2 * a * (1 - h) / (linear + root) : (root - linear) / (2 * a * (1 + h));
  return -800 * std::log10(b);
}

double gsprtLlr(double dM0, double dM1, double dMeanD, double dVarianceD, int iPairs) {
  // A normal-approximation LLR of mean dM1 against dM0, given the observed mean of the per-pair
  // differences; the mean's variance is dVarianceD / iPairs.
  return (dM1 - dM0) * (2 * dMeanD - dM0 - dM1) / (2 * dVarianceD / iPairs);
}

std::optional<long> pairsStillNeeded(double dLlr, int iPairs, double dLower, double dUpper) {
  if (dLlr == 0 || iPairs <= 0) return std::nullopt;
  const double target = dLlr > 0 ? dUpper : dLower;
  // The LLR grows about linearly with the number of pairs, so the pairs needed scale by target /
  // llr. Example: LLR 1.5 after 100 pairs with an upper bound of 2.94 gives ceil(196 - 100) = 96
  // more.
  const double more = std::ceil(iPairs * (target / dLlr) - iPairs);
  if (!std::isfinite(more) || more > 1e12) return std::nullopt;
  return std::max(1L, static_cast<long>(more));
}

std::optional<long> fixedSizePairs(double dDelta, double dVarianceD) {
  if (dDelta == 0 || !std::isfinite(dDelta)) return std::nullopt;
  // The one-sided 95% and 80% quantiles set a 5% one-sided error and 80% power.
  const double z = kZ95OneSided + kZ80OneSided;
  const double pairs = std::ceil(z * z * dVarianceD / (dDelta * dDelta));
  if (!std::isfinite(pairs) || pairs > 1e15) return std::nullopt;
  return std::max(1L, static_cast<long>(pairs));
}
