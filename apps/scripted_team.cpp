// scripted_team: a whole scripted team of eleven for a real soccer server.
#include <iostream>
#include <string>
#include <vector>

#include "TeamClient.h"
#include "TeamOptions.h"

int main(int argc, char** argv) {
  const team::TeamOptionsResult r =
      team::readTeamOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (r.options.help) {
    std::cout << team::kTeamUsage;
    return 0;
  }
  if (!r.error.empty()) {
    std::cerr << "scripted_team: " << r.error << "\n" << team::kTeamUsage;
    return 2;
  }
  return team::runTeam(r.options, std::cout, std::cerr);
}
