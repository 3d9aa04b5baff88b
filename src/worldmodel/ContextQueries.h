#pragma once

#include "soccer/SoccerTypes.h"
#include "worldmodel/QueryContext.h"
#include "worldmodel/WorldState.h"

// The coach's reads of a plain picture that also need the server's parameters: asked of the view
// with the QueryContext its world model hands out (WorldModel::getQueryContext), or of any state
// with a context of the caller's own.
namespace coachview {

// SIDE_ILLEGAL stands for the state's own side; the server's full-state flag of that side, false
// without a side.
bool isFullStateOn(const WorldState& state, const QueryContext& context, SideT s = SIDE_ILLEGAL);

// The agent (or OBJECT_ILLEGAL): its own counter; another player: cycles left of its last
// tackle (its tackle time, minus the current time, plus the server's tackle_cycles), at least 0;
// 0 without a record.
int getTackleExpires(const WorldState& state, const QueryContext& context,
                     ObjectT o = OBJECT_ILLEGAL);

}  // namespace coachview
