#pragma once
// The laboratory's results file read back as blocks: title, sample count and the mean of each
// key (the rows are "key max min avg").

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

struct ResultBlock {
  std::string title;
  std::string count;
  std::map<std::string, double> means;
};

inline std::vector<ResultBlock> readResultBlocks(const std::string& text) {
  std::vector<ResultBlock> blocks;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    ResultBlock b;
    b.title = line;
    std::getline(in, b.count);
    std::getline(in, line);  // header
    while (std::getline(in, line) && !line.empty()) {
      std::istringstream row(line);
      std::string key;
      double dMax, dMin, dAvg;
      row >> key >> dMax >> dMin >> dAvg;
      b.means[key] = dAvg;
    }
    blocks.push_back(b);
  }
  return blocks;
}

// The nine blocks of a direct-pass series of `samples` valid samples each against `opponent`:
// the titles end in the letters A to I in order, each has the keys "Modelo" and "Passe", and
// the model's chance is the one of its placement (either side of the line; the same on any
// server whose ball decays by 0.94). Answers the mean of "Passe" of each block.
inline std::vector<double> expectDirectPassSeries(std::vector<ResultBlock> blocks, int samples,
                                                  const std::string& opponent) {
  const double models[] = {0.161827, 0.256045, 0.695076, 0.0420139, 0.285132,
                           0.549478, 0,        0.559335, 0.793393};
  std::vector<double> passMeans;
  EXPECT_EQ(blocks.size(), 9u);
  for (size_t k = 0; k < blocks.size() && k < 9; ++k) {
    const std::string letter(1, static_cast<char>('A' + k));
    EXPECT_EQ(blocks[k].title, "PD medio com 1 adversário do " + opponent + " na POS: " + letter);
    EXPECT_EQ(blocks[k].count, "valid samples " + std::to_string(samples));
    EXPECT_EQ(blocks[k].means.count("\"Modelo\""), 1u) << blocks[k].title;
    EXPECT_EQ(blocks[k].means.count("\"Passe\""), 1u) << blocks[k].title;
    EXPECT_NEAR(blocks[k].means["\"Modelo\""], models[k], 1e-6) << letter;
    passMeans.push_back(blocks[k].means["\"Passe\""]);
  }
  return passMeans;
}
