#pragma once
// The season program:
//
//   season FOLDER -o DIR [--max-pairs N] [-j N]
//       runs the season FOLDER/season.toml, its matches and files in DIR (never in FOLDER);
//   season --play-match SEASON_DIR DIR KEY...   |   ... --key-file FILE
//       the worker: plays the named matches of the season whose copy DIR/season.toml holds
//       (with --key-file, the line of FILE that SLURM_ARRAY_TASK_ID numbers, from 0).
//
// The season file is read whole before anything starts; a malformed one is refused with its
// line and reason (status 2). The first run copies it to DIR/season.toml; a later run on the
// same DIR refuses a season file that differs from that copy, so one folder never mixes the
// matches of two seasons. One runner at a time per folder (DIR/runner.lock).

#include <ostream>

int runSeasonProgram(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
