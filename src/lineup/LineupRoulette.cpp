#include "lineup/LineupRoulette.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lineup/LineupTables.h"
#include "runtime/RandomSequence.h"

namespace {

double sumOf(int n, const double* values) {
  double sum = 0.0;
  for (int j = 0; j < n; j++) sum += values[j];
  return sum;
}

bool hasNoScale(double sum) {
  return sum == 0.0 || std::isnan(sum);
}

}  // namespace

double randomico(double min, double max) {
  if (min == max) return min;
  return min + static_cast<double>(programRandom().next() % 10000) / 10000.0 * (max - min);
}

int roleta(int n, const double* fo_pop) {
  const double sum = sumOf(n, fo_pop);
  const double r = randomico(0.0, 1.0);
  if (n <= 0 || hasNoScale(sum)) return 0;
  double cumulative = 0.0;
  for (int j = 0; j < n; j++) {
    cumulative += fo_pop[j] / sum;
    if (!(r >= cumulative)) return j;
  }
  return n - 1;
}

RouletteScale::RouletteScale(int capacity)
    : mCapacity(std::max(capacity, 0)), mReach(cria_vetor_double(mCapacity)) {}

RouletteScale::~RouletteScale() {
  libera_vetor_double(mReach);
}

void RouletteScale::build(int n, const double* fo_pop) {
  mN = std::clamp(n, 0, mCapacity);
  const double sum = sumOf(mN, fo_pop);
  mDegenerate = mN == 0 || hasNoScale(sum);
  if (mDegenerate) return;
  const double infinity = std::numeric_limits<double>::infinity();
  double cumulative = 0.0;
  double reach = -infinity;
  for (int j = 0; j < mN; j++) {
    cumulative += fo_pop[j] / sum;
    if (std::isnan(cumulative))
      reach = infinity;
    else if (cumulative > reach)
      reach = cumulative;
    mReach[j] = reach;
  }
}

int RouletteScale::draw() const {
  const double r = randomico(0.0, 1.0);
  if (mDegenerate) return 0;
  // The first slot whose reach exceeds r, as std::upper_bound finds it, without branches on
  // the comparisons (the draws are random, so a branch would be mispredicted half the time):
  // the slot lies in [base, base + n] and each step halves n.
  const double* base = mReach;
  for (int n = mN; n > 1;) {
    const int half = n / 2;
    base = r < base[half] ? base : base + half;
    n -= half;
  }
  const int j = static_cast<int>(base - mReach) + (r < *base ? 0 : 1);
  return j < mN ? j : mN - 1;
}
