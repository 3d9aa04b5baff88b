#pragma once

#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "soccer/SoccerTypes.h"
#include "worldmodel/CoachView.h"

class Formations;

namespace coachview {

// What the coach's queries read besides the picture itself: the server's parameters (sizes,
// powers, the goal width), the client's thresholds and the formations (null: none). Three
// pointers, passed by value; the objects belong to the program and outlive every query. The
// reading thread takes it from its world model (WorldModel::getQueryContext), whose refreshes
// keep the server parameters current, and asks the coachview functions of its view with it.
struct QueryContext {
  const ServerSettings* ss = nullptr;
  const PlayerSettings* ps = nullptr;
  const Formations* formations = nullptr;

  // A nearest-member query's threshold: dConfThr, -1 standing for the client's.
  double confThr(double dConfThr = -1) const {
    return dConfThr == -1 ? ps->getPlayerConfThr() : dConfThr;
  }
  // The client's threshold of a very good confidence.
  double highConfThr() const { return ps->getPlayerHighConfThr(); }
  // The kick radius this client judges (getKickRadius), `agent` being its own object type.
  double kickRadius(ObjectT agent) const {
    return getKickRadius(ss->getPlayerSize(), ss->getBallSize(), agent);
  }
};

}  // namespace coachview
