#include "lab/SeriesSelectionReader.h"

#include "lab/LabCheck.h"

char seriesLetter(int iPosition) {
  return static_cast<char>('A' + iPosition);
}

SeriesSelectionReader::SeriesSelectionReader(ExperimentReader& source,
                                             const std::string& strLetters) {
  for (; source; ++mSeriesLength) {
    std::unique_ptr<IExperiment> experiment = source.Read();
    if (strLetters.find(seriesLetter(mSeriesLength)) != std::string::npos) {
      mChosen.push_back(std::move(experiment));
      mPositions.push_back(mSeriesLength);
    }
  }
  for (char letter : strLetters) {
    const bool bKnown = letter >= 'A' && letter - 'A' < mSeriesLength;
    if (!bKnown && mUnknownLetters.find(letter) == std::string::npos) mUnknownLetters += letter;
  }
}

std::string SeriesSelectionReader::SeriesLetters() const {
  std::string letters;
  for (int k = 0; k < mSeriesLength; ++k) letters += seriesLetter(k);
  return letters;
}

std::unique_ptr<IExperiment> SeriesSelectionReader::Read() {
  LAB_REQUIRE(!mChosen.empty(), "SeriesSelectionReader::Read");
  std::unique_ptr<IExperiment> experiment = std::move(mChosen.front());
  mChosen.pop_front();
  return experiment;
}
