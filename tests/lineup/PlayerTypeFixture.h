#pragma once

#include <array>
#include <string>

#include "lineup/PlayerTypeSource.h"

using PlayerTypes = std::array<HeteroPlayerSettings, kPlayerTypeCount>;

// The eighteen player types of the player_type messages in a server transcript.
PlayerTypes loadPlayerTypes(const std::string& transcript);

// Eighteen player types drawn at random over the ranges a server generates (and a little
// beyond, so that some parameters fall outside the fuzzy labels). Uses its own generator,
// never rand().
PlayerTypes randomPlayerTypes(unsigned seed);
