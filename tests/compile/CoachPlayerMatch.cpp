// include roots: player coach lab lineup link stats worldmodel soccer geometry runtime
// Must compile: the control for CoachPlayerMismatch.cpp, the same includes with the player's
// root added, so that the mismatch fails for the missing root alone.
#include "coach/BasicCoach.h"
#include "player/PlayerWorldModel.h"
