// The trainer's series when things go wrong around it: the simulator dies, the coach is killed,
// a file cannot be written, a signal asks it to stop. What is finished must stay finished: every
// finished experiment's block in the results file once, and the progress file saying how far
// the series got.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "TrainerSeries.h"

namespace {

using faulttest::countLinesStartingWith;
using faulttest::experimentTitle;
using faulttest::firstTitles;
using faulttest::kSeriesLength;
using faulttest::progressOfFirst;
using faulttest::readFile;
using faulttest::TrainerSeries;
using support::ChildStatus;

constexpr int kRunTimeoutMs = 90000;

std::string endLine(char cPosition) {
  return "Experiment " + experimentTitle(cPosition) + " ended";
}

// Runs the trainer to the end of the series against a simulator of its own; its output.
std::string finishSeries(const TrainerSeries& series) {
  auto sim = series.startSimulator();
  EXPECT_FALSE(sim->banner().empty()) << "fieldsim did not start";
  auto coach = series.startTrainer(*sim);
  EXPECT_EQ(ChildStatus::exited(0), coach->wait(kRunTimeoutMs)) << coach->out() << coach->err();
  EXPECT_NE(std::string::npos, coach->out().find("Experiments ended\n")) << coach->out();
  return coach->out();
}

TEST(SeriesFaults, ALostSimulatorEndsTheRunAndTheNextRunResumesWhereItStopped) {
  TrainerSeries series(2);
  {
    auto sim = series.startSimulator();
    ASSERT_FALSE(sim->banner().empty()) << "fieldsim did not start";
    auto coach = series.startTrainer(*sim);
    ASSERT_TRUE(coach->waitForText("out", endLine('C'), kRunTimeoutMs))
        << coach->out() << coach->err();
    sim->signal(SIGKILL);
    // The coach takes the silence for the end of the match after its time-out.
    const auto killedAt = std::chrono::steady_clock::now();
    EXPECT_EQ(ChildStatus::exited(0), coach->wait(20000)) << coach->err();
    EXPECT_GE(std::chrono::steady_clock::now() - killedAt, std::chrono::milliseconds(1500));
    EXPECT_NE(std::string::npos, coach->out().find("Shutting down coach\n"));
  }
  const std::vector<std::string> before = series.resultTitles();
  ASSERT_GE(before.size(), 3u);
  ASSERT_LT(before.size(), static_cast<std::size_t>(kSeriesLength))
      << "the series ended before the kill";
  EXPECT_EQ(firstTitles(static_cast<int>(before.size())), before);
  ASSERT_EQ(progressOfFirst(static_cast<int>(before.size())), series.progress());

  const std::string out = finishSeries(series);
  EXPECT_NE(std::string::npos,
            out.find("The laboratory will continue after the finished experiments " +
                     progressOfFirst(static_cast<int>(before.size())) + "\n"));
  EXPECT_EQ(firstTitles(kSeriesLength), series.resultTitles());
  EXPECT_EQ("0", series.progress()) << "a finished series starts afresh next time";
}

// Where a kill falls: when a text shows in one of the coach's files. A block that has just
// appeared in the results file is the moment between the block and its progress record.
struct KillPoint {
  const char* strFile;
  std::string strText;
};

// The titles with adjacent repeats taken out, and how many copies each one has.
struct Collapsed {
  std::vector<std::string> distinct;
  std::map<std::string, int> copies;
};

Collapsed collapse(const std::vector<std::string>& titles) {
  Collapsed c;
  for (const std::string& title : titles) {
    if (c.distinct.empty() || c.distinct.back() != title) c.distinct.push_back(title);
    ++c.copies[title];
  }
  return c;
}

TEST(SeriesFaults, ATrainerKilledAnywhereLosesNoFinishedExperimentAndRepeatsOnlyAnUnrecordedOne) {
  TrainerSeries series(2);
  const std::vector<KillPoint> kills = {
      {"out", "B 1/2 correct"},                // in the middle of an experiment
      {"results.data", experimentTitle('D')},  // right after a block is on the disk
      {"out", endLine('F')},                   // as an experiment ends
  };
  // Per experiment, the kills that fell after its block was written and before the progress
  // said so: each lets the next run do it again, so each may add one copy of its block.
  std::map<std::string, int> unrecorded;
  for (const KillPoint& kill : kills) {
    SCOPED_TRACE(kill.strText);
    auto sim = series.startSimulator();
    ASSERT_FALSE(sim->banner().empty()) << "fieldsim did not start";
    auto coach = series.startTrainer(*sim);
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunTimeoutMs);
    while (readFile(coach->file(kill.strFile)).find(kill.strText) == std::string::npos &&
           !coach->hasEnded() && std::chrono::steady_clock::now() < end)
      usleep(1000);
    coach->signal(SIGKILL);
    ASSERT_EQ(ChildStatus::killedBy(SIGKILL), coach->wait(5000))
        << "the coach ended before the kill: " << coach->out();

    const Collapsed file = collapse(series.resultTitles());
    const int iFinished = static_cast<int>(file.distinct.size());
    ASSERT_EQ(firstTitles(iFinished), file.distinct) << "a block lost or out of order";
    for (const auto& [title, iCopies] : file.copies)
      EXPECT_LE(iCopies, 1 + unrecorded[title]) << title << " repeated without cause";
    // The progress never runs ahead of the file and lags it by one experiment at most.
    const std::string progress = series.progress();
    ASSERT_TRUE(progress == progressOfFirst(iFinished) ||
                progress == progressOfFirst(iFinished - 1))
        << "progress " << progress << " with " << iFinished << " experiments in the file";
    if (progress == progressOfFirst(iFinished - 1)) ++unrecorded[file.distinct.back()];
  }

  finishSeries(series);
  const Collapsed file = collapse(series.resultTitles());
  EXPECT_EQ(firstTitles(kSeriesLength), file.distinct);
  for (const auto& [title, iCopies] : file.copies) {
    EXPECT_LE(iCopies, 1 + unrecorded[title]) << title << " repeated without cause";
    if (unrecorded[title] > 0) {
      EXPECT_GE(iCopies, 2) << title << " was done again";
    }
  }
  EXPECT_EQ("0", series.progress());
}

// A file the coach cannot write, for root too: its folder is a regular file.
struct UnwritableCase {
  const char* strName;
  const char* strOption;      // the option that names the file
  const char* strDiagnostic;  // the line the coach writes on the error stream for each loss
};

TEST(SeriesFaults, AnUnwritableFileIsReportedAndTheSeriesGoesOn) {
  const UnwritableCase cases[] = {
      {"results file", "-r",
       "(LabFileOutputPolicy::Print) Cannot open results file \"blocker/file\" (Not a directory), "
       "result of experiment '"},
      {"progress file", "-e", "(LaboratorioManager::Run) Could not write laboratory progress "},
  };
  for (const UnwritableCase& c : cases) {
    SCOPED_TRACE(c.strName);
    TrainerSeries series;
    std::ofstream(series.file("blocker")) << "a file, not a folder\n";
    auto sim = series.startSimulator();
    ASSERT_FALSE(sim->banner().empty()) << "fieldsim did not start";
    auto coach = series.startTrainer(*sim, {c.strOption, "blocker/file"});
    const std::string strOption = c.strOption;
    if (strOption == "-r") {
      // An experiment whose block is lost is not named finished: the next run does it again.
      ASSERT_TRUE(coach->waitForText("out", endLine('C'), kRunTimeoutMs)) << coach->err();
      EXPECT_EQ("0", series.progress());
    }
    ASSERT_EQ(ChildStatus::exited(0), coach->wait(kRunTimeoutMs)) << coach->err();

    const std::string out = coach->out();
    const std::string err = coach->err();
    EXPECT_NE(std::string::npos, out.find("Experiments ended\n"));
    EXPECT_EQ(kSeriesLength, countLinesStartingWith(out, "Experiment PD medio"));
    // One line per loss, naming what was lost; nothing else on the error stream.
    EXPECT_EQ(kSeriesLength, countLinesStartingWith(err, c.strDiagnostic)) << err;
    if (strOption == "-r") {
      EXPECT_EQ(kSeriesLength, countLinesStartingWith(err, "(")) << err;
      EXPECT_EQ("0", series.progress()) << "the progress is still kept";
      EXPECT_TRUE(std::ifstream(series.file("progress")).good());
    } else {
      // At the end of the match the coach tries once more and says so.
      EXPECT_EQ(1,
                countLinesStartingWith(
                    err, "Could not write laboratory persistent information to file blocker/file"))
          << err;
      EXPECT_EQ(kSeriesLength + 1,
                countLinesStartingWith(err, "(") + countLinesStartingWith(err, "Could not"))
          << err;
      EXPECT_EQ(firstTitles(kSeriesLength), series.resultTitles());
    }
  }
}

TEST(SeriesFaults, SigtermInTheMiddleOfASeriesWritesProgressAndStatisticsAndExitsWithZero) {
  TrainerSeries series(2);
  auto sim = series.startSimulator();
  ASSERT_FALSE(sim->banner().empty()) << "fieldsim did not start";
  auto coach = series.startTrainer(*sim);
  ASSERT_TRUE(coach->waitForText("out", endLine('B'), kRunTimeoutMs))
      << coach->out() << coach->err();
  coach->signal(SIGTERM);
  EXPECT_EQ(ChildStatus::exited(0), coach->wait(10000)) << coach->err();

  const std::string out = coach->out();
  EXPECT_NE(std::string::npos, out.find("Shutting down coach\n"));
  const int iEnded = countLinesStartingWith(out, "Experiment PD medio");
  ASSERT_GE(iEnded, 2);
  ASSERT_LT(iEnded, kSeriesLength) << "the series ended before the signal";
  EXPECT_EQ(firstTitles(iEnded), series.resultTitles());
  EXPECT_EQ(progressOfFirst(iEnded), series.progress());
  std::vector<std::string> statistics = faulttest::readLines(series.file("estatisticas.tsv"));
  ASSERT_EQ(1u, statistics.size());
  EXPECT_NE(std::string::npos, out.find("Shutting down coach\n" + statistics[0] + "\n"));
  EXPECT_EQ(0, countLinesStartingWith(coach->err(), "(")) << coach->err();
}

// Runs of parts of the series (-x) and of the whole series in one folder, one after the other,
// each resuming from the progress file the run before left. Whatever the parts and their order,
// the results file ends with every experiment of the series once.
struct SeriesRun {
  std::string strLetters;   // -x; empty: the whole series
  char cStopAfter;          // SIGTERM once this experiment has ended; 0: run to the end
  std::string strProgress;  // the progress file after the run ("|" separates what may be)
};

struct PartsCase {
  const char* strName;
  std::vector<SeriesRun> runs;
};

// A row is listed by its name (not by its bytes, which hold addresses).
void PrintTo(const PartsCase& c, std::ostream* os) {
  *os << c.strName;
}

class SeriesPartsTest : public ::testing::TestWithParam<PartsCase> {};

TEST_P(SeriesPartsTest, EveryExperimentEndsInTheResultsFileOnce) {
  TrainerSeries series(2);
  for (const SeriesRun& run : GetParam().runs) {
    SCOPED_TRACE("-x " + run.strLetters);
    auto sim = series.startSimulator();
    ASSERT_FALSE(sim->banner().empty()) << "fieldsim did not start";
    std::vector<std::string> extra;
    if (!run.strLetters.empty()) extra = {"-x", run.strLetters};
    auto coach = series.startTrainer(*sim, extra);
    if (run.cStopAfter != 0) {
      ASSERT_TRUE(coach->waitForText("out", endLine(run.cStopAfter), kRunTimeoutMs))
          << coach->out() << coach->err();
      coach->signal(SIGTERM);
    }
    ASSERT_EQ(ChildStatus::exited(0), coach->wait(kRunTimeoutMs)) << coach->out() << coach->err();
    const std::string progress = "|" + series.progress() + "|";
    EXPECT_NE(std::string::npos, ("|" + run.strProgress + "|").find(progress))
        << progress << " " << coach->out();
    // A finished experiment the run was asked for is named, not run again.
    for (char letter : run.strLetters) {
      const bool bSkipped = coach->out().find(experimentTitle(letter) + " (" + letter +
                                              ") is finished already") != std::string::npos;
      const bool bRun = coach->out().find(endLine(letter)) != std::string::npos;
      EXPECT_FALSE(bSkipped && bRun) << letter;
    }
  }
  std::vector<std::string> titles = series.resultTitles();
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(firstTitles(kSeriesLength), titles);
  EXPECT_EQ("0", series.progress());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SeriesPartsTest,
    ::testing::Values(
        // -x BC stopped after B, then the whole series: A, C to I run, B does not again.
        PartsCase{"PartStoppedThenWhole", {{"BC", 'B', "B|BC"}, {"", 0, "0"}}},
        // The mirror: the whole series stopped after C, then -x BD (B is finished: skipped),
        // then -x B alone (nothing to run: the trainer ends at once), then the whole series.
        PartsCase{"WholeStoppedThenParts",
                  {{"", 'C', "ABC|ABCD"},
                   {"BD", 0, "ABCD|ABCDE"},
                   {"B", 0, "ABCD|ABCDE"},
                   {"", 0, "0"}}}),
    [](const ::testing::TestParamInfo<PartsCase>& info) { return info.param.strName; });

}  // namespace
