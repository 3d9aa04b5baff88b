/*
 * Runs batches of matches through one of three engines. Each batch starts a worker per match key,
 * the program's own executable with --play-match, and the worker plays that match. The local
 * engine keeps up to its job count of workers as child processes. The ssh engine hands the keys to
 * GNU parallel with a file of ssh logins. The Slurm engine submits a job array and follows the
 * queue. All three check stopRequested() while waiting and end what they started once it is set;
 * makeEngine chooses the engine and its job count.
 */
#include "season/MatchEngine.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "season/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

void sleepMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  // An interruption ends the sleep early only when a stop was requested by then.
  while (::nanosleep(&t, &t) != 0 && errno == EINTR && !stopRequested()) {
  }
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // A file that cannot be opened gives an empty text.
  text << in.rdbuf();
  return text.str();
}

class LocalEngine : public MatchEngine {
 public:
  LocalEngine(const SeasonPaths& paths, int jobs) : mPaths(paths), mJobs(jobs) {}

  // Fills free slots with workers, reaps those that ended and sleeps 5 ms only when none ended. A
  // worker's exit status is not looked at. When a start fails, the workers still in running are
  // stopped by their destructors as the vector goes away.
  bool run(const std::vector<MatchKey>& keys, std::string* pError) override {
    fs::create_directories(mPaths.strOut + "/logs");
    std::vector<std::unique_ptr<ChildProcess>> running;
    std::size_t next = 0;
    while ((next < keys.size() || !running.empty()) && !stopRequested()) {
      while (next < keys.size() && static_cast<int>(running.size()) < mJobs) {
        ChildSpec spec;
        spec.argv = workerCommand(mPaths);
        spec.argv.push_back(keyText(keys[next]));
        // The log of each key is appended to, so a key played again adds to its earlier log.
        spec.strOutFile = mPaths.strOut + "/logs/" + keyText(keys[next]) + ".log";
        auto child = std::make_unique<ChildProcess>();
        if (!child->start(spec)) {
          *pError = child->error();
          return false;
        }
        running.push_back(std::move(child));
        ++next;
      }
      bool any = false;
      for (auto it = running.begin(); it != running.end();) {
        if ((*it)->poll()) {
          it = running.erase(it);
          any = true;
        } else {
          ++it;
        }
      }
      if (!any) sleepMs(5);
    }
    // Stopped: each worker by its process group; they stop their own matches the same way.
    for (auto& child : running) child->stop(5000);
    return true;
  }
  int slots() const override { return mJobs; }
  std::string describe() const override {
    // With mJobs of 1 this reads "1 match at a time here".
    return std::to_string(mJobs) + (mJobs == 1 ? " match" : " matches") + " at a time here";
  }

 private:
  SeasonPaths mPaths;
  int mJobs;
};

class SshEngine : public MatchEngine {
 public:
  SshEngine(const SeasonSpec& spec, const SeasonPaths& paths, int jobs)
      : mSpec(spec), mPaths(paths), mJobs(jobs) {}

  // mBatch numbers the calls, so each batch gets its own job log and output log. The hosts file is
  // written anew each time.
  bool run(const std::vector<MatchKey>& keys, std::string* pError) override {
    fs::create_directories(mPaths.strOut + "/logs");
    const std::string hosts = mPaths.strOut + "/ssh-hosts";
    std::ofstream(hosts) << sshLoginLines(mSpec);
    ++mBatch;
    ChildSpec spec;
    spec.argv = {"parallel",
                 "--will-cite",
                 "-q",
                 "--line-buffer",
                 "--tag",
                 "--joblog",
                 mPaths.strOut + "/logs/joblog-" + std::to_string(mBatch),
                 "--sshloginfile",
                 hosts};
    // Without a job count, parallel takes each host's count from the "N/" prefix of its login
    // line.
    if (mJobs > 0) {
      spec.argv.push_back("--jobs");
      spec.argv.push_back(std::to_string(mJobs));
    }
    for (const std::string& word : workerCommand(mPaths)) spec.argv.push_back(word);
    spec.argv.push_back(":::");
    // Each key after ":::" becomes the last argument of one worker command.
    for (const MatchKey& key : keys) spec.argv.push_back(keyText(key));
    spec.strOutFile = mPaths.strOut + "/logs/ssh-batch-" + std::to_string(mBatch) + ".log";
    ChildProcess parallel;
    if (!parallel.start(spec)) {
      *pError = parallel.error();
      return false;
    }
    while (!parallel.poll() && !stopRequested()) sleepMs(20);
    if (stopRequested()) {
      // GNU parallel stops its jobs on a second signal; the group's end takes the ssh clients.
      parallel.signal(SIGTERM);
      sleepMs(200);
      parallel.signal(SIGTERM);
      parallel.stop(5000);
      return true;
    }
    // A worker's status of 1 is a match it could not play, which its verdicts show; an engine
    // that could not run at all says so in its log.
    if (parallel.end().bSignalled || parallel.end().iCode > 100) {
      *pError = "GNU parallel " + parallel.end().describe() + "; log: " + spec.strOutFile;
      return false;
    }
    return true;
  }
  int slots() const override {
    // With a job count, each host gets that many: 4 jobs on 3 hosts give 12. Otherwise the hosts'
    // own counts are added, an unset count taking 1, so 8 and 0 give 9.
    if (mJobs > 0) return mJobs * static_cast<int>(mSpec.hosts.size());
    int total = 0;
    for (const SshHost& host : mSpec.hosts) total += host.iJobs > 0 ? host.iJobs : 1;
    return total;
  }
  std::string describe() const override {
    return "over ssh on " + std::to_string(mSpec.hosts.size()) +
           (mSpec.hosts.size() == 1 ? " host" : " hosts");
  }

 private:
  // A reference only: the SeasonSpec given to makeEngine must outlive the engine.
  const SeasonSpec& mSpec;
  SeasonPaths mPaths;
  int mJobs;
  int mBatch = 0;
};

class SlurmEngine : public MatchEngine {
 public:
  SlurmEngine(const SeasonSpec& spec, const SeasonPaths& paths, int jobs)
      : mSpec(spec), mPaths(paths), mJobs(jobs) {}

  // Submits one array task per key, indices 0 to n-1, throttled by mJobs: 10 keys with 3 jobs give
  // --array=0-9%3. Each task's worker finds its key in the list file passed with --key-file.
  bool run(const std::vector<MatchKey>& keys, std::string* pError) override {
    const std::string dir = mPaths.strOut + "/slurm";
    fs::create_directories(dir);
    ++mBatch;
    const std::string list = dir + "/batch-" + std::to_string(mBatch) + ".keys";
    {
      std::ofstream out(list);
      for (const MatchKey& key : keys) out << keyText(key) << "\n";
    }
    // The batch script runs its arguments as given: nothing of the season passes a shell.
    const std::string script = dir + "/season-task.sh";
    // exec replaces the shell with the worker, and its arguments reach it word for word.
    std::ofstream(script) << "#!/bin/sh\nexec \"$@\"\n";
    // Gives the script mode rwxr-xr-x.
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    std::string array = "--array=0-" + std::to_string(keys.size() - 1);
    if (mJobs > 0) array += "%" + std::to_string(mJobs);
    std::vector<std::string> argv = {"sbatch",
                                     "--parsable",
                                     array,
                                     "--job-name=season",
                                     "--ntasks=1",
                                     "--chdir=" + mPaths.strOut,
                                     "--output=" + dir + "/task-%A_%a.out"};
    for (const std::string& word : mSpec.sbatchArgs) argv.push_back(word);
    argv.push_back(script);
    for (const std::string& word : workerCommand(mPaths)) argv.push_back(word);
    argv.push_back("--key-file");
    argv.push_back(list);
    std::string output;
    if (!runAndRead(argv, dir + "/sbatch-" + std::to_string(mBatch) + ".out", &output)) {
      *pError = "sbatch failed: " + output;
      return false;
    }
    // The job id is taken up to the first ';' or newline: output "4711;main" gives "4711".
    const std::string job = output.substr(0, output.find_first_of(";\n"));
    // Each submitted job id is appended, one per line.
    std::ofstream(dir + "/jobs", std::ios::app) << job << "\n";
    // Followed until the queue no longer holds it; cancelled when the run is stopped.
    while (!stopRequested()) {
      std::string queue;
      // With -h, squeue prints no header. Empty output or a failed call counts as the job having
      // left the queue, which ends the batch.
      const bool asked =
          runAndRead({"squeue", "-h", "-j", job, "-o", "%i"}, dir + "/squeue.out", &queue);
      if (!asked || queue.find_first_not_of(" \n") == std::string::npos) return true;
      sleepMs(1000);
    }
    std::string ignored;
    // Whether the cancel worked is not checked.
    runAndRead({"scancel", job}, dir + "/scancel.out", &ignored);
    return true;
  }
  // Four when no job count is given.
  int slots() const override { return mJobs > 0 ? mJobs : 4; }
  std::string describe() const override { return "as Slurm job arrays"; }

 private:
  // Runs a client to its end; whether it exited with 0, and what it printed.
  static bool runAndRead(const std::vector<std::string>& argv, const std::string& outFile,
                         std::string* pOutput) {
    std::error_code ec;
    // ChildProcess appends to its output file, so the output of an earlier call is removed first.
    fs::remove(outFile, ec);
    ChildSpec spec;
    spec.argv = argv;
    spec.strOutFile = outFile;
    ChildProcess client;
    if (!client.start(spec)) {
      *pOutput = client.error();
      return false;
    }
    // Waits with no time limit.
    client.wait(-1);
    *pOutput = readText(outFile);
    return client.end().exitedWith(0);
  }

  const SeasonSpec& mSpec;
  SeasonPaths mPaths;
  int mJobs;
  int mBatch = 0;
};

}  // namespace

std::vector<std::string> workerCommand(const SeasonPaths& paths) {
  // The worker is this same executable with the season and output folders; the engines append the
  // key or the key file.
  return {ownExecutable(), "--play-match", paths.strSeasonDir, paths.strOut};
}

std::string sshLoginLines(const SeasonSpec& spec) {
  std::string lines;
  for (const SshHost& host : spec.hosts) {
    // A host with 4 jobs, port 2222, login node1 and config file cfg gives "4/ssh -F cfg -p 2222
    // node1".
    if (host.iJobs > 0) lines += std::to_string(host.iJobs) + "/";
    lines += "ssh";
    if (!spec.strSshConfig.empty()) lines += " -F " + spec.strSshConfig;
    if (host.iPort > 0) lines += " -p " + std::to_string(host.iPort);
    lines += " " + host.strLogin + "\n";
  }
  return lines;
}

std::unique_ptr<MatchEngine> makeEngine(const SeasonSpec& spec, const SeasonPaths& paths,
                                        int iJobs) {
  // A job count given here wins over the season's. For ssh and Slurm, 0 leaves the choice to their
  // own defaults.
  const int jobs = iJobs > 0 ? iJobs : spec.iJobs;
  switch (spec.engine) {
    case EngineKind::kSsh:
      return std::make_unique<SshEngine>(spec, paths, jobs);
    case EngineKind::kSlurm:
      return std::make_unique<SlurmEngine>(spec, paths, jobs);
    case EngineKind::kLocal:
      break;
  }
  // Locally, no job count means one match per online core, or 1 when sysconf cannot tell.
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  return std::make_unique<LocalEngine>(paths,
                                       jobs > 0 ? jobs : static_cast<int>(cores > 0 ? cores : 1));
}
