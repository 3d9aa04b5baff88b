#pragma once
// What the tests of the series scripts on real schedulers need to bring up daemons of their own
// (Slurm with munge, an ssh server) and to take them down again: a scratch folder under /tmp,
// commands run with their output captured, and daemons run in the foreground as children
// (support::ChildProgram), so that each is stopped by its own process id. Their ports come from
// support/FreePorts.h.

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

}  // namespace daemontest
