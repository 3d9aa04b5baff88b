#pragma once
// What the tests on real schedulers (the series scripts, the season runner) need to bring up
// daemons of their own and to take them down again: a scratch folder under /tmp, commands run
// with their output captured, daemons run in the foreground as children (support::ChildProgram),
// so that each is stopped by its own process id, and on them a single-node Slurm cluster
// (SlurmCluster) and a loopback ssh server with key logins (LoopbackSsh). Their ports come from
// support/FreePorts.h.

#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/FreePorts.h"
#include "support/ScratchDir.h"

namespace daemontest {

using support::readFile;
using support::writeFile;

inline bool isExecutable(const std::string& path) {
  return ::access(path.c_str(), X_OK) == 0;
}

// Runs a shell command line; how it ended, its standard output and error together in
// *pOutput.
inline support::ChildStatus runShell(const std::string& command, std::string* pOutput = nullptr) {
  return support::ChildProgram::runShell(command, pOutput);
}

// Waits until `done` holds, looking every 200 ms; whether it held within timeoutMs.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ::usleep(200000);
  }
  return true;
}

// A daemon run in the foreground as a child of the test, optionally as another user, its
// output in a file. Stopped (SIGTERM, then SIGKILL to its process group after 5 s) by its
// process id.
class Daemon {
 public:
  Daemon() = default;
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;
  ~Daemon() { stop(); }

  // uid/gid < 0: as the test's own user.
  bool start(const std::vector<std::string>& args, const std::string& outFile, int uid = -1,
             int gid = -1) {
    support::ChildOptions options;
    options.outFile = outFile;
    options.bErrWithOut = true;
    options.iUid = uid;
    options.iGid = gid;
    mChild = std::make_unique<support::ChildProgram>(args, options);
    return mChild->started();
  }
  bool isRunning() { return mChild && !mChild->hasEnded(); }
  // Waits until the daemon holds the TCP port; false when it ended first (it could not bind
  // it) or timeoutMs passed.
  bool waitUntilListening(int port, int timeoutMs) {
    return mChild && support::waitUntilBound(*mChild, support::PortKind::kTcp, {port}, timeoutMs);
  }
  void stop() {
    if (mChild) mChild->stop(SIGTERM, 5000);
    mChild.reset();
  }

 private:
  std::unique_ptr<support::ChildProgram> mChild;
};

// The folder of the built programs, and whether lab_report is built beside the coach.
inline std::string buildFolder() {
  return std::filesystem::path(COACH_PATH).parent_path().string();
}

// A single-node Slurm cluster of the test's own: munged as the munge user on a socket of its
// own, slurmctld and slurmd on free ports, state, spool and logs in the scratch folder. The
// clients find it through SLURM_CONF, which start() sets. Needs root and the Debian packages
// slurmctld, slurmd, slurm-client and munge (scripts/install-deps.sh).
class SlurmCluster {
 public:
  explicit SlurmCluster(const support::ScratchDir& scratch) : mScratch(scratch) {}
  ~SlurmCluster() { stop(); }
  SlurmCluster(const SlurmCluster&) = delete;
  SlurmCluster& operator=(const SlurmCluster&) = delete;

  // Why no cluster can be brought up here, empty when one can.
  static std::string whyNot() {
    if (::geteuid() != 0) return "it needs root";
    for (const char* program :
         {"/usr/sbin/munged", "/usr/sbin/mungekey", "/usr/sbin/slurmctld", "/usr/sbin/slurmd",
          "/usr/bin/sbatch", "/usr/bin/sinfo", "/usr/bin/squeue", "/usr/bin/scancel"})
      if (!isExecutable(program))
        return std::string(program) + " is missing (scripts/install-deps.sh installs it)";
    if (::getpwnam("munge") == nullptr) return "no munge user";
    return "";
  }

  // Munge, then the two daemons, then a wait for the node to be idle; false with what the
  // daemons said in *pDiagnostics.
  bool start(std::string* pDiagnostics) {
    const passwd* munge = ::getpwnam("munge");
    if (munge == nullptr || mScratch.path().empty()) return false;
    if (!startMunge(static_cast<int>(munge->pw_uid), static_cast<int>(munge->pw_gid), pDiagnostics))
      return false;
    std::string host;
    if (runShell("hostname -s", &host) != support::ChildStatus::exited(0)) return false;
    host = host.substr(0, host.find('\n'));
    for (const char* dir : {"state", "spool", "work"}) ::mkdir(mScratch.file(dir).c_str(), 0755);
    // The daemons on free ports; on fresh ones when another process took one first.
    if (!support::startOnFreePorts(5, [this, &host] { return tryStartSlurm(host); })) {
      *pDiagnostics =
          readFile(mScratch.file("slurmctld.out")) + readFile(mScratch.file("slurmd.out"));
      return false;
    }
    mUp = true;
    std::string state;
    if (!waitUntil(
            [&state] {
              return runShell("sinfo -h -o %T", &state) == support::ChildStatus::exited(0) &&
                     state == "idle\n";
            },
            30000)) {
      *pDiagnostics = "the node is " + state + readFile(mScratch.file("slurmctld.log")) +
                      readFile(mScratch.file("slurmd.log"));
      return false;
    }
    return true;
  }

  // Cancels what the cluster still runs, waits for it, then stops the daemons by process id.
  void stop() {
    if (mUp) {
      runShell("scancel --user=root");
      waitUntil([this] { return queueIsEmpty(); }, 20000);
      mUp = false;
    }
    slurmd.stop();
    slurmctld.stop();
    munged.stop();
  }

  bool queueIsEmpty() {
    std::string queue;
    return runShell("squeue -h", &queue) == support::ChildStatus::exited(0) && queue.empty();
  }

 private:
  bool startMunge(int uid, int gid, std::string* pDiagnostics) {
    const std::string dir = mScratch.file("munge");
    if (::mkdir(dir.c_str(), 0755) != 0 || ::chown(dir.c_str(), uid, gid) != 0) return false;
    if (runShell("/usr/sbin/mungekey --create --keyfile=" + dir + "/munge.key", pDiagnostics) !=
        support::ChildStatus::exited(0))
      return false;
    if (::chown((dir + "/munge.key").c_str(), uid, gid) != 0 ||
        ::chmod((dir + "/munge.key").c_str(), 0600) != 0)
      return false;
    mSocket = dir + "/munge.socket";
    if (!munged.start({"/usr/sbin/munged", "--foreground", "--socket=" + mSocket,
                       "--key-file=" + dir + "/munge.key", "--pid-file=" + dir + "/munged.pid",
                       "--log-file=" + dir + "/munged.log", "--seed-file=" + dir + "/munged.seed"},
                      mScratch.file("munged.out"), uid, gid))
      return false;
    const bool up = waitUntil([this] { return ::access(mSocket.c_str(), F_OK) == 0; }, 10000);
    if (!up) *pDiagnostics = readFile(mScratch.file("munged.out"));
    return up;
  }

  // slurmctld and slurmd on fresh free ports; whether both listen.
  bool tryStartSlurm(const std::string& host) {
    slurmd.stop();
    slurmctld.stop();
    const int ctldPort = support::freePort(support::PortKind::kTcp);
    int slurmdPort = support::freePort(support::PortKind::kTcp);
    while (slurmdPort == ctldPort) slurmdPort = support::freePort(support::PortKind::kTcp);
    const std::string conf = mScratch.file("slurm.conf");
    writeFile(conf, "ClusterName=seriestest\nSlurmctldHost=" + host + "(127.0.0.1)\n" +
                        "SlurmctldPort=" + std::to_string(ctldPort) + "\n" +
                        "SlurmdPort=" + std::to_string(slurmdPort) + "\n" +
                        "SlurmUser=root\nSlurmdUser=root\n"
                        "AuthType=auth/munge\nCredType=cred/munge\n"
                        "AuthInfo=socket=" +
                        mSocket + "\n" + "StateSaveLocation=" + mScratch.file("state") + "\n" +
                        "SlurmdSpoolDir=" + mScratch.file("spool") + "\n" +
                        "SlurmctldPidFile=" + mScratch.file("slurmctld.pid") + "\n" +
                        "SlurmdPidFile=" + mScratch.file("slurmd.pid") + "\n" +
                        "SlurmctldLogFile=" + mScratch.file("slurmctld.log") + "\n" +
                        "SlurmdLogFile=" + mScratch.file("slurmd.log") + "\n" +
                        "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\n"
                        "SelectType=select/cons_tres\nSelectTypeParameters=CR_Core\n"
                        "SchedulerType=sched/builtin\nSchedulerParameters=sched_interval=1\n"
                        "ReturnToService=2\nMpiDefault=none\n"
                        "JobAcctGatherType=jobacct_gather/none\n"
                        "AccountingStorageType=accounting_storage/none\n"
                        "NodeName=localhost NodeAddr=127.0.0.1 CPUs=" +
                        std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) + " State=UNKNOWN\n" +
                        "PartitionName=series Nodes=localhost Default=YES MaxTime=INFINITE "
                        "State=UP\n");
    // The clients (and the scripts' sbatch) find this cluster through SLURM_CONF; the file is
    // there before any of them runs (without one a client retries for a minute).
    ::setenv("SLURM_CONF", conf.c_str(), 1);
    return slurmctld.start({"/usr/sbin/slurmctld", "-D", "-f", conf},
                           mScratch.file("slurmctld.out")) &&
           slurmctld.waitUntilListening(ctldPort, 30000) &&
           slurmd.start({"/usr/sbin/slurmd", "-D", "-N", "localhost", "-f", conf},
                        mScratch.file("slurmd.out")) &&
           slurmd.waitUntilListening(slurmdPort, 30000);
  }

  const support::ScratchDir& mScratch;
  std::string mSocket;
  Daemon munged, slurmctld, slurmd;
  bool mUp = false;
};

// An ssh server of the test's own on loopback: key login only, its own configuration, host key
// and user key in the scratch folder, a free port; two host names, host1 and host2, both
// reaching it through the client configuration sshConfig(). Needs root (the server's privilege
// separation) and openssh-server, openssh-client, GNU parallel and perl.
class LoopbackSsh {
 public:
  explicit LoopbackSsh(const support::ScratchDir& scratch) : mScratch(scratch) {}
  LoopbackSsh(const LoopbackSsh&) = delete;
  LoopbackSsh& operator=(const LoopbackSsh&) = delete;

  static std::string whyNot() {
    if (::geteuid() != 0) return "it needs root";
    for (const char* program : {"/usr/sbin/sshd", "/usr/bin/ssh", "/usr/bin/ssh-keygen",
                                "/usr/bin/parallel", "/usr/bin/perl"})
      if (!isExecutable(program))
        return std::string(program) + " is missing (scripts/install-deps.sh installs it)";
    return "";
  }

  // The keys, the server, and a first login; false with what went wrong in *pDiagnostics.
  bool start(std::string* pDiagnostics) {
    // sshd refuses to start without its privilege separation folder.
    ::mkdir("/run/sshd", 0755);
    if (runShell("ssh-keygen -q -t ed25519 -N '' -f " + mScratch.file("host_key") +
                     " && ssh-keygen -q -t ed25519 -N '' -f " + mScratch.file("user_key"),
                 pDiagnostics) != support::ChildStatus::exited(0))
      return false;
    writeFile(mScratch.file("authorized_keys"), readFile(mScratch.file("user_key.pub")));
    ::chmod(mScratch.file("authorized_keys").c_str(), 0600);
    // The server on a free port; on a fresh one when another process took it first.
    if (!support::startOnFreePorts(5, [this] { return startSshd(); })) {
      *pDiagnostics = readFile(mScratch.file("sshd.out"));
      return false;
    }
    const std::string ssh = "ssh -F " + sshConfig();
    const bool up = waitUntil(
        [&ssh] { return runShell(ssh + " host1 true") == support::ChildStatus::exited(0); }, 15000);
    if (!up) *pDiagnostics = readFile(mScratch.file("sshd.out"));
    return up;
  }
  void stop() { sshd.stop(); }
  std::string sshConfig() const { return mScratch.file("ssh_config"); }

 private:
  // sshd on a fresh free port, with the clients' configuration for it; whether it listens.
  bool startSshd() {
    sshd.stop();
    mPort = support::freePort(support::PortKind::kTcp);
    writeFile(mScratch.file("sshd_config"),
              "Port " + std::to_string(mPort) + "\nListenAddress 127.0.0.1\n" + "HostKey " +
                  mScratch.file("host_key") + "\n" + "PidFile " + mScratch.file("sshd.pid") + "\n" +
                  "AuthorizedKeysFile " + mScratch.file("authorized_keys") + "\n" +
                  "PubkeyAuthentication yes\nPasswordAuthentication no\n"
                  "KbdInteractiveAuthentication no\nPermitRootLogin prohibit-password\n"
                  "UsePAM no\nStrictModes no\n");
    // The clients know the server's key: no question, no password.
    writeFile(mScratch.file("known_hosts"), "[127.0.0.1]:" + std::to_string(mPort) + " " +
                                                readFile(mScratch.file("host_key.pub")));
    writeFile(sshConfig(), "Host host1 host2\n  HostName 127.0.0.1\n  Port " +
                               std::to_string(mPort) + "\n  User root\n" + "  IdentityFile " +
                               mScratch.file("user_key") + "\n  IdentitiesOnly yes\n" +
                               "  UserKnownHostsFile " + mScratch.file("known_hosts") +
                               "\n  GlobalKnownHostsFile /dev/null\n"
                               "  StrictHostKeyChecking yes\n  BatchMode yes\n");
    return sshd.start({"/usr/sbin/sshd", "-D", "-e", "-f", mScratch.file("sshd_config")},
                      mScratch.file("sshd.out")) &&
           sshd.waitUntilListening(mPort, 10000);
  }

  const support::ScratchDir& mScratch;
  Daemon sshd;
  int mPort = -1;
};

}  // namespace daemontest
