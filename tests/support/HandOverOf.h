#pragma once
// The hand-over of a world model, for fixtures written once for a coach's and a player's world
// model: a coach's world model (WorldModel) is its own hand-over; a player's (PlayerWorldModel)
// owns one. The update operations write it and the reader refreshes and reads it.

#include <type_traits>

#include "worldmodel/WorldModel.h"

namespace support {

template <class World>
WorldModel& handOverOf(World& wm) {
  if constexpr (std::is_same_v<World, WorldModel>)
    return wm;
  else
    return wm.handOver();
}

}  // namespace support
