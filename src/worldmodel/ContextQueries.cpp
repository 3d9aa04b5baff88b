#include "worldmodel/ContextQueries.h"

#include <climits>

namespace coachview {

bool isFullStateOn(const WorldState& state, const QueryContext& context, SideT s) {
  if (s == SIDE_ILLEGAL) s = state.getSide();
  if (s == SIDE_LEFT) return context.ss->getFullStateLeft();
  if (s == SIDE_RIGHT) return context.ss->getFullStateRight();
  return false;
}

int getTackleExpires(const WorldState& state, const QueryContext& context, ObjectT o) {
  if (o == OBJECT_ILLEGAL || o == state.getAgentObjectType())
    return state.getMoving().agentObject.getTackleExpires();
  const PlayerObject* rec = state.getPlayerPtrFromType(o);
  if (rec == nullptr) return 0;
  // The cycles come from the network and tackle_cycles from the server: added wide, the count
  // cannot overflow; it stays between 0 and the largest int.
  long long iLeft = static_cast<long long>(rec->getTimeTackle() - state.getCurrentTime()) +
                    context.ss->getTackleCycles();
  if (iLeft > INT_MAX) return INT_MAX;
  return iLeft > 0 ? static_cast<int>(iLeft) : 0;
}

}  // namespace coachview
