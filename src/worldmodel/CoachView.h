#pragma once

#include "geometry/VecPosition.h"
#include "soccer/SoccerTypes.h"
#include "worldmodel/WorldState.h"

// The coach's reads of one plain picture of the field, and the one write a global view makes to
// it. They need nothing but the state and the numbers passed in: no lock, no thread, no settings
// object, so the live coach (through its world model's view) and a reader of a recorded match
// (through a state it fills itself) ask the same questions of the same kind of value.
namespace coachview {

// ------------------------------------------------------------------ the global view's write
// One object of a global view at `time`: the ball and the players with a shirt number are
// stored (position, velocity, body and neck angles, the neck made global); flags, goals and
// unidentified players are left out. Returns whether a record was written. Missing values
// arrive as -1000.
bool storeSeeGlobalObject(WorldState& state, ObjectT o, Time time, VecPosition pos, VecPosition vel,
                          AngDeg angBody, AngDeg angNeck);

// ------------------------------------------------------------------ reads
VecPosition getBallPos(const WorldState& state);
double getBallSpeed(const WorldState& state);
AngDeg getBallDirection(const WorldState& state);

// The distance within which a player can kick the ball as this client judges it: one radius
// for every player, whatever its type (player_size + 0.8 + ball_size, 0.2 more when the client
// is itself a player, which `agent` tells: a teammate's type).
double getKickRadius(double dPlayerSize, double dBallSize, ObjectT agent);

// Whether a member of `set` of good confidence stands within dRadius of the ball (distance
// less than or equal). The walk is the state's own, from the highest object value down.
bool isBolaChutavelPor(const WorldState& state, ObjectSetT set, double dRadius);

}  // namespace coachview
