// scripts/slurm-series.sh on a real Slurm: a single-node cluster of the test's own (munged as
// the munge user on a socket of its own, slurmctld and slurmd on free ports, state, spool and
// logs in a scratch folder), a series submitted from another folder, a task that fails, and the
// resubmission of what is missing. Needs root and the Debian packages slurmctld, slurmd,
// slurm-client and munge (scripts/install-deps.sh); skipped with one line otherwise.

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "DaemonSupport.h"
#include "labreport/ResultsFile.h"

namespace {

using daemontest::Daemon;
using daemontest::readFile;
using daemontest::runShell;
using daemontest::waitUntil;
using daemontest::writeFile;
using support::ChildStatus;

const std::vector<std::string> kPrograms = {
    "/usr/sbin/munged", "/usr/sbin/mungekey", "/usr/sbin/slurmctld", "/usr/sbin/slurmd",
    "/usr/bin/sbatch",  "/usr/bin/sinfo",     "/usr/bin/squeue",     "/usr/bin/scancel"};

class SlurmSeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "Slurm test skipped: it needs root";
    for (const std::string& program : kPrograms)
      if (!daemontest::isExecutable(program))
        GTEST_SKIP() << "Slurm test skipped: " << program
                     << " is missing (scripts/install-deps.sh installs it)";
    const passwd* munge = ::getpwnam("munge");
    if (munge == nullptr) GTEST_SKIP() << "Slurm test skipped: no munge user";
    ASSERT_FALSE(scratch.path().empty());
    startMunge(static_cast<int>(munge->pw_uid), static_cast<int>(munge->pw_gid));
    startSlurm();
  }

  // Cancels what the cluster still runs, waits for it, then stops the daemons by process id.
  void TearDown() override {
    if (mSlurmUp) {
      runShell("scancel --user=root");
      waitUntil([this] { return queueIsEmpty(); }, 20000);
    }
    slurmd.stop();
    slurmctld.stop();
    munged.stop();
  }

  void startMunge(int uid, int gid) {
    const std::string dir = scratch.file("munge");
    ASSERT_EQ(0, ::mkdir(dir.c_str(), 0755));
    ASSERT_EQ(0, ::chown(dir.c_str(), uid, gid));
    std::string output;
    ASSERT_EQ(ChildStatus::exited(0),
              runShell("/usr/sbin/mungekey --create --keyfile=" + dir + "/munge.key", &output))
        << output;
    ASSERT_EQ(0, ::chown((dir + "/munge.key").c_str(), uid, gid));
    ASSERT_EQ(0, ::chmod((dir + "/munge.key").c_str(), 0600));
    socket = dir + "/munge.socket";
    ASSERT_TRUE(
        munged.start({"/usr/sbin/munged", "--foreground", "--socket=" + socket,
                      "--key-file=" + dir + "/munge.key", "--pid-file=" + dir + "/munged.pid",
                      "--log-file=" + dir + "/munged.log", "--seed-file=" + dir + "/munged.seed"},
                     scratch.file("munged.out"), uid, gid));
    ASSERT_TRUE(waitUntil([this] { return ::access(socket.c_str(), F_OK) == 0; }, 10000))
        << readFile(scratch.file("munged.out"));
  }

  void startSlurm() {
    std::string host;
    ASSERT_EQ(ChildStatus::exited(0), runShell("hostname -s", &host));
    host = host.substr(0, host.find('\n'));
    for (const char* dir : {"state", "spool", "work"})
      ASSERT_EQ(0, ::mkdir(scratch.file(dir).c_str(), 0755));
    // The daemons on free ports; on fresh ones when another process took one first.
    ASSERT_TRUE(support::startOnFreePorts(5, [this, &host] { return tryStartSlurm(host); }))
        << readFile(scratch.file("slurmctld.out")) << readFile(scratch.file("slurmd.out"));
    mSlurmUp = true;
    std::string state;
    ASSERT_TRUE(waitUntil(
        [&state] {
          return runShell("sinfo -h -o %T", &state) == ChildStatus::exited(0) && state == "idle\n";
        },
        30000))
        << "the node is " << state << readFile(scratch.file("slurmctld.log"))
        << readFile(scratch.file("slurmd.log"));
  }

  // slurmctld and slurmd on fresh free ports; whether both listen.
  bool tryStartSlurm(const std::string& host) {
    slurmd.stop();
    slurmctld.stop();
    const int ctldPort = support::freePort(support::PortKind::kTcp);
    int slurmdPort = support::freePort(support::PortKind::kTcp);
    while (slurmdPort == ctldPort) slurmdPort = support::freePort(support::PortKind::kTcp);
    const std::string conf = scratch.file("slurm.conf");
    writeFile(conf,
              "ClusterName=seriestest\n"
              "SlurmctldHost=" +
                  host +
                  "(127.0.0.1)\n"
                  "SlurmctldPort=" +
                  std::to_string(ctldPort) +
                  "\n"
                  "SlurmdPort=" +
                  std::to_string(slurmdPort) +
                  "\n"
                  "SlurmUser=root\nSlurmdUser=root\n"
                  "AuthType=auth/munge\nCredType=cred/munge\n"
                  "AuthInfo=socket=" +
                  socket +
                  "\n"
                  "StateSaveLocation=" +
                  scratch.file("state") +
                  "\n"
                  "SlurmdSpoolDir=" +
                  scratch.file("spool") +
                  "\n"
                  "SlurmctldPidFile=" +
                  scratch.file("slurmctld.pid") +
                  "\n"
                  "SlurmdPidFile=" +
                  scratch.file("slurmd.pid") +
                  "\n"
                  "SlurmctldLogFile=" +
                  scratch.file("slurmctld.log") +
                  "\n"
                  "SlurmdLogFile=" +
                  scratch.file("slurmd.log") +
                  "\n"
                  "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\n"
                  "SelectType=select/cons_tres\nSelectTypeParameters=CR_Core\n"
                  "SchedulerType=sched/builtin\nSchedulerParameters=sched_interval=1\n"
                  "ReturnToService=2\nMpiDefault=none\n"
                  "JobAcctGatherType=jobacct_gather/none\n"
                  "AccountingStorageType=accounting_storage/none\n"
                  "NodeName=localhost NodeAddr=127.0.0.1 CPUs=" +
                  std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) +
                  " State=UNKNOWN\n"
                  "PartitionName=series Nodes=localhost Default=YES MaxTime=INFINITE State=UP\n");
    // The clients (and the script's sbatch) find this cluster through SLURM_CONF; the file is
    // there before any of them runs (without one a client retries for a minute).
    ::setenv("SLURM_CONF", conf.c_str(), 1);
    return slurmctld.start({"/usr/sbin/slurmctld", "-D", "-f", conf},
                           scratch.file("slurmctld.out")) &&
           slurmctld.waitUntilListening(ctldPort, 30000) &&
           slurmd.start({"/usr/sbin/slurmd", "-D", "-N", "localhost", "-f", conf},
                        scratch.file("slurmd.out")) &&
           slurmd.waitUntilListening(slurmdPort, 30000);
  }

  bool queueIsEmpty() {
    std::string queue;
    return runShell("squeue -h", &queue) == ChildStatus::exited(0) && queue.empty();
  }

  // The series script from a folder of its own (not the checkout); how it ended.
  ChildStatus series(const std::string& options, std::string* pOutput) {
    return runShell(
        "cd " + scratch.file("work") + " && " SOURCE_ROOT "/scripts/slurm-series.sh " + options,
        pOutput);
  }

  support::ScratchDir scratch{"slurm-series-test", true};
  std::string socket;
  Daemon munged, slurmctld, slurmd;
  bool mSlurmUp = false;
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
  EXPECT_EQ(ChildStatus::exited(1), series("-r -o " + out, &report)) << report;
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
  EXPECT_EQ(ChildStatus::exited(0), series("-r -o " + out, &report)) << report;
}

}  // namespace
