#pragma once

#include "geometry/Geometry.h"
#include "soccer/SoccerTypes.h"

class Formations;
class WorldModel;

// The formation tables a sample may place players by: one for the own team, one for the
// opponents (the direct-pass series gives both the same table).
class SimpleFormationHandler {
 public:
  void setOwnFormations(Formations* f) { mOwnFormation = f; }
  Formations* getOwnFormations() const { return mOwnFormation; }
  void setOppFormations(Formations* f) { mOppFormation = f; }
  Formations* getOppFormations() const { return mOppFormation; }
  void setWorldModel(WorldModel* wm) { mWm = wm; }
  WorldModel* getWorldModel() const { return mWm; }

  // A player's home spot in its team's current formation, in field coordinates: the own
  // team attacks towards +x, the opponents' spots are mirrored through the centre spot.
  // (UnknownDoubleValue, UnknownDoubleValue) for an object that is not a known player or
  // without the table of its team.
  VecPosition Position(ObjectT o) const;

 private:
  Formations* mOwnFormation = nullptr;
  Formations* mOppFormation = nullptr;
  WorldModel* mWm = nullptr;
};
