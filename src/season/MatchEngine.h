#pragma once
// Where a batch's matches run. Every engine runs the same worker, the season program itself
// (`season --play-match SEASON_DIR OUT KEY...`, MatchPlayer.h), so a match is played and judged
// the same way wherever it runs; the verdicts on disk, not the engine's word, say what was
// played. run() returns when every match given has been tried once (or the run was asked to
// stop).
//
// - local: up to `jobs` workers at a time as child processes (their own process groups, killed
//   with the runner);
// - ssh: GNU parallel over the season's hosts (`N/` per host when the host names a count), the
//   command quoted by parallel (-q) and the login lines built only from checked words;
// - slurm: one job array per batch through sbatch (argument vector), task i playing the i-th
//   key of a list file; the runner follows it with squeue and cancels it with scancel when
//   stopped.

#include <memory>
#include <string>
#include <vector>

#include "season/MatchPlan.h"
#include "season/MatchPlayer.h"
#include "season/SeasonSpec.h"

class MatchEngine {
 public:
  virtual ~MatchEngine() = default;
  // Tries each match once; false with *pError when the engine itself failed.
  virtual bool run(const std::vector<MatchKey>& keys, std::string* pError) = 0;
  // Matches it plays at once (for the batch size and the time estimate).
  virtual int slots() const = 0;
  virtual std::string describe() const = 0;
};

// The engine the season names; `iJobs` > 0 (the command line's -j) overrides its count.
std::unique_ptr<MatchEngine> makeEngine(const SeasonSpec& spec, const SeasonPaths& paths,
                                        int iJobs);

// The worker's command: SELF --play-match SEASON_DIR OUT, then the keys.
std::vector<std::string> workerCommand(const SeasonPaths& paths);

// The lines of GNU parallel's --sshloginfile for the hosts (every word checked by the season
// reader): "[N/]ssh [-F CONFIG] [-p PORT] LOGIN".
std::string sshLoginLines(const SeasonSpec& spec);
