#pragma once

#include <iosfwd>
#include <string>

#include "runtime/ProvenanceRecord.h"

struct ReceivedPairs;

// Writes the provenance records of a run: after a statistics line or a results block reached
// its data file, one record is appended to the file beside it (provenancePath), built from the
// run's facts, what the server told (`received`, read at the moment of writing; may be null)
// and the time. A record that cannot be written is reported on `err` and changes nothing else:
// the data file is never touched here.
//
// Called from one thread only, the one that owns `received`: in the coach program the reading
// thread, with the world model's reading-side pairs (WorldModel::getReceivedPairs), which each
// of its refreshes brings up to the parameter messages received so far. No lock is taken.
class ProvenanceLog {
 public:
  ProvenanceLog(RunFacts run, const ReceivedPairs* received);
  // Reports to the given stream instead of the error stream (tests).
  ProvenanceLog(RunFacts run, const ReceivedPairs* received, std::ostream& err);

  // The line was appended to the statistics file strDataPath (without its line end here).
  bool recordStatistics(const std::string& strDataPath, const std::string& strLine);
  // The block of experiment strExperiment was written to the results file strDataPath.
  bool recordResults(const std::string& strDataPath, const std::string& strExperiment);
  // The results file strDataPath was started anew: its records start anew too.
  bool startAnew(const std::string& strDataPath);

  const RunFacts& runFacts() const { return mRun; }

 private:
  bool append(const std::string& strDataPath, const std::string& strRecord, bool bStartAnew);

  RunFacts mRun;
  const ReceivedPairs* mReceived;
  std::ostream& mErr;
};
