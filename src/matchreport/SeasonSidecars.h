#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "matchreport/SeasonComparison.h"

// The two sidecars beside a statistics file, read strictly: one line per statistics line, in
// the same order, and nothing else (a last line end is allowed).
//
// FILE.validity: "valid", or "invalid<TAB>reason" with a reason that is not empty.
// FILE.provenance.jsonl: one JSON object a line with the string fields "server_params_hash",
// "player_types_hash", "server_version" and "coach_version"; other fields are ignored.
//
// A fault is "NAME: line N: ..." (N from 1; a missing line is named by the number it should
// have had).

struct ValidityRead {
  std::vector<MatchValidity> verdicts;
  std::string strError;
  bool ok() const { return strError.empty(); }
};
ValidityRead readValidityText(const std::string& strText, const std::string& strName,
                              std::size_t iMatches);

struct ProvenanceRead {
  std::vector<MatchProvenance> records;
  std::string strError;
  bool ok() const { return strError.empty(); }
};
ProvenanceRead readProvenanceText(const std::string& strText, const std::string& strName,
                                  std::size_t iMatches);

// The sidecars' names beside a statistics file.
std::string validityFileOf(const std::string& strStatisticsFile);
std::string provenanceFileOf(const std::string& strStatisticsFile);
