/*
 * Parses the validity and provenance sidecar texts line by line against the statistics file's line
 * count, and gives the sidecar file names beside a statistics file. Both readers split the text
 * with linesOf and parse at most iMatches lines. countFault then rejects a line count that
 * differs. Any fault clears the partial result, so a failed read carries only its error.
 */
#include "matchreport/SeasonSidecars.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// The lines of a text: a line end closes each line, the last may lack it.
std::vector<std::string> linesOf(const std::string& strText) {
  std::vector<std::string> lines;
  std::istringstream in(strText);
  std::string strLine;
  while (std::getline(in, strLine)) lines.push_back(strLine);
  return lines;
}

std::string lineFault(const std::string& strName, std::size_t iLine, const std::string& strWhat) {
  return strName + ": line " + std::to_string(iLine) + ": " + strWhat;
}

// The fault of a sidecar whose count of lines is not the statistics file's, or empty.
std::string countFault(const std::string& strName, std::size_t iLines, std::size_t iMatches) {
  if (iLines == iMatches) return "";
  if (iLines > iMatches)
    return lineFault(strName, iMatches + 1,
                     "one line more than the " + std::to_string(iMatches) + " statistics lines");
  return lineFault(strName, iLines + 1,
                   "missing: the statistics file has " + std::to_string(iMatches) + " lines");
}

}  // namespace

ValidityRead readValidityText(const std::string& strText, const std::string& strName,
                              std::size_t iMatches) {
  ValidityRead read;
  const std::vector<std::string> lines = linesOf(strText);
  // Lines beyond iMatches are not parsed; countFault reports them afterwards.
  for (std::size_t i = 0; i < lines.size() && i < iMatches; ++i) {
    const std::string& strLine = lines[i];
    MatchValidity verdict;
    if (strLine == "valid") {
      read.verdicts.push_back(verdict);
      continue;
    }
    const std::string strPrefix = "invalid\t";
    // Anything but the exact prefix followed by a non-empty reason fails: "invalid" alone fails,
    // and so does "invalid\t". The reason keeps any further tabs.
    if (strLine.compare(0, strPrefix.size(), strPrefix) != 0 ||
        strLine.size() == strPrefix.size()) {
      read.strError = lineFault(strName, i + 1, "expected \"valid\" or \"invalid<TAB>reason\"");
      read.verdicts.clear();
      return read;
    }
    verdict.bValid = false;
    verdict.strReason = strLine.substr(strPrefix.size());
    read.verdicts.push_back(verdict);
  }
  read.strError = countFault(strName, lines.size(), iMatches);
  if (!read.ok()) read.verdicts.clear();
  return read;
}

ProvenanceRead readProvenanceText(const std::string& strText, const std::string& strName,
                                  std::size_t iMatches) {
  ProvenanceRead read;
  const std::vector<std::string> lines = linesOf(strText);
  const char* const kFields[] = {"server_params_hash", "player_types_hash", "server_version",
                                 "coach_version"};
  for (std::size_t i = 0; i < lines.size() && i < iMatches; ++i) {
    // Parsing without exceptions returns a discarded value for malformed JSON; the next check
    // rejects that and also any non-object, such as an array or a number.
    const nlohmann::json record = nlohmann::json::parse(lines[i], nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
      read.strError = lineFault(strName, i + 1, "expected one JSON object");
      read.records.clear();
      return read;
    }
    std::string values[4];
    for (int f = 0; f < 4; ++f) {
      const auto field = record.find(kFields[f]);
      // Each of the four fields must be present and be a string, so a number in its place is a
      // fault; extra fields are ignored.
      if (field == record.end() || !field->is_string()) {
        read.strError = lineFault(strName, i + 1,
                                  std::string("expected the string field \"") + kFields[f] + "\"");
        read.records.clear();
        return read;
      }
      values[f] = field->get<std::string>();
    }
    read.records.push_back(MatchProvenance{values[0], values[1], values[2], values[3]});
  }
  read.strError = countFault(strName, lines.size(), iMatches);
  if (!read.ok()) read.records.clear();
  return read;
}

std::string validityFileOf(const std::string& strStatisticsFile) {
  return strStatisticsFile + ".validity";
}

std::string provenanceFileOf(const std::string& strStatisticsFile) {
  return strStatisticsFile + ".provenance.jsonl";
}
