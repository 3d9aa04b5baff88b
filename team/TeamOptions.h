#pragma once
// The scripted team's command line: scripted_team --host H --port P --team NAME
// [--side l|r] [--quiet-seconds S]. Pure: arguments in, options or an error text out.
#include <string>
#include <vector>

namespace team {

struct TeamOptions {
  std::string host = "127.0.0.1";
  int port = 6000;
  std::string teamName = "Scripted";
  char side = 0;           // the side a season expects (l or r), 0 when any will do
  int quietSeconds = 10;   // the server is taken for gone after this long without a message
  bool help = false;
};

struct TeamOptionsResult {
  TeamOptions options;
  std::string error;  // empty when the line was understood
};

TeamOptionsResult readTeamOptions(const std::vector<std::string>& args);

// A team name the server takes and that cannot change the init message: 1 to 32 letters,
// digits, '_' or '-'.
bool validTeamName(const std::string& name);

extern const char* const kTeamUsage;

}  // namespace team
