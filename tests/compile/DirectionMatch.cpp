// include roots: worldmodel soccer geometry runtime
// Must compile: the control for DirectionMismatch.cpp, with the world model's own include roots.
#include "geometry/Geometry.h"
#include "soccer/SoccerCommand.h"
#include "worldmodel/WorldModel.h"
