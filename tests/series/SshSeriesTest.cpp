// scripts/parallel-series.sh -H over ssh for real: an ssh server of the test's own on loopback
// (key login only, its own configuration, host key and user key in a scratch folder, a free
// port), a hosts file with two logins through it, one of them for one pair at a time, a pair
// that fails on its host, and the rerun. Needs root (the server's privilege separation) and
// openssh-server, openssh-client, GNU parallel and perl (scripts/install-deps.sh); skipped with
// one line otherwise.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DaemonSupport.h"
#include "labreport/ResultsFile.h"

namespace {

using daemontest::readFile;
using daemontest::runShell;
using daemontest::waitUntil;
using daemontest::writeFile;
using support::ChildStatus;

class SshSeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = daemontest::LoopbackSsh::whyNot();
    if (!why.empty()) GTEST_SKIP() << "ssh test skipped: " << why;
    ASSERT_FALSE(scratch.path().empty());
    std::string diagnostics;
    ASSERT_TRUE(ssh.start(&diagnostics)) << diagnostics;
    // host1 takes one pair at a time, host2 two.
    const std::string login = "ssh -F " + ssh.sshConfig();
    writeFile(scratch.file("hosts"), "1/" + login + " host1\n2/" + login + " host2\n");
  }

  void TearDown() override { ssh.stop(); }

  ChildStatus series(const std::string& options, std::string* pOutput) {
    return runShell(
        "cd " + scratch.path() + " && " SOURCE_ROOT "/scripts/parallel-series.sh " + options,
        pOutput);
  }

  support::ScratchDir scratch{"ssh-series-test", true};
  daemontest::LoopbackSsh ssh{scratch};
};

struct Job {
  std::string host;
  double start = 0;
  double end = 0;
};

// GNU parallel's job log: per job, the login it ran on and when.
std::vector<Job> jobsOf(const std::string& joblog) {
  std::vector<Job> jobs;
  std::istringstream in(joblog);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = support::splitTabs(line);
    if (fields.size() < 4) continue;
    Job job;
    job.host = fields[1];
    job.start = std::stod(fields[2]);
    job.end = job.start + std::stod(fields[3]);
    jobs.push_back(job);
  }
  return jobs;
}

TEST_F(SshSeriesTest, PairsRunOnTheHostsAtTheirCountsAndARemoteFailureHasALog) {
  const std::string out = scratch.file("out");
  const std::string options = "-n 2 -x ABCDE -H " + scratch.file("hosts") + " -o " + out + " -b " +
                              daemontest::buildFolder();
  ASSERT_EQ(0, ::mkdir(out.c_str(), 0755));
  writeFile(out + "/D", "a file where D's folder should be: its pair cannot start\n");

  std::string output;
  EXPECT_EQ(ChildStatus::exited(1), series(options, &output)) << output;
  const std::string failed = "experiment D failed; log: ";
  const std::size_t at = output.find(failed);
  ASSERT_NE(std::string::npos, at) << output;
  const std::string log =
      output.substr(at + failed.size(), output.find('\n', at) - at - failed.size());
  EXPECT_NE(std::string::npos, readFile(log).find("/out/D")) << log;
  EXPECT_NE(std::string::npos, output.find("missing: D;")) << output;
  EXPECT_FALSE(std::filesystem::exists(out + "/experiment_results.data"));
  EXPECT_NE(std::string::npos, output.find("progress: 4/5 experiments done, ")) << output;

  // Every pair ran over ssh, on both logins; host1 never ran two at once.
  const std::vector<Job> jobs = jobsOf(readFile(out + "/joblog"));
  ASSERT_EQ(5u, jobs.size()) << readFile(out + "/joblog");
  std::map<std::string, int> perHost;
  for (const Job& job : jobs) ++perHost[job.host.substr(job.host.rfind(' ') + 1)];
  EXPECT_EQ(2u, perHost.size()) << readFile(out + "/joblog");
  for (const Job& a : jobs) {
    for (const Job& b : jobs) {
      if (&a != &b && a.host == b.host && a.host.find("host1") != std::string::npos) {
        EXPECT_TRUE(a.end <= b.start || b.end <= a.start) << "host1 ran two pairs at once";
      }
    }
  }

  // The folder mended, a rerun runs D alone and merges the five blocks.
  std::filesystem::remove(out + "/D");
  ASSERT_EQ(ChildStatus::exited(0), series(options, &output)) << output;
  EXPECT_NE(std::string::npos, output.find("running D:")) << output;
  const ResultsFileContents results = readResultsText(readFile(out + "/experiment_results.data"));
  ASSERT_TRUE(results.ok()) << results.errorText();
  const std::vector<ExperimentRecord>& blocks = results.records;
  ASSERT_EQ(5u, blocks.size());
  for (std::size_t k = 0; k < blocks.size(); ++k)
    EXPECT_EQ(static_cast<char>('A' + k), blocks[k].strTitle.back());
  EXPECT_NE(std::string::npos, readFile(out + "/series.svg").find("<svg"));
}

}  // namespace
