#pragma once

// Random draws of the line-up search. Every draw comes from the program's random sequence
// (runtime/RandomSequence.h), which the program never seeds, so the same player types give the same
// line-up; the order of the draws is therefore part of the search's behaviour.

// A value in [min, max) on a grid of 10000 steps; min itself, without a draw, when the
// bounds are equal.
double randomico(double min, double max);

// The grid of randomico: one draw picks a step, 0 to kGridSteps - 1, and the step gives the
// value min + step / kGridSteps * (max - min).
constexpr int kGridSteps = 10000;
int drawGridStep();
double gridValue(int step, double min, double max);

// Roulette selection among the first n fitness values: each slot owns the share of the
// scale given by its fitness divided by the sum, negative values included unchanged.
// Draws one value and returns the first slot whose cumulative share exceeds it (or is
// not a number), n - 1 when none does. When the sum is zero or not a number there is no
// scale and every draw yields slot 0. Never reads past the n values.
int roleta(int n, const double* fo_pop);

// The same roulette with its scale built once, for drawing many times over fitness
// values that do not change in between. Draws give exactly the slots roleta gives and
// consume the same random numbers.
class RouletteScale {
 public:
  // Room for scales of up to `capacity` values (allocated through the search's tables).
  explicit RouletteScale(int capacity);
  ~RouletteScale();
  RouletteScale(const RouletteScale&) = delete;
  RouletteScale& operator=(const RouletteScale&) = delete;

  // Builds the scale of the first n values (n at most the capacity).
  void build(int n, const double* fo_pop);
  int draw() const;

 private:
  // A draw's step, divided by kStepsPerBucket, picks a bucket of the grid.
  static constexpr int kStepsPerBucket = 64;
  static constexpr int kBuckets = (kGridSteps + kStepsPerBucket - 1) / kStepsPerBucket;

  int mCapacity;
  int mN = 0;
  bool mDegenerate = true;
  // Running maximum of the cumulative shares, with not-a-number counted as infinity: the
  // first slot whose share exceeds a draw is the first whose running maximum does, and
  // the running maximum is sorted.
  double* mReach;
  // For each bucket, the slot its lowest value draws: no value of the bucket draws an earlier
  // slot, so a draw searches forward from there (a slot or two, the scale being about as
  // fine as the buckets).
  int* mFirstSlot;
};
