// include roots: worldmodel soccer geometry runtime
// Must NOT compile: the world model's library sees the headers of the folders it may use, and
// the link is not one of them (the link depends on the world model, not the other way).
#include "link/ActHandler.h"
#include "worldmodel/WorldModel.h"
