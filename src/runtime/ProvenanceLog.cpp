/*
 * Turns each written statistics line or results block into one provenance record appended beside
 * the data file. The server facts are read from the received pairs at the moment of writing. Every
 * write goes through append, which reports a failure on the error stream and returns false.
 */
#include "runtime/ProvenanceLog.h"

#include <ctime>
#include <iostream>
#include <utility>

#include "runtime/ReceivedParameters.h"
#include "runtime/WholeAppend.h"

ProvenanceLog::ProvenanceLog(RunFacts run, const ReceivedPairs* received)
    : ProvenanceLog(std::move(run), received, std::cerr) {}

ProvenanceLog::ProvenanceLog(RunFacts run, const ReceivedPairs* received, std::ostream& err)
    : mRun(std::move(run)), mReceived(received), mErr(err) {}

bool ProvenanceLog::recordStatistics(const std::string& strDataPath, const std::string& strLine) {
  // A null received pointer gives empty ServerFacts, so every server field of the record is null.
  const ServerFacts server = mReceived != nullptr ? serverFactsOf(*mReceived) : ServerFacts();
  return append(
      strDataPath,
      provenanceRecord(RecordKind::Statistics, strLine, mRun, server, isoUtc(std::time(nullptr))),
      false);
}

bool ProvenanceLog::recordResults(const std::string& strDataPath,
                                  const std::string& strExperiment) {
  const ServerFacts server = mReceived != nullptr ? serverFactsOf(*mReceived) : ServerFacts();
  return append(strDataPath,
                provenanceRecord(RecordKind::Results, strExperiment, mRun, server,
                                 isoUtc(std::time(nullptr))),
                false);
}

bool ProvenanceLog::startAnew(const std::string& strDataPath) {
  // append adds no line end to an empty record, so only the start-anew request reaches
  // appendWholeText, with no text.
  return append(strDataPath, std::string(), true);
}

bool ProvenanceLog::append(const std::string& strDataPath, const std::string& strRecord,
                           bool bStartAnew) {
  const std::string strPath = provenancePath(strDataPath);
  const std::string strError =
      appendWholeText(strPath, strRecord.empty() ? strRecord : strRecord + "\n", bStartAnew);
  // appendWholeText reports success with an empty error text.
  if (strError.empty()) return true;
  mErr << "(ProvenanceLog) Cannot write the provenance record to " << strPath << " (" << strError
       << "); " << strDataPath << " itself is unchanged" << std::endl;
  return false;
}
