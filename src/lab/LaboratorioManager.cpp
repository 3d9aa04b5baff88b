/*
 * Prints whether the world model holds the own and opponent team names, with a warning in place of
 * each empty one.
 */
#include "lab/LaboratorioManager.h"

#include "worldmodel/WorldModel.h"

void announceLabTeamNames(const WorldModel& wm) {
  // A name counts as empty when its first character is the terminator.
  if (wm.getView().getTeamName()[0] != '\0')
    std::cout << "INFO: Own Team name for lab defined as " << wm.getView().getTeamName()
              << std::endl;
  else
    std::cout << "WARNING: Own team name is empty, "
              << "own team repositioning may not work" << std::endl;
  if (wm.getView().getOpponentTeamName()[0] != '\0')
    std::cout << "INFO: Opponent team name for lab defined as "
              << wm.getView().getOpponentTeamName() << std::endl;
  else
    std::cout << "WARNING: Opponent team name is empty, "
              << "opponent repositioning may not work" << std::endl;
}
