// include roots: worldmodel soccer geometry runtime
// Must compile: the control for DirectionMismatch.cpp, with the world model's own include roots.
#include "worldmodel/WorldModel.h"
#include "soccer/SoccerCommand.h"
#include "geometry/Geometry.h"
