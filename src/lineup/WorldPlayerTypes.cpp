#include "lineup/WorldPlayerTypes.h"

#include "worldmodel/WorldModel.h"

HeteroPlayerSettings WorldPlayerTypes::getInfoHeteroPlayer(int id) const {
  return WM != nullptr ? WM->getInfoHeteroPlayer(id) : HeteroPlayerSettings{};
}
