// Home spots of the players by their team's formation table.

#include "lab/directpass/SimpleFormationHandler.h"

#include "worldmodel/FormationTypeInfo.h"
#include "worldmodel/Formations.h"

// The opponents' home spots are negated to mirror them through the centre spot. For example, a
// table spot (-20, 5) places an opponent at (20, -5).
VecPosition SimpleFormationHandler::Position(ObjectT o) const {
  const VecPosition unknown(UnknownDoubleValue, UnknownDoubleValue);
  if (!SoccerTypes::isKnownPlayer(o)) return unknown;
  const bool bOwn = SoccerTypes::isTeammate(o);
  const Formations* f = bOwn ? mOwnFormation : mOppFormation;
  if (f == nullptr) return unknown;
  VecPosition home = f->getFormationTypeInfo().getPosHome(SoccerTypes::getIndex(o));
  return bOwn ? home : -home;
}
