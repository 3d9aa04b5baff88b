#pragma once

#include <optional>
#include <vector>

#include "labreport/ResultsFile.h"
#include "labreport/ScenarioBlock.h"
#include "labreport/WilsonInterval.h"

// The keys of a direct-pass block: the pass outcome (1 correct, 0 not) and the model's
// expected success probability.
extern const char* const KEY_PASS;
extern const char* const KEY_MODEL;

// One line of the series' picture: an experiment with what is shown of it.
struct SeriesRow {
  const ExperimentRecord* record = nullptr;
  char cPosition = 0;                       // 'A'..'I', or 0 for a title without a position
  std::optional<double> share;              // mean of the pass key: the share of correct passes
  std::optional<ShareInterval> interval;    // its 95% interval from the valid samples
  std::optional<double> model;              // mean of the model key
  std::optional<ScenarioSummary> scenario;  // a trainer scenario's block: its outcome shares
};

// The rows in the order they are shown: positioned experiments by letter (the file's order
// within a letter), then the others in file order. The records must outlive the rows.
std::vector<SeriesRow> summariseSeries(const std::vector<ExperimentRecord>& records);
