#pragma once
// The trainer's direct-pass series against fieldsim in synchronous mode, in a scratch folder
// that outlives the runs: each run gets a simulator of its own (a trainer killed without a
// word stays connected to its simulator, which refuses a second one), the results and the
// progress files stay from run to run.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "coach/CoachRun.h"
#include "labreport/ResultsFile.h"
#include "sim/SimProcess.h"
#include "support/ScratchDir.h"

namespace faulttest {

using coachtest::readFile;
using coachtest::readLines;

// The experiment of the series at a position, as its block and its end line name it.
inline std::string experimentTitle(char cPosition) {
  return std::string("PD medio com 1 adversário do Other na POS: ") + cPosition;
}

constexpr char kFirstPosition = 'A';
constexpr char kLastPosition = 'I';
constexpr int kSeriesLength = kLastPosition - kFirstPosition + 1;

// Lines of text that begin with prefix.
inline int countLinesStartingWith(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.compare(start, prefix.size(), prefix) == 0) ++n;
    start = end + 1;
  }
  return n;
}

class TrainerSeries {
 public:
  // iSamples samples per experiment; the coach gives up on a silent simulator after 2 s.
  explicit TrainerSeries(int iSamples = 1) : mSamples(iSamples) {
    std::ofstream(file("client.conf")) << "server_time_out : 2\n";
  }

  std::string file(const std::string& strName) const { return mFolder.file(strName); }
  const std::string& folder() const { return mFolder.path(); }

  // A simulator for the next run; the long halves leave room for the whole series.
  std::unique_ptr<simtest::SimProcess> startSimulator() const {
    return std::make_unique<simtest::SimProcess>(std::vector<std::string>{
        "--synch", "--step", "10", "--half-cycles", "600", "--kickoff-wait", "5", "--seed", "11"});
  }

  // The coach as the simulator's trainer, quiet, its files in the scratch folder. Later
  // options in `extra` override the ones given here.
  std::unique_ptr<support::ChildProgram> startTrainer(
      const simtest::SimProcess& sim, const std::vector<std::string>& extra = {}) const {
    std::ofstream(file("server.conf"))
        << "coach_port : " << sim.coachPort() << "\nsynch_mode : 1\n";
    std::vector<std::string> args = {"-h", "127.0.0.1",
                                     "-p", std::to_string(sim.coachPort()),
                                     "-s", "server.conf",
                                     "-c", "client.conf",
                                     "-t", "Vorlaxa",
                                     "-y", "Other",
                                     "-f", SOURCE_ROOT "/formations.conf",
                                     "-n", std::to_string(mSamples),
                                     "-q", "1",
                                     "-r", "results.data",
                                     "-e", "progress"};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<support::ChildProgram>(coachtest::coachCommand(args),
                                                   coachtest::inFolder(folder()));
  }

  // The titles of the blocks of the results file, in file order; a file the reader refuses
  // fails the test (a torn or mangled block).
  std::vector<std::string> resultTitles(const std::string& strName = "results.data") const {
    ResultsFileContents contents = readResultsText(readFile(file(strName)));
    EXPECT_TRUE(contents.ok()) << contents.errorText();
    std::vector<std::string> titles;
    for (const ExperimentRecord& record : contents.records) {
      EXPECT_FALSE(record.isGivenUp()) << record.strTitle << ": " << record.strGivenUpReason;
      EXPECT_EQ(mSamples, record.iValidSamples) << record.strTitle;
      titles.push_back(record.strTitle);
    }
    return titles;
  }

  // The word the progress file holds (the finished experiments' letters, or "0"); empty when
  // there is no file, "?" when it is not one word on one line.
  std::string progress() const {
    if (!std::filesystem::exists(file("progress"))) return "";
    std::vector<std::string> lines = readLines(file("progress"));
    if (lines.size() != 1 || lines[0].empty() || lines[0].find_first_of(" \t") != std::string::npos)
      return "?";
    return lines[0];
  }

 private:
  support::ScratchDir mFolder{"faulttest"};
  int mSamples;
};

// What the progress file says when the first n experiments of the series are finished: their
// letters, or "0" for the whole series.
inline std::string progressOfFirst(int n) {
  if (n == kSeriesLength) return "0";
  std::string letters;
  for (int k = 0; k < n; ++k) letters += static_cast<char>(kFirstPosition + k);
  return letters;
}

// The titles of the first n experiments of the series, in order.
inline std::vector<std::string> firstTitles(int n) {
  std::vector<std::string> titles;
  for (int k = 0; k < n; ++k)
    titles.push_back(experimentTitle(static_cast<char>(kFirstPosition + k)));
  return titles;
}

}  // namespace faulttest
