/*
 * Forwards each type lookup to the world model's view, or returns zeros without one.
 */
#include "lineup/WorldPlayerTypes.h"

#include "worldmodel/WorldModel.h"

HeteroPlayerSettings WorldPlayerTypes::getInfoHeteroPlayer(int id) const {
  return mWorld != nullptr ? mWorld->getView().getInfoHeteroPlayer(id) : HeteroPlayerSettings{};
}
