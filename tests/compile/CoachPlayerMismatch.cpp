// include roots: coach lab lineup link stats worldmodel soccer geometry runtime
// Must NOT compile: the coach's library sees the headers of the folders it uses, and a player's
// side (src/player) is not one of them, so no coach code can reach a player's world model.
#include "coach/BasicCoach.h"
#include "player/PlayerWorldModel.h"
