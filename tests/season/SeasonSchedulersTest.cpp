// The season on the engines labs run, for real: a job array per batch on a single-node Slurm
// cluster of the test's own, and GNU parallel over two ssh logins of a loopback ssh server,
// one of them for one match at a time. Needs root and the packages scripts/install-deps.sh
// installs; skipped with one line otherwise.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SeasonRun.h"
#include "series/DaemonSupport.h"

namespace {

using namespace seasontest;
using support::ChildStatus;
using support::ScratchDir;

// The season program from the scratch folder; how it ended, its output and error together.
ChildStatus runSeason(const ScratchDir& scratch, const std::string& season, const std::string& out,
                      std::string* pOutput) {
  support::ChildOptions options;
  options.dir = scratch.path();
  options.bErrWithOut = true;
  support::ChildProgram program({seasonProgram(), season, "-o", out}, options);
  const ChildStatus status = program.wait(280000);
  *pOutput = program.out();
  return status;
}

// What every engine must give: a verdict after whole pairs of valid matches, each once.
void expectAWholeSeason(const std::string& out, const std::string& output) {
  const std::vector<std::string> lines = linesOf(output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(0u, lines.back().find("verdict: H0 accepted")) << output;
  const std::vector<std::string> a = linesOf(readFile(out + "/A.tsv"));
  ASSERT_FALSE(a.empty()) << output;
  EXPECT_EQ(a.size(), linesOf(readFile(out + "/B.tsv")).size());
  EXPECT_EQ(std::vector<std::string>(a.size(), "valid"),
            linesOf(readFile(out + "/A.tsv.validity")));
  std::map<std::string, int> validTries;
  for (const auto& [tryDir, verdict] : tryVerdicts(out))
    if (verdict == "valid\n") ++validTries[fs::path(tryDir).parent_path().string()];
  EXPECT_EQ(2 * a.size(), validTries.size());  // two configurations, a line per match each
  for (const auto& [match, count] : validTries) EXPECT_EQ(1, count) << match;
}

TEST(SeasonSchedulers, ASeasonRunsAsSlurmJobArrays) {
  const std::string why = daemontest::SlurmCluster::whyNot();
  if (!why.empty()) GTEST_SKIP() << "Slurm test skipped: " << why;
  ScratchDir scratch("slurm-season-test", true);
  daemontest::SlurmCluster cluster(scratch);
  std::string diagnostics;
  ASSERT_TRUE(cluster.start(&diagnostics)) << diagnostics;
  const std::string season = scratch.file("season"), out = scratch.file("out");
  writeFieldsimSeason(season, 4, 600, kForcedTest,
                      "[engine]\nkind = \"slurm\"\njobs = 4\nsbatch = [\"--time=10\"]\n");
  std::string output;
  ASSERT_EQ(ChildStatus::exited(0), runSeason(scratch, season, out, &output)) << output;
  expectAWholeSeason(out, output);
  // The batches went through the cluster: a job id each, task output in the folder.
  EXPECT_FALSE(readFile(out + "/slurm/jobs").empty());
  EXPECT_TRUE(fs::exists(out + "/slurm/batch-1.keys"));
  EXPECT_TRUE(cluster.queueIsEmpty());
  cluster.stop();
}

TEST(SeasonSchedulers, ASeasonRunsOverSshAtEachHostsCount) {
  const std::string why = daemontest::LoopbackSsh::whyNot();
  if (!why.empty()) GTEST_SKIP() << "ssh test skipped: " << why;
  ScratchDir scratch("ssh-season-test", true);
  daemontest::LoopbackSsh ssh(scratch);
  std::string diagnostics;
  ASSERT_TRUE(ssh.start(&diagnostics)) << diagnostics;
  const std::string season = scratch.file("season"), out = scratch.file("out");
  writeFieldsimSeason(season, 4, 600, kForcedTest,
                      "[engine]\nkind = \"ssh\"\nssh_config = \"" + ssh.sshConfig() +
                          "\"\nhosts = [{ login = \"host1\", jobs = 1 }, { login = \"host2\", "
                          "jobs = 2 }]\n");
  std::string output;
  ASSERT_EQ(ChildStatus::exited(0), runSeason(scratch, season, out, &output)) << output;
  expectAWholeSeason(out, output);

  // GNU parallel's job logs: every match over ssh, on both logins, host1 never two at once.
  struct Job {
    std::string host;
    double start, end;
  };
  std::vector<Job> jobs;
  for (const fs::directory_entry& entry : fs::directory_iterator(out + "/logs")) {
    if (entry.path().filename().string().rfind("joblog-", 0) != 0) continue;
    const std::vector<std::string> lines = linesOf(readFile(entry.path().string()));
    for (std::size_t i = 1; i < lines.size(); ++i) {
      std::vector<std::string> fields;
      std::istringstream row(lines[i]);
      for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
      if (fields.size() < 4) continue;
      jobs.push_back(
          {fields[1], std::stod(fields[2]), std::stod(fields[2]) + std::stod(fields[3])});
    }
  }
  EXPECT_EQ(2 * linesOf(readFile(out + "/A.tsv")).size(), jobs.size());
  std::set<std::string> hosts;
  for (const Job& job : jobs) hosts.insert(job.host.substr(job.host.rfind(' ') + 1));
  EXPECT_EQ((std::set<std::string>{"host1", "host2"}), hosts);
  for (const Job& a : jobs) {
    for (const Job& b : jobs) {
      if (&a != &b && a.host == b.host && a.host.find("host1") != std::string::npos) {
        EXPECT_TRUE(a.end <= b.start || b.end <= a.start) << "host1 ran two matches at once";
      }
    }
  }
  ssh.stop();
}

}  // namespace
