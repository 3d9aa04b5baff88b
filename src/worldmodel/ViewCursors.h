#pragma once

#include "soccer/SoccerTypes.h"
#include "worldmodel/WorldState.h"

// What a reader of the picture remembers from one read to the next: small objects the reader
// (the coach, a laboratory, a test) holds and asks with the view it reads, so the picture itself
// stays a plain value and two readers do not take each other's news.

// The opponents' substitutions a reader has already handled: per opponent, the state's
// substitution count (WorldState::mSubstitutions) up to which it was returned.
class SubstitutionCursor {
 public:
  // The lowest opponent that changed type since this cursor last returned it; OBJECT_ILLEGAL
  // when none is waiting.
  ObjectT getSubstitutedOpp(const WorldState& view);

 private:
  int mTaken[WorldState::kMaxOpponents] = {};
};

// The play mode a reader saw at its previous look, to tell a new penalty setup from one going on.
class PenaltySetupWatch {
 public:
  // True once, at the first call after the play mode became the own penalty setup.
  bool isNewPenalty(const WorldState& view);

 private:
  PlayModeT mPrevious = PM_ILLEGAL;
};
