/*
 * Per-reader cursors compare a view with what they recorded at their previous call, so each
 * substitution or penalty setup is reported once.
 */
#include "worldmodel/ViewCursors.h"

#include "worldmodel/CoachQueries.h"

ObjectT SubstitutionCursor::getSubstitutedOpp(const WorldState& view) {
  for (int i = 0; i < WorldState::kMaxOpponents; ++i) {
    // Only the first changed opponent is returned per call; the others wait for later calls.
    if (view.mSubstitutions[i] != mTaken[i]) {
      mTaken[i] = view.mSubstitutions[i];
      return SoccerTypes::getOpponentObjectFromIndex(i);
    }
  }
  return OBJECT_ILLEGAL;
}

bool PenaltySetupWatch::isNewPenalty(const WorldState& view) {
  PlayModeT pm = view.getPlayMode();
  bool bNew = coachview::isOwnPenaltySetup(view, pm) && pm != mPrevious;
  mPrevious = pm;
  return bNew;
}
