#pragma once

#include <iosfwd>
#include <string>

// The laboratory's progress file: one decimal integer and a line end, the number of
// experiments, counted from the start of the series, that are finished (0: start from the
// first). It lets an interrupted series resume where it stopped.

// Reads the progress file at start-up and returns how many experiments to skip; reports on the
// standard output what it found. A missing file, an empty one or one that does not start with
// a number give 0; so does a negative number, with a line saying so.
int retrieve_experiment_progress(const std::string& filename);

// The number of experiments to skip for a saved progress, once the series is loaded: a value
// beyond the series skips the whole series and a negative one skips nothing; either is reported
// in one line on `out`.
int resolveSavedProgress(int saved, int nExperiments, std::ostream& out);

// Replaces the progress file with `value`: the number is written to a temporary file in the same
// folder, forced to the disk and renamed over the old file, so a reader (or a kill) sees either
// the old content or the new one, never a part. False, with the old file untouched, when any
// step fails.
bool writeProgressFile(const std::string& filename, int value);
