#pragma once

#include <string>

#include "lab/ExperimentResult.h"

class ProvenanceLog;

// Writes each ended experiment's result as one block of a plain-text results file:
//
//   <title>
//   valid samples <count>
//   key<TAB>max<TAB>min<TAB>avg
//   "<key>"<TAB> <max><TAB><min><TAB><mean>        one line per key, keys in byte order
//   <empty line>
//
// or, for an experiment that was given up, the single line <title><TAB><error>. Numbers are in
// the default stream format (six significant digits).
//
// With CreateFile set, the first block this object writes starts a new file; every other block
// is appended. Each block is written whole and forced to the disk (flush and fsync) before Print
// returns, so a kill after Print cannot lose it.
//
// With a provenance log set, each block written gets its record in the file beside the results
// file (results.provenance.jsonl), in the same order; a results file started anew starts its
// records anew. A record that cannot be written is reported and leaves the block as it is.
class LabFileOutputPolicy {
 public:
  const std::string& Filename() const { return mFilename; }
  void Filename(const std::string& filename) { mFilename = filename; }
  bool CreateFile() const { return mCreateFile; }
  void CreateFile(bool b) { mCreateFile = b; }
  // Whether this object has written (or tried to write) a block; clearing it lets the next
  // block start a new file again when CreateFile is set.
  bool HasCreated() const { return mHasCreated; }
  void HasCreated(bool b) { mHasCreated = b; }

  // Where the records of the blocks go (nullptr, the default: no records). Not owned.
  void Provenance(ProvenanceLog* provenance) { mProvenance = provenance; }

  static std::string pQuote(const std::string& s) { return "\"" + s + "\""; }

  // The block of r, as Print writes it.
  static std::string FormatBlock(const ExperimentResult& r);

  // Writes r's block. A file that cannot be opened or written loses the block: one line on the
  // error stream names the file and the experiment, and false is returned.
  bool Print(const ExperimentResult& r);

 private:
  std::string mFilename;
  bool mCreateFile = true;
  bool mHasCreated = false;
  ProvenanceLog* mProvenance = nullptr;
};
