#pragma once
// The runner's child processes: a program started from an argument vector (never through a
// shell), in a process group of its own, its output into files, and killed by the kernel when
// the process that started it dies (so a runner or a match killed outright leaves nothing
// behind). Stopped by its process group's id: SIGTERM, then SIGKILL after a grace period.

#include <sys/types.h>

#include <string>
#include <vector>

struct ChildSpec {
  std::vector<std::string> argv;         // argv[0] is the program's path or a name on PATH
  std::string strDir;                    // working folder; empty: the caller's
  std::string strOutFile;                // standard output (appended); empty: /dev/null
  std::string strErrFile;                // standard error; empty: with the output
  std::vector<std::string> environment;  // NAME=VALUE added to the caller's environment
};

// How a child ended: exited with a status, or ended by a signal.
struct ChildEnd {
  bool bSignalled = false;
  int iCode = 0;  // the exit status, or the signal
  bool exitedWith(int code) const { return !bSignalled && iCode == code; }
  std::string describe() const;  // "exited with 3", "ended by signal 9 (Killed)"
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program; false (and strError) when it could not be run.
  bool start(const ChildSpec& spec);
  bool started() const { return mPid > 0; }
  pid_t pid() const { return mPid; }
  const std::string& error() const { return mError; }

  // Whether it has ended, without waiting; its end once it has.
  bool poll();
  // Waits up to timeoutMs (negative: for ever); whether it ended.
  bool wait(int timeoutMs);
  bool ended() const { return mEnded; }
  const ChildEnd& end() const { return mEnd; }

  // Ends the whole process group: SIGTERM, then SIGKILL after graceMs; reaps the child.
  void stop(int graceMs = 2000);
  // Sends a signal to the process group.
  void signal(int sig) const;

 private:
  pid_t mPid = -1;
  bool mEnded = false;
  ChildEnd mEnd;
  std::string mError;
};

// The path of the running program (for starting copies of itself).
std::string ownExecutable();
