/*
 * Draws values on a grid of 10000 steps from the program's random sequence and uses them for
 * roulette selection over fitness values. roleta sums and scans the shares on each call, while
 * RouletteScale::build stores a sorted running maximum of the cumulative shares and, for each
 * bucket of 64 steps, the first slot its lowest value draws. RouletteScale::draw then scans from
 * its bucket's first slot. build must run before draw, and each draw consumes one random number,
 * as roleta does.
 */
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

int drawGridStep() {
  return programRandom().next() % kGridSteps;
}

double gridValue(int step, double min, double max) {
  return min + static_cast<double>(step) / static_cast<double>(kGridSteps) * (max - min);
}

double randomico(double min, double max) {
  // Equal bounds return without consuming a random number.
  if (min == max) return min;
  return gridValue(drawGridStep(), min, max);
}

int roleta(int n, const double* fo_pop) {
  const double sum = sumOf(n, fo_pop);
  // The draw comes before the empty and no-scale checks, so every call advances the random
  // sequence by exactly one number, as RouletteScale::draw does.
  const double r = randomico(0.0, 1.0);
  if (n <= 0 || hasNoScale(sum)) return 0;
  double cumulative = 0.0;
  for (int j = 0; j < n; j++) {
    cumulative += fo_pop[j] / sum;
    // Written as a negation so that a not-a-number cumulative share also selects slot j.
    if (!(r >= cumulative)) return j;
  }
  // Reached when every cumulative share is at most r, for example when negative fitness values or
  // rounding leave the total below the draw.
  return n - 1;
}

RouletteScale::RouletteScale(int capacity)
    : mCapacity(std::max(capacity, 0)),
      mReach(cria_vetor_double(mCapacity)),
      mFirstSlot(cria_vetor(kBuckets)) {}

RouletteScale::~RouletteScale() {
  libera_vetor_double(mReach);
  libera_vetor(mFirstSlot);
}

void RouletteScale::build(int n, const double* fo_pop) {
  // Clamping keeps every write to mReach within the capacity it was allocated with.
  mN = std::clamp(n, 0, mCapacity);
  const double sum = sumOf(mN, fo_pop);
  mDegenerate = mN == 0 || hasNoScale(sum);
  if (mDegenerate) return;
  const double infinity = std::numeric_limits<double>::infinity();
  double cumulative = 0.0;
  double reach = -infinity;
  for (int j = 0; j < mN; j++) {
    cumulative += fo_pop[j] / sum;
    // Once the cumulative sum is not a number it stays so; infinity then makes this and every
    // later reach exceed any draw, matching roleta's return at the first not-a-number share.
    if (std::isnan(cumulative))
      reach = infinity;
    else if (cumulative > reach)
      reach = cumulative;
    mReach[j] = reach;
  }
  int j = 0;
  for (int bucket = 0; bucket < kBuckets; bucket++) {
    // For example, bucket 2 starts at step 128, the value 0.0128; j moves past slots whose reach
    // is at most that value, and it never moves back, since the reaches are sorted.
    const double lowest = gridValue(bucket * kStepsPerBucket, 0.0, 1.0);
    while (j < mN && !(lowest < mReach[j])) j++;
    mFirstSlot[bucket] = j;
  }
}

int RouletteScale::draw() const {
  const int step = drawGridStep();
  const double r = gridValue(step, 0.0, 1.0);
  // The step is drawn before the degenerate check so that the random sequence advances exactly as
  // it does in roleta.
  if (mDegenerate) return 0;
  // The first slot whose reach exceeds r, from the first slot of r's bucket on.
  int j = mFirstSlot[step / kStepsPerBucket];
  while (j < mN && !(r < mReach[j])) j++;
  // No reach exceeds r, so this gives n - 1, as roleta does.
  return j < mN ? j : mN - 1;
}
