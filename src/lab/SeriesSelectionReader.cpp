/*
 * Drains the source in the constructor, recording every series key and keeping only the chosen
 * experiments, with their positions, in a deque that Read and ReadKeyed pop front first.
 */
#include "lab/SeriesSelectionReader.h"

#include <algorithm>

#include "lab/LabCheck.h"

namespace {

bool contains(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

SeriesSelectionReader::SeriesSelectionReader(ExperimentReader& source,
                                             const std::string& strSelection)
    : SeriesSelectionReader(source, selectionKeys(strSelection)) {}

SeriesSelectionReader::SeriesSelectionReader(ExperimentReader& source,
                                             const std::vector<std::string>& chosenKeys) {
  while (source) {
    SeriesExperiment entry = source.ReadKeyed();
    const int iPosition = static_cast<int>(mSeriesKeys.size());
    // iPosition counts every experiment read, chosen or not, so a keyless one gets the letter of
    // its place in the whole series.
    if (entry.key.empty()) entry.key = std::string(1, seriesLetter(iPosition));
    mSeriesKeys.push_back(entry.key);
    if (contains(chosenKeys, entry.key)) {
      mChosen.push_back(std::move(entry));
      mPositions.push_back(iPosition);
    }
  }
  for (const std::string& key : chosenKeys) {
    // For the series A, B, shot-on-goal and the choice "shot-on-goal,A,Z,Z", A and shot-on-goal
    // are kept at positions 0 and 2. Z is listed once as unknown, in UnknownLetters too.
    if (contains(mSeriesKeys, key) || contains(mUnknownKeys, key)) continue;
    mUnknownKeys.push_back(key);
    if (letterPosition(key) >= 0) mUnknownLetters += key;
  }
}

std::string SeriesSelectionReader::SeriesLetters() const {
  std::string letters;
  for (const std::string& key : mSeriesKeys)
    if (letterPosition(key) >= 0) letters += key;
  return letters;
}

std::vector<std::string> SeriesSelectionReader::ChosenKeys() const {
  std::vector<std::string> keys;
  for (const SeriesExperiment& entry : mChosen) keys.push_back(entry.key);
  return keys;
}

std::unique_ptr<IExperiment> SeriesSelectionReader::Read() {
  return ReadKeyed().experiment;
}

SeriesExperiment SeriesSelectionReader::ReadKeyed() {
  LAB_REQUIRE(!mChosen.empty(), "SeriesSelectionReader::Read");
  SeriesExperiment front = std::move(mChosen.front());
  mChosen.pop_front();
  return front;
}
