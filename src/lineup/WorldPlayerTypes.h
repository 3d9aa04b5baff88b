#pragma once

#include "lineup/PlayerTypeSource.h"

class WorldModel;

// The player types as the world model holds them, read on the coach's thread. The world
// model is not owned.
class WorldPlayerTypes : public PlayerTypeSource {
 public:
  void setWorld(const WorldModel* wm) { mWorld = wm; }
  // The world model's record of type `id`; all zeros while no world model is set.
  HeteroPlayerSettings getInfoHeteroPlayer(int id) const override;

 private:
  const WorldModel* mWorld = nullptr;
};
