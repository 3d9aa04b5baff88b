#pragma once

#include "geometry/Geometry.h"
#include "runtime/ServerSettings.h"
#include "soccer/SoccerCommand.h"
#include "soccer/SoccerTypes.h"
#include "worldmodel/Objects.h"
#include "worldmodel/WorldState.h"

// The soccer server's motion model run forward on a picture of the match: where the ball or a
// player will be, what a dash, turn or kick does, and how long a ball or a player needs to cover
// a distance. Plain functions over a WorldState (positions, velocities, the agent's record and
// the type table of each player) and the server's parameters (ball decay, powers, stamina).
// Nothing here changes the state; results go to the caller's variables. Callers pass the state
// and the parameters of the same thread: a reader its view and the parameters it refreshes.
namespace motion {

// Position of o after dCycles cycles: the ball rolls on (fractional cycles allowed), a known
// player dashes (int) dCycles times with iDashPower along its body; anything else stays.
// posIn and velIn, when given, replace the stored position and velocity; with bUpdate the
// results are written back through them.
VecPosition predictPosAfterNrCycles(const WorldState& w, const ServerSettings& ss, ObjectT o,
                                    double dCycles, int iDashPower = 100,
                                    VecPosition* posIn = nullptr, VecPosition* velIn = nullptr,
                                    bool bUpdate = true);
// Cycles a ball of speed dVel needs from posA to posB (the last cycle counted in part); 51
// for a ball that does not get there within 51 cycles.
double predizerNrCiclosDaBola(const ServerSettings& ss, VecPosition posA, VecPosition posB,
                              double dVel);
// Cycles player o, running at full power from speed dSpeed, needs to come within kicking
// distance of a point dDist away; 1000 when it cannot move at all.
int predictNrCyclesForDistance(const WorldState& w, const ServerSettings& ss, ObjectT o,
                               double dDist, double dSpeed);

// One cycle of the server's motion model for player o (its type's rates); sta may be null (no
// stamina bookkeeping). False, with nothing changed, for a null position or velocity.
bool predictStateAfterDash(const WorldState& w, const ServerSettings& ss, double dActualPower,
                           VecPosition* pos, VecPosition* vel, Stamina* sta, double dDirection,
                           ObjectT o);
// False for a null record.
bool predictStaminaAfterDash(const ServerSettings& ss, double dPower, Stamina* sta);
bool predictStateAfterTurn(const WorldState& w, const ServerSettings& ss, AngDeg dSendAngle,
                           VecPosition* pos, VecPosition* vel, AngDeg* angBody, AngDeg* angNeck,
                           ObjectT o, Stamina* sta = nullptr);
// False, with nothing changed, for a command that does not move the player (or a null
// position, velocity or angle).
bool predictStateAfterCommand(const WorldState& w, const ServerSettings& ss, SoccerCommand com,
                              VecPosition* pos, VecPosition* vel, AngDeg* angGlobalBody,
                              AngDeg* angGlobalNeck, ObjectT o, Stamina* sta = nullptr);
// The angle player o actually turns at speed dSpeed when sent angTurn (its inertia moment).
AngDeg getActualTurnAngle(const WorldState& w, AngDeg angTurn, double dSpeed, ObjectT o);

}  // namespace motion
