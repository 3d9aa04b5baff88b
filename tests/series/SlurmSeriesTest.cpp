// scripts/slurm-series.sh on a real Slurm: a single-node cluster of the test's own (munged as
// the munge user on a socket of its own, slurmctld and slurmd on free ports, state, spool and
// logs in a scratch folder), a series submitted from another folder, a task that fails, and the
// resubmission of what is missing. Needs root and the Debian packages slurmctld, slurmd,
// slurm-client and munge (scripts/install-deps.sh); skipped with one line otherwise.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "DaemonSupport.h"
#include "labreport/ResultsFile.h"

namespace {

using daemontest::readFile;
using daemontest::runShell;
using daemontest::waitUntil;
using daemontest::writeFile;
using support::ChildStatus;

class SlurmSeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = daemontest::SlurmCluster::whyNot();
    if (!why.empty()) GTEST_SKIP() << "Slurm test skipped: " << why;
    ASSERT_FALSE(scratch.path().empty());
    std::string diagnostics;
    ASSERT_TRUE(cluster.start(&diagnostics)) << diagnostics;
  }

  // Cancels what the cluster still runs, waits for it, then stops the daemons by process id.
  void TearDown() override { cluster.stop(); }

  bool queueIsEmpty() { return cluster.queueIsEmpty(); }

  // The series script from a folder of its own (not the checkout); how it ended.
  ChildStatus series(const std::string& options, std::string* pOutput) {
    return runShell(
        "cd " + scratch.file("work") + " && " SOURCE_ROOT "/scripts/slurm-series.sh " + options,
        pOutput);
  }

  support::ScratchDir scratch{"slurm-series-test", true};
  daemontest::SlurmCluster cluster{scratch};
};

TEST_F(SlurmSeriesTest, AnArrayRunsTheSeriesAndAFailedTaskStopsTheMerge) {
  const std::string out = scratch.file("out");
  const std::string options = "-n 2 -o " + out + " -b " + daemontest::buildFolder();
  ASSERT_EQ(0, ::mkdir(out.c_str(), 0755));
  writeFile(out + "/E", "a file where E's folder should be: its pair cannot start\n");

  std::string output;
  ASSERT_EQ(ChildStatus::exited(0), series(options, &output)) << output;
  EXPECT_NE(std::string::npos, output.find("array job ")) << output;
  EXPECT_NE(std::string::npos, output.find("merge job ")) << output;
  EXPECT_NE(std::string::npos, output.find("to submit only the missing experiments again: "));
  EXPECT_EQ("#!/bin/bash\n", readFile(out + "/slurm/series-task.sbatch").substr(0, 12));
  ASSERT_TRUE(waitUntil([this] { return queueIsEmpty(); }, 90000))
      << "the jobs did not end" << readFile(out + "/progress.log");

  // E failed: no merged file, no picture; E is named with a log that exists.
  EXPECT_FALSE(std::filesystem::exists(out + "/experiment_results.data"));
  EXPECT_FALSE(std::filesystem::exists(out + "/series.svg"));
  const std::string progress = readFile(out + "/progress.log");
  EXPECT_NE(std::string::npos, progress.find("E: FAILED")) << progress;
  EXPECT_NE(std::string::npos, progress.find("experiments done, ")) << progress;
  EXPECT_NE(std::string::npos, progress.find(" samples/s, about ")) << progress;
  std::string report;
  EXPECT_EQ(ChildStatus::exited(1),
            series("-r -o " + out + " -b " + daemontest::buildFolder(), &report))
      << report;
  const std::string missing = "E: missing; log: ";
  const std::size_t at = report.find(missing);
  ASSERT_NE(std::string::npos, at) << report;
  const std::string log =
      report.substr(at + missing.size(), report.find('\n', at) - at - missing.size());
  EXPECT_NE(std::string::npos, readFile(log).find("E")) << log;
  EXPECT_NE(std::string::npos, report.find("A: done\n")) << report;

  // The folder mended, the same command submits only E, and the merge follows.
  std::filesystem::remove(out + "/E");
  ASSERT_EQ(ChildStatus::exited(0), series(options, &output)) << output;
  EXPECT_NE(std::string::npos, output.find("submitted experiments E ")) << output;
  ASSERT_TRUE(waitUntil([this] { return queueIsEmpty(); }, 60000)) << "the jobs did not end";
  const ResultsFileContents results = readResultsText(readFile(out + "/experiment_results.data"));
  ASSERT_TRUE(results.ok()) << results.errorText();
  const std::vector<ExperimentRecord>& blocks = results.records;
  ASSERT_EQ(9u, blocks.size()) << readFile(out + "/progress.log");
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    EXPECT_EQ(static_cast<char>('A' + k), blocks[k].strTitle.back());
    EXPECT_FALSE(blocks[k].isGivenUp()) << blocks[k].strGivenUpReason;
    EXPECT_EQ(2, blocks[k].iValidSamples);
  }
  EXPECT_NE(std::string::npos, readFile(out + "/series.svg").find("<svg"));
  EXPECT_EQ(ChildStatus::exited(0),
            series("-r -o " + out + " -b " + daemontest::buildFolder(), &report))
      << report;
}

}  // namespace
