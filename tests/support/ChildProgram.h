#pragma once
// A child process of a test: a program of ours, a script, a server or a daemon, or a function of
// the linked library run in a forked copy of the test. The one runner of the tests and the
// benchmarks.
//
// Contract:
// - The child runs in a process group of its own (its id is the child's). Destroying the runner
//   kills that whole group with SIGKILL and reaps the child, so no test leaves a process behind,
//   whatever it asserted. A child also dies with SIGKILL when the test's thread that started it
//   ends without that (the test killed by a time-out).
// - How a child ended is a `ChildStatus`: "exited with N" (its exit status), "ended by signal S"
//   (the signal that ended it), or "still running" (a wait whose time ran out). No magic
//   numbers: a status never stands for a signal, and a time-out is never a status.
// - A program child runs its program (or has ended) when the constructor returns: from then on
//   it holds none of the test's descriptors.
// - Between fork and exec the child only calls async-signal-safe functions: the arguments, the
//   environment and the files are prepared by the parent (a test may run threads of its own).
//   A function child (`ChildProgram(body, options)`) runs `body` in the forked copy and exits
//   with its value, after flushing its streams.
// - The child starts with SIGINT, SIGTERM and SIGPIPE at their default actions and no signal
//   blocked, whatever the test inherited.

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TextFiles.h"

extern char** environ;

namespace support {

// How a child process ended, or that it has not ended yet.
class ChildStatus {
 public:
  static ChildStatus running() { return ChildStatus(Kind::kRunning, 0); }
  static ChildStatus exited(int iCode) { return ChildStatus(Kind::kExited, iCode); }
  static ChildStatus killedBy(int iSignal) { return ChildStatus(Kind::kSignalled, iSignal); }
  // The status waitpid reported.
  static ChildStatus fromWaitStatus(int iWait) {
    return WIFEXITED(iWait) ? exited(WEXITSTATUS(iWait)) : killedBy(WTERMSIG(iWait));
  }

  bool isRunning() const { return mKind == Kind::kRunning; }
  bool hasExited() const { return mKind == Kind::kExited; }
  bool wasSignalled() const { return mKind == Kind::kSignalled; }
  int exitCode() const { return hasExited() ? mValue : -1; }  // -1 unless it exited
  int signal() const { return wasSignalled() ? mValue : 0; }  // 0 unless a signal ended it

  bool operator==(const ChildStatus& other) const {
    return mKind == other.mKind && mValue == other.mValue;
  }
  bool operator!=(const ChildStatus& other) const { return !(*this == other); }

  // "exited with 2", "ended by signal 9 (Killed)", "still running".
  std::string text() const {
    if (hasExited()) return "exited with " + std::to_string(mValue);
    if (wasSignalled())
      return "ended by signal " + std::to_string(mValue) + " (" + ::strsignal(mValue) + ")";
    return "still running";
  }

 private:
  enum class Kind { kRunning, kExited, kSignalled };
  ChildStatus(Kind kind, int iValue) : mKind(kind), mValue(iValue) {}
  Kind mKind;
  int mValue;
};

inline std::ostream& operator<<(std::ostream& out, const ChildStatus& status) {
  return out << status.text();
}

// How to start a child. A stream left empty is captured: it goes to a file of the runner's own,
// read with out()/err() and removed with the runner.
struct ChildOptions {
  std::string dir;                         // working folder; empty: the test's own
  std::map<std::string, std::string> env;  // set in the child's environment, over the test's
  std::string outFile;                     // standard output into this file (truncated)
  std::string errFile;                     // standard error into this file (truncated)
  bool bErrWithOut = false;                // standard error where the output goes (2>&1)
  bool bStdinPipe = false;                 // standard input from writeStdin(); else /dev/null
  int iUid = -1;                           // run as this user (>= 0; the test must be root)
  int iGid = -1;                           // ... and this group, without supplementary groups
};

class ChildProgram {
 public:
  // Starts the program args[0] (a path: no search in PATH) with the arguments args.
  ChildProgram(const std::vector<std::string>& args, const ChildOptions& options) : mArgs(args) {
    start(options, nullptr);
  }
  // Runs `body` in a forked copy of the test; the child exits with what it answers.
  ChildProgram(const std::function<int()>& body, const ChildOptions& options) {
    start(options, &body);
  }
  ~ChildProgram() {
    closeStdin();
    killGroup();
    std::error_code ec;
    if (!mCaptureDir.empty()) std::filesystem::remove_all(mCaptureDir, ec);
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Runs args to its end, or until timeoutMs have passed (then its group is killed and the
  // answer is "still running").
  static ChildStatus run(const std::vector<std::string>& args, const ChildOptions& options,
                         int iTimeoutMs) {
    ChildProgram child(args, options);
    return child.wait(iTimeoutMs);
  }

  // Runs a shell command line (/bin/sh -c) to its end within iTimeoutMs, in the test's folder;
  // its standard output and error together into *pOutput when given.
  static ChildStatus runShell(const std::string& strCommand, std::string* pOutput = nullptr,
                              int iTimeoutMs = 120000) {
    ChildOptions options;
    options.bErrWithOut = true;
    ChildProgram shell({"/bin/sh", "-c", strCommand}, options);
    const ChildStatus status = shell.wait(iTimeoutMs);
    if (pOutput != nullptr) *pOutput = shell.out();
    return status;
  }

  bool started() const { return mPid > 0; }
  pid_t pid() const { return mPid; }

  // How the child ended, waiting for it up to iTimeoutMs; "still running" when it did not end
  // in time (it goes on running).
  ChildStatus wait(int iTimeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (!poll() && std::chrono::steady_clock::now() < end) ::usleep(10000);
    return mStatus;
  }
  // The status now, without waiting.
  ChildStatus status() {
    poll();
    return mStatus;
  }
  bool hasEnded() { return poll(); }

  // Sends iSignal to the child alone (not to its group), while it runs.
  void signal(int iSignal) {
    if (mPid > 0 && !poll()) ::kill(mPid, iSignal);
  }
  // Ends the child in order: iSignal, up to iGraceMs for it to end, then SIGKILL to its whole
  // group. How it ended.
  ChildStatus stop(int iSignal, int iGraceMs) {
    signal(iSignal);
    wait(iGraceMs);
    killGroup();
    return mStatus;
  }

  void writeStdin(const std::string& strText) {
    if (mStdin >= 0 && ::write(mStdin, strText.data(), strText.size()) < 0) closeStdin();
  }
  void closeStdin() {
    if (mStdin >= 0) ::close(mStdin);
    mStdin = -1;
  }

  // What the child wrote so far on its standard output and error (the captured streams or the
  // files named).
  std::string out() const { return readFile(mOutPath); }
  std::string err() const { return readFile(mErrPath); }
  // The path of a file in the child's working folder (strName itself when the child runs in the
  // test's own folder, or strName is absolute).
  std::string file(const std::string& strName) const {
    return mDir.empty() || strName.rfind('/', 0) == 0 ? strName : mDir + "/" + strName;
  }
  // Waits until the file (file(strName)) holds strText; false when the child ended first or the
  // time ran out.
  bool waitForText(const std::string& strName, const std::string& strText, int iTimeoutMs) {
    const std::string strPath = file(strName);
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (readFile(strPath).find(strText) != std::string::npos) return true;
      if (hasEnded()) return readFile(strPath).find(strText) != std::string::npos;
      ::usleep(10000);
    }
    return false;
  }
  bool waitForOutput(const std::string& strText, int iTimeoutMs) {
    return waitForText(mOutPath, strText, iTimeoutMs);
  }

 private:
  // Where a stream goes: the file named, else a file in the runner's capture folder.
  std::string streamPath(const std::string& strNamed, const char* strCaptured) {
    if (!strNamed.empty()) return strNamed;
    if (mCaptureDir.empty()) {
      std::string strTemplate = (std::filesystem::temp_directory_path() / "child-XXXXXX").string();
      if (::mkdtemp(strTemplate.data()) == nullptr) return "/dev/null";
      mCaptureDir = strTemplate;
    }
    return mCaptureDir + "/" + strCaptured;
  }

  static int openForWriting(const std::string& strPath) {
    return ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }

  void start(const ChildOptions& options, const std::function<int()>* body) {
    // Everything the child needs, made before the fork.
    mDir = options.dir;
    mOutPath = streamPath(options.outFile, "out");
    mErrPath = options.bErrWithOut ? mOutPath : streamPath(options.errFile, "err");
    const int iOut = openForWriting(mOutPath);
    const int iErr = options.bErrWithOut ? iOut : openForWriting(mErrPath);
    int in[2] = {-1, -1};
    if (options.bStdinPipe) {
      if (::pipe2(in, O_CLOEXEC) != 0) in[0] = in[1] = -1;
    } else {
      in[0] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    std::vector<char*> argv;
    for (std::string& strArg : mArgs) argv.push_back(strArg.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = environmentWith(options.env);
    std::vector<char*> envp;
    for (std::string& strEntry : environment) envp.push_back(strEntry.data());
    envp.push_back(nullptr);
    const pid_t parent = ::getpid();
    // Closed by the exec: its end tells the parent the child runs the program (and holds no
    // descriptor of the test's any more).
    int execed[2] = {-1, -1};
    if (body == nullptr && ::pipe2(execed, O_CLOEXEC) != 0) execed[0] = execed[1] = -1;

    std::fflush(nullptr);  // nothing buffered twice
    mPid = ::fork();
    if (mPid == 0) {
      ::setpgid(0, 0);
      resetSignals();
      if (iOut < 0 || iErr < 0 || in[0] < 0) ::_exit(126);
      ::dup2(in[0], 0);
      ::dup2(iOut, 1);
      ::dup2(iErr, 2);
      if (!options.dir.empty() && ::chdir(options.dir.c_str()) != 0) ::_exit(126);
      if (options.iGid >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(options.iGid) != 0))
        ::_exit(126);
      if (options.iUid >= 0 && ::setuid(options.iUid) != 0) ::_exit(126);
#ifdef __linux__
      // After the change of user, which would clear it.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(126);  // the parent is already gone
#endif
      if (body != nullptr) {
        // A forked copy of the test: its C streams are still the parent's buffers, reopened
        // here onto the descriptors set above.
        const int iStatus = (*body)();
        std::fflush(nullptr);
        ::_exit(iStatus);
      }
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    if (mPid > 0) ::setpgid(mPid, mPid);  // whichever of the two runs first
    if (execed[1] >= 0) ::close(execed[1]);
    if (execed[0] >= 0) {
      char c;
      while (::read(execed[0], &c, 1) < 0 && errno == EINTR) {
      }
      ::close(execed[0]);
    }
    if (iOut >= 0) ::close(iOut);
    if (iErr >= 0 && iErr != iOut) ::close(iErr);
    if (in[0] >= 0) ::close(in[0]);
    mStdin = in[1];
    if (mPid < 0) {
      closeStdin();
      mStatus = ChildStatus::exited(127);
    }
  }

  static std::vector<std::string> environmentWith(const std::map<std::string, std::string>& add) {
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      const std::string strEntry = *entry;
      if (add.count(strEntry.substr(0, strEntry.find('='))) == 0) environment.push_back(strEntry);
    }
    for (const auto& [strName, strValue] : add) environment.push_back(strName + "=" + strValue);
    return environment;
  }

  static void resetSignals() {
    for (int iSignal : {SIGINT, SIGTERM, SIGPIPE}) ::signal(iSignal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
  }

  // Whether the child has ended, its status taken when it has. The child is not reaped here:
  // until killGroup, its id (the group's) cannot go to another process.
  bool poll() {
    if (mPid <= 0 || !mStatus.isRunning()) return !mStatus.isRunning();
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(mPid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == mPid)
      mStatus = info.si_code == CLD_EXITED ? ChildStatus::exited(info.si_status)
                                           : ChildStatus::killedBy(info.si_status);
    return !mStatus.isRunning();
  }

  // SIGKILL to the child's group (what is left of it), then the child reaped, once.
  void killGroup() {
    if (mPid <= 0 || mReaped) return;
    ::kill(-mPid, SIGKILL);
    int iWait = 0;
    if (::waitpid(mPid, &iWait, 0) == mPid && mStatus.isRunning())
      mStatus = ChildStatus::fromWaitStatus(iWait);
    mReaped = true;
  }

  std::vector<std::string> mArgs;
  std::string mDir;
  pid_t mPid = -1;
  bool mReaped = false;
  int mStdin = -1;
  ChildStatus mStatus = ChildStatus::running();
  std::string mCaptureDir;
  std::string mOutPath;
  std::string mErrPath;
};

}  // namespace support
