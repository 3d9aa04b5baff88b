#pragma once
// What a whole direct-pass series leaves in the laboratory's results file, read back by the
// project's own reader (labreport/ResultsFile.h; the test links src_labreport).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labreport/ResultsFile.h"

namespace support {

// The nine blocks of a direct-pass series of `samples` valid samples each against `opponent`,
// in the text of a results file the reader takes whole: the titles end in the letters A to I in
// order, each has the keys "Modelo" and "Passe", and the model's chance is the one of its
// placement (either side of the line; the same on any server whose ball decays by 0.94).
// Answers the mean of "Passe" of each block.
inline std::vector<double> expectDirectPassSeries(const std::string& strResults, int samples,
                                                  const std::string& opponent) {
  const double models[] = {0.161827, 0.256045, 0.695076, 0.0420139, 0.285132,
                           0.549478, 0,        0.559335, 0.793393};
  const ResultsFileContents contents = readResultsText(strResults);
  EXPECT_TRUE(contents.ok()) << contents.errorText();
  const std::vector<ExperimentRecord>& blocks = contents.records;
  std::vector<double> passMeans;
  EXPECT_EQ(blocks.size(), 9u);
  for (size_t k = 0; k < blocks.size() && k < 9; ++k) {
    const std::string letter(1, static_cast<char>('A' + k));
    EXPECT_EQ(blocks[k].strTitle,
              "PD medio com 1 adversário do " + opponent + " na POS: " + letter);
    EXPECT_FALSE(blocks[k].isGivenUp()) << blocks[k].strGivenUpReason;
    EXPECT_EQ(blocks[k].iValidSamples, samples) << blocks[k].strTitle;
    const KeyStatistics* model = blocks[k].find("Modelo");
    const KeyStatistics* pass = blocks[k].find("Passe");
    EXPECT_NE(model, nullptr) << blocks[k].strTitle;
    EXPECT_NE(pass, nullptr) << blocks[k].strTitle;
    EXPECT_NEAR(model != nullptr ? model->dAverage : -1, models[k], 1e-6) << letter;
    passMeans.push_back(pass != nullptr ? pass->dAverage : -1);
  }
  return passMeans;
}

}  // namespace support
