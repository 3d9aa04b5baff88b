#pragma once

#include <iosfwd>

#include "soccer/SoccerTypes.h"
#include "worldmodel/WorldState.h"

// The texts a picture of the match prints for debugging and the log: plain functions of a
// WorldState (the live coach passes its world model's view), which read nothing else.
namespace worldprint {

// One line with the cycle, the object's state (none for OBJECT_ILLEGAL), the ball and every
// player, written to Log at iLogLevel. Objects farther than 20 from the client, or below the
// state's confidence threshold, are written as -10. Nothing is written (false) outside the
// enabled levels or at cycle 3000; otherwise the Log's answer.
bool logObjectInformation(const WorldState& state, int iLogLevel, ObjectT obj);

// The whole picture: time, team name, the ball when known, the teammates and opponents of good
// confidence, the agent, the side, the command counters and the play mode.
void show(const WorldState& state, std::ostream& os);
// One object's record (a player with its team's name, "Opponent" for the other side); nothing
// for an object without a record.
void show(const WorldState& state, ObjectT o, std::ostream& os);
// The members of a set the walk gives at the client's threshold, then an empty line.
void show(const WorldState& state, ObjectSetT set, std::ostream& os);
// ">>>>> Ciclo:" and the current cycle, then every teammate's and every opponent's record.
void imprimirVisao(const WorldState& state, std::ostream& os);

}  // namespace worldprint
