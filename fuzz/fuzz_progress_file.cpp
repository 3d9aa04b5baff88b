// Fuzz target: the laboratory's progress file, read at start-up. Any content must give a count
// of experiments to skip that lies within the list, never an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "FuzzTempFile.h"
#include "lab/ProgressFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::scratchFile(".progress");
  if (!fuzzsupport::writeScratchFile(path, data, size)) return 0;
  std::streambuf* pCout = std::cout.rdbuf();
  std::ostringstream silenced;
  std::cout.rdbuf(silenced.rdbuf());  // the reader reports on the standard output
  const int iExperiments = 9;
  int iSkip = resolveSavedProgress(retrieve_experiment_progress(path), iExperiments, silenced);
  std::cout.rdbuf(pCout);
  if (iSkip < 0 || iSkip > iExperiments) std::abort();
  return 0;
}
