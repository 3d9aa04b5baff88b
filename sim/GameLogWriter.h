#pragma once
// The match as a soccer server game log (version 6, text): the parameter lines first, then per
// simulator step a (playmode T MODE) line when the mode changed, a (team T LEFT RIGHT SL SR)
// line when a score changed, and one (show T ...) with the ball and every player as the online
// coach's global view of that step gives them (the same numbers, written the same way). The
// fields the simulator does not model (view, focus point, stamina, counters) are constants.
#include <cstdio>
#include <string>

#include "Engine.h"
#include "SimConfig.h"

namespace fieldsim {

class GameLogWriter {
 public:
  // Writes the header to `file` (not owned; null writes nothing).
  GameLogWriter(std::FILE* file, const SimConfig& cfg, const Engine& engine);

  // The lines of one step, after the engine's step.
  void writeStep(const Engine& engine);

  // The show of the engine's current state, without a line end.
  static std::string showLine(const Engine& engine);

 private:
  void write(const std::string& line);

  std::FILE* file_;
  bool first_ = true;
  PlayMode mode_ = PlayMode::BeforeKickOff;
  int scoreLeft_ = 0;
  int scoreRight_ = 0;
};

}  // namespace fieldsim
