#pragma once

#include <optional>
#include <string>

#include "lab/scenario/Scenario.h"

// Reads a scenario file (TOML) into a Scenario, refusing anything it cannot run: a text that
// does not parse (with its line and column), a key it does not know, a value of the wrong type
// or outside its range, a role named twice, a point outside the field, a box with its minimum
// above its maximum, a relative placement naming an unknown role or closing a cycle, an outcome
// with no condition, no success label or one no outcome has. The first fault found is the one
// reported, with the line of the key or table it concerns. Pure: text in, result out.
//
// The format (docs/scenarios.md tells it with examples):
//   name, samples, others ("clear" | "keep"), clear_radius
//   [[role]]  name, team ("own" | "opponent"), shirt | nearest, at | box | circle | relative,
//             body
//   [ball]    at | box | circle | at_role, velocity
//   [start]   play_mode
//   [end]     time_limit, success, [[end.outcome]] label, after, ball_in, ball_in_goal,
//             ball_out, kickable_by, kickable_by_team, play_mode, ball_slower_than, time_limit
// Names of the scenario, its roles and its labels are 1 to 64 characters of a-z, 0-9, '-' and
// '_', starting with a letter: they become results keys, series names and file names.

namespace scenario {

struct ScenarioReadResult {
  std::optional<Scenario> scenario;  // set when the text was read whole
  int iLine = 0;                     // the fault's line (0: none, or the file as a whole)
  int iColumn = 0;                   // its column, for a text that does not parse
  std::string strError;              // what is wrong there

  bool ok() const { return scenario.has_value(); }
  // "FILE:LINE:COLUMN: what", "FILE:LINE: what" or "FILE: what" (empty when ok).
  std::string errorText(const std::string& strFile) const;
};

// The scenario a text holds.
ScenarioReadResult readScenarioText(const std::string& strText);

// The scenario a file holds; a file that cannot be read is a fault of line 0.
ScenarioReadResult readScenarioFile(const std::string& strPath);

// Whether a text is a valid scenario, role or label name (see above).
bool isScenarioName(const std::string& strName);

}  // namespace scenario
