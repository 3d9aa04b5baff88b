#pragma once

#include "soccer/SoccerTypes.h"

// The best and the second-best member of one walk over an object set, with their values: the
// nearest (lowest value wins) or the furthest, greatest (highest value wins). A member displaces
// a kept one only when it is strictly better, so of two members with equal values the one offered
// first keeps its place; the world model's walks offer the highest ObjectT first, which gives an
// exact tie to the higher-numbered member, for the first place and for the second alike.
class SetRanking {
 public:
  // dStart: the value a member must beat; it stays the value of a place nobody took.
  static SetRanking lowestWins(double dStart) { return SetRanking(true, dStart); }
  static SetRanking highestWins(double dStart) { return SetRanking(false, dStart); }

  void offer(ObjectT o, double dValue) {
    if (isBetter(dValue, mBestValue)) {
      mSecond = mBest;
      mSecondValue = mBestValue;
      mBest = o;
      mBestValue = dValue;
    } else if (isBetter(dValue, mSecondValue)) {
      mSecond = o;
      mSecondValue = dValue;
    }
  }

  ObjectT getBest() const { return mBest; }
  double getBestValue() const { return mBestValue; }
  ObjectT getSecond() const { return mSecond; }
  double getSecondValue() const { return mSecondValue; }

 private:
  SetRanking(bool bLowestWins, double dStart)
      : mLowestWins(bLowestWins), mBestValue(dStart), mSecondValue(dStart) {}

  bool isBetter(double dValue, double dKept) const {
    return mLowestWins ? dValue < dKept : dValue > dKept;
  }

  bool mLowestWins;
  ObjectT mBest = OBJECT_ILLEGAL;
  double mBestValue;
  ObjectT mSecond = OBJECT_ILLEGAL;
  double mSecondValue;
};
