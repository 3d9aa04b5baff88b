/*
 * Builds the rows of the series picture. rowOf takes each record's position letter, scenario
 * block, pass mean with its Wilson interval from the valid samples, and model mean.
 * summariseSeries then stable-sorts the rows by letter.
 */
#include "labreport/SeriesSummary.h"

#include <algorithm>

#include "labreport/PassPlacements.h"

const char* const KEY_PASS = "Passe";
const char* const KEY_MODEL = "Modelo";

namespace {

SeriesRow rowOf(const ExperimentRecord& record) {
  SeriesRow row;
  row.record = &record;
  row.cPosition = positionLetter(record.strTitle);
  // A given-up experiment keeps only its record and letter; share, interval, model and scenario
  // stay empty.
  if (record.isGivenUp()) return row;
  row.scenario = readScenarioBlock(record);
  if (const KeyStatistics* pass = record.find(KEY_PASS)) {
    row.share = pass->dAverage;
    row.interval = wilsonInterval(pass->dAverage, record.iValidSamples);
  }
  if (const KeyStatistics* model = record.find(KEY_MODEL)) row.model = model->dAverage;
  return row;
}

}  // namespace

std::vector<SeriesRow> summariseSeries(const std::vector<ExperimentRecord>& records) {
  std::vector<SeriesRow> rows;
  for (const ExperimentRecord& record : records) rows.push_back(rowOf(record));
  // Titles without a position sort after 'I'.
  auto rank = [](const SeriesRow& row) { return row.cPosition == 0 ? 'Z' : row.cPosition; };
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const SeriesRow& a, const SeriesRow& b) { return rank(a) < rank(b); });
  return rows;
}
