// A player's queued commands as a debugging text.

#include <iostream>

#include "worldmodel/WorldModel.h"

void WorldModel::showQueuedCommands(std::ostream& os) const {
  os << "Commands in queue:" << std::endl;
  for (const SoccerCommand& command : queuedCommands)
    if (!command.isIllegal()) command.show(os);
}
