#pragma once
// The season's two statistics files, OUT/A.tsv and OUT/B.tsv, one line per match in pair order
// (lines 2k-1 and 2k are pair k's legs 1 and 2), each with its sidecars: FILE.validity
// ("valid" or "invalid<TAB>reason", one line per match) and FILE.provenance.jsonl (the coach's
// record of each match, one line per match; its hash and version fields always texts, an
// unknown one the empty text, so that the comparison reads every record). A match that has no valid
// try stands as its coach's line when it wrote a well-formed one, else as a placeholder line (one
// cycle, no goals), and is marked invalid with its reason: the comparison leaves it and its pair
// out. Only whole pairs are written, and each file is replaced atomically.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "season/MatchPlan.h"
#include "season/MatchRecord.h"

// What one match contributes to its configuration's file.
struct MatchOutcome {
  MatchStatus status = MatchStatus::kPending;
  std::string strReason;                  // why it is not valid (failed or pending)
  std::string strLine;                    // the coach's statistics line, without its line end
  std::optional<std::string> provenance;  // the coach's provenance record, one JSON line
};

// A pair's four matches, in the order of matchesOfPair, B-1, B-2.
using PairOutcome = std::array<MatchOutcome, 4>;

// One configuration's file and sidecars as texts.
struct ConfigurationTexts {
  std::string strStatistics, strValidity, strProvenance;
  bool bAnyProvenance = false;  // a provenance sidecar only when some match has a record
};

// Pure: configuration 'A' or 'B' of the pairs, in order.
ConfigurationTexts configurationTexts(const std::vector<PairOutcome>& pairs, char cConfiguration,
                                      const std::string& strOpponent);

// What a match's folder holds: its state, and the files of its valid try (else of its last
// judged try).
MatchOutcome readMatchOutcome(const std::string& strOut, const MatchKey& key, int iTries);

// Writes OUT/X.tsv and its sidecars, each atomically; false with *pError when one could not be
// written. A provenance sidecar left from an earlier run is removed when there is none now.
bool writeConfigurationFiles(const std::string& strOut, char cConfiguration,
                             const ConfigurationTexts& texts, std::string* pError);

// OUT/A.tsv, OUT/B.tsv.
std::string statisticsPath(const std::string& strOut, char cConfiguration);
