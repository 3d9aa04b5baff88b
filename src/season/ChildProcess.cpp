/*
 * Runs one program as a child: start forks, sets the child up and execs it, and the parent blocks
 * on a close-on-exec pipe to learn whether the exec failed. poll reaps the child without blocking
 * and records how it ended, wait repeats poll every 5 ms, and stop signals the child's whole
 * process group. The group id equals the child's pid, so signal and stop reach any process the
 * child left running.
 */
#include "season/ChildProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

// nanosleep writes the time still left back into t, so an interrupted sleep goes on for the
// remainder only.
void sleepMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// O_CLOEXEC keeps the parent's copy out of every other exec; the child's dup2 copies onto 0 to 2
// lose the flag and survive its own exec.
int openOutput(const std::string& path) {
  return ::open(path.empty() ? "/dev/null" : path.c_str(),
                O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

}  // namespace

std::string ChildEnd::describe() const {
  if (!bSignalled) return "exited with " + std::to_string(iCode);
  // strsignal may give null, and then the name in parentheses is left off.
  const char* name = ::strsignal(iCode);
  return "ended by signal " + std::to_string(iCode) +
         (name != nullptr ? std::string(" (") + name + ")" : "");
}

bool ChildProcess::start(const ChildSpec& spec) {
  if (spec.argv.empty()) {
    mError = "no program to run";
    return false;
  }
  // Everything the child needs is made before the fork: after it only async-signal-safe calls.
  std::vector<char*> argv;
  for (const std::string& word : spec.argv) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  // Keeps each inherited entry unless spec.environment names the same variable, then appends the
  // added ones: with PATH=/bin and HOME=/h inherited and HOME=/x added, the child gets PATH=/bin
  // and HOME=/x.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& added : spec.environment)
      replaced = replaced || added.substr(0, added.find('=')) == name;
    if (!replaced) envStrings.push_back(entry);
  }
  for (const std::string& added : spec.environment) envStrings.push_back(added);
  std::vector<char*> envp;
  // These pointers point into envStrings, which must stay untouched until execvpe has run.
  for (std::string& entry : envStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const int out = openOutput(spec.strOutFile);
  // -1 when no error file is given: the child then sends standard error to the output descriptor.
  const int err = spec.strErrFile.empty() ? -1 : openOutput(spec.strErrFile);
  if (out < 0 || (!spec.strErrFile.empty() && err < 0)) {
    mError = "cannot open the output files of " + spec.argv[0] + ": " + ::strerror(errno);
    if (out >= 0) ::close(out);
    if (err >= 0) ::close(err);
    return false;
  }
  // A successful exec closes the write end, so the parent reads end of file; a failed one sends
  // errno. Without the pipe, exec failures show only as exit status 127.
  int execed[2];
  if (::pipe2(execed, O_CLOEXEC) != 0) execed[0] = execed[1] = -1;
  // Taken before the fork, so the child can tell whether its parent died before PR_SET_PDEATHSIG
  // took hold.
  const pid_t parent = ::getpid();
  mPid = ::fork();
  if (mPid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the parent died before the request stood
    // Blocked signals and ignored dispositions survive exec, so they are reset to the defaults
    // here.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err >= 0 ? err : out, 2);
    // A chdir failure sends nothing through the pipe: start returns true and the child ends with
    // 127.
    if (!spec.strDir.empty() && ::chdir(spec.strDir.c_str()) != 0) ::_exit(127);
    ::execvpe(argv[0], argv.data(), envp.data());
    const int code = errno;
    if (execed[1] >= 0) {
      ssize_t ignored = ::write(execed[1], &code, sizeof code);
      (void)ignored;
    }
    ::_exit(127);
  }
  ::close(out);
  if (err >= 0) ::close(err);
  if (mPid < 0) {
    mError = std::string("cannot start ") + spec.argv[0] + ": " + ::strerror(errno);
    if (execed[0] >= 0) ::close(execed[0]);
    if (execed[1] >= 0) ::close(execed[1]);
    return false;
  }
  ::setpgid(mPid, mPid);  // whichever of the two runs first
  // Once the parent's write end is closed, only the child's copy keeps the pipe open.
  if (execed[1] >= 0) ::close(execed[1]);
  if (execed[0] >= 0) {
    int code = 0;
    ssize_t n;
    while ((n = ::read(execed[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    ::close(execed[0]);
    // A whole errno means the exec failed: the child is reaped and mPid reset, so started() is
    // false and stop does nothing.
    if (n == static_cast<ssize_t>(sizeof code)) {
      mError = "cannot run " + spec.argv[0] + ": " + ::strerror(code);
      wait(-1);
      mPid = -1;
      return false;
    }
  }
  return true;
}

bool ChildProcess::poll() {
  // A child that was never started reports false; after the end is recorded, waitpid is not called
  // again.
  if (mPid <= 0 || mEnded) return mEnded;
  int status = 0;
  pid_t r;
  while ((r = ::waitpid(mPid, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (r != mPid) return false;
  mEnded = true;
  mEnd.bSignalled = WIFSIGNALED(status);
  // exit(3) gives iCode 3; SIGKILL gives bSignalled with iCode 9.
  mEnd.iCode = mEnd.bSignalled ? WTERMSIG(status) : WEXITSTATUS(status);
  return true;
}

// Only sleeps are counted, so the timeout rounds up to a multiple of 5: for 12 ms it gives up once
// waited reaches 15.
bool ChildProcess::wait(int timeoutMs) {
  int waited = 0;
  while (!poll()) {
    // Without a child, poll never turns true, so it returns instead of looping.
    if (mPid <= 0) return false;
    if (timeoutMs >= 0 && waited >= timeoutMs) return false;
    sleepMs(5);
    waited += 5;
  }
  return true;
}

void ChildProcess::signal(int sig) const {
  // A negative pid makes kill reach the whole process group that start created.
  if (mPid > 0) ::kill(-mPid, sig);
}

void ChildProcess::stop(int graceMs) {
  // The destructor calls this, so dropping a running child blocks for up to its grace period.
  if (mPid <= 0) return;
  if (!mEnded) {
    signal(SIGTERM);
    if (!wait(graceMs)) {
      signal(SIGKILL);
      wait(-1);
    }
  }
  // What the group's other members left running goes too.
  ::kill(-mPid, SIGKILL);
}

std::string ownExecutable() {
  char path[4096];
  // readlink writes no terminating NUL, so one byte is kept free for it; failure gives an empty
  // path.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  path[n] = '\0';
  return path;
}
