/*
 * Formats an experiment's result as a text block and writes it to the results file, then adds the
 * block's provenance record. Print opens the file anew for each block and closes it before
 * returning.
 */
#include "lab/LabFileOutputPolicy.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "runtime/ProvenanceLog.h"

std::string LabFileOutputPolicy::FormatBlock(const ExperimentResult& r) {
  std::ostringstream out;
  if (r.hasError()) {
    out << r.Title() << '\t' << r.getError() << '\n';
    return out.str();
  }
  out << r.Title() << '\n';
  out << "valid samples " << r.getNumSamples() << '\n';
  out << "key" << '\t' << "max" << '\t' << "min" << '\t' << "avg" << '\n';
  for (const auto& [key, data] : r)
    out << pQuote(key) << "\t " << data.max() << '\t' << data.min() << '\t' << data.average()
        << '\n';
  out << '\n';
  return out.str();
}

bool LabFileOutputPolicy::Print(const ExperimentResult& r) {
  // Only the first Print of this object can truncate, and only with CreateFile set. mHasCreated is
  // set even when the open then fails, so every later block appends.
  const bool bStartAnew = mCreateFile && !mHasCreated;
  mHasCreated = true;
  std::FILE* file = std::fopen(mFilename.c_str(), bStartAnew ? "w" : "a");
  // The records of the blocks an emptied file no longer holds go with them.
  if (file != nullptr && bStartAnew && mProvenance != nullptr) mProvenance->startAnew(mFilename);
  if (file == nullptr) {
    std::cerr << "(LabFileOutputPolicy::Print) Cannot open results file " << pQuote(mFilename)
              << " (" << std::strerror(errno) << "), result of experiment '" << r.Title()
              << "' lost" << std::endl;
    return false;
  }
  const std::string block = FormatBlock(r);
  // Each step's outcome is kept while the later steps still run, so the file is always closed. Any
  // single failure makes the result false.
  bool bWritten = std::fwrite(block.data(), 1, block.size(), file) == block.size();
  bWritten = std::fflush(file) == 0 && bWritten;
  // A file that cannot be synchronised (a pipe, /dev/null) has nothing to force to a disk.
  bWritten = (fsync(fileno(file)) == 0 || errno == EINVAL) && bWritten;
  bWritten = std::fclose(file) == 0 && bWritten;
  if (!bWritten) {
    std::cerr << "(LabFileOutputPolicy::Print) Cannot write results file " << pQuote(mFilename)
              << ", result of experiment '" << r.Title() << "' may be incomplete" << std::endl;
    return false;
  }
  // Only a block written, flushed, synced and closed without error gets its record.
  if (mProvenance != nullptr) mProvenance->recordResults(mFilename, r.Title());
  return true;
}
