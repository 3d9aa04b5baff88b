// Fuzz target: the laboratory's progress file, read at start-up. Any content must give finished
// experiments that lie within the series, and a progress that writes back as one word of
// letters or 0, never an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "FuzzTempFile.h"
#include "lab/ProgressFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::scratchFile(".progress");
  if (!fuzzsupport::writeScratchFile(path, data, size)) return 0;
  std::streambuf* pCout = std::cout.rdbuf();
  std::ostringstream silenced;
  std::cout.rdbuf(silenced.rdbuf());  // the reader reports on the standard output
  const int iExperiments = 9;
  const SeriesProgress saved = retrieve_experiment_progress(path);
  const std::set<int> finished = resolveSavedProgress(saved, iExperiments, silenced);
  std::cout.rdbuf(pCout);
  if (!finished.empty() && (*finished.begin() < 0 || *finished.rbegin() >= iExperiments))
    std::abort();
  const std::string text = saved.text(iExperiments);
  if (text != "0" && text.find_first_not_of("ABCDEFGHI") != std::string::npos) std::abort();
  return 0;
}
