#pragma once
// The command line of fieldsim.
#include <string>
#include <vector>

#include "SimConfig.h"

namespace fieldsim {

enum class OptionsResult { Run, Help, Error };

// Reads the long options into `cfg`. On Error, `message` says what was wrong. Without
// --seed the seed is `defaultSeed`.
OptionsResult parseOptions(const std::vector<std::string>& args, SimConfig& cfg,
                           std::string& message, std::uint32_t defaultSeed);

std::string usageText();

}  // namespace fieldsim
