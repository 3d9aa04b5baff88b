#pragma once
// The parameter messages every client receives after its init reply: server_param,
// player_param and one player_type per type, written as the soccer server writes them
// (pairs without blanks between them, server_param and player_param keys alphabetical).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PlayerTypes.h"
#include "SimConfig.h"

namespace fieldsim {

constexpr int kPtMax = 1;    // each non-default type at most once per team
constexpr int kSubsMax = 3;  // substitutions per team after kick-off

using ParamList = std::vector<std::pair<std::string, std::string>>;

ParamList serverParams(const SimConfig& cfg);
ParamList playerParams(const HeteroRanges& ranges, std::uint32_t seed);
std::string paramMessage(const std::string& head, const ParamList& list);
std::string playerTypeMessage(const PlayerType& t);

}  // namespace fieldsim
