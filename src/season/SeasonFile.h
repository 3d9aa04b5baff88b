#pragma once
// The season file (season.toml in the season's folder), read into a SeasonSpec. The reader is
// pure: text in, a value or the first fault with its line out; nothing starts before a file
// is read whole and found sound. Unknown tables and keys are faults, so that a misspelt
// setting never falls back to its default unseen.
//
//   [server]   program = "fieldsim" | a real server's program;  args = [words]
//   [team]     name;  coach = the coach's program;  command = [words] (real server)
//   [A], [B]   coach = [the coach's options];  command = [words] (real server, overrides [team])
//   [opponent] name;  command = [words] (real server)
//   [pairs]    max;  batch;  seed;  tries;  match_timeout (s);  team_start_wait (s);
//              check_tolerance (match_stats --check --tolerance);  compress_logs (false)
//   [test]     elo0;  elo1;  alpha;  beta
//   [engine]   kind = "local" | "ssh" | "slurm";  jobs;  hosts = [{ login, port, jobs }];
//              ssh_config;  sbatch = [words]
//
// Words of commands and options may hold placeholders (CommandTemplate.h).

#include <optional>
#include <string>
#include <string_view>

#include "season/SeasonSpec.h"

struct SeasonFileResult {
  std::optional<SeasonSpec> season;
  int iLine = 0;  // the fault's line (1 the first), 0 when the file as a whole is at fault
  std::string strReason;
  bool ok() const { return season.has_value(); }
  // "line N: REASON", or the reason alone without a line.
  std::string errorText() const;
};

SeasonFileResult readSeasonText(std::string_view text);

// Team names travel inside the server's messages as one word: 1 to 15 letters, digits, '-' or
// '_'.
bool isTeamName(std::string_view name);
