#pragma once

#include <vector>

// The keys the client reads from the server's parameter messages, in the order they are read.
// Each is a key of ServerSettings. The server sends more parameters than these; the others are
// ignored. effort_max and extra_stamina are left out on purpose: they describe the default
// player type, which the player_type messages carry, and the client keeps its own defaults.
class ParameterKeys {
 public:
  // The keys of server_param (108, alphabetical).
  static const std::vector<const char*>& serverParam();
  // The keys of player_param (23, alphabetical).
  static const std::vector<const char*>& playerParam();
};
