#pragma once
// Runs the coach in a child process inside a scratch folder, its streams into files there:
// either the built executable, or the program function of the linked library (so that a test
// can register the experiments it wants in the child's own registry).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace coachtest {

inline std::string readFile(const std::string& strPath) {
  std::ifstream in(strPath);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

inline std::vector<std::string> readLines(const std::string& strPath) {
  std::ifstream in(strPath);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CoachProcess {
 public:
  // Starts `body` in a child whose working directory is `strDir`, standard output and error
  // going to out and err there, standard input from a pipe the test holds (stdinPipe()).
  CoachProcess(const std::string& strDir, const std::function<int()>& body) : mDir(strDir) {
    int in[2];
    if (pipe(in) != 0) return;
    std::fflush(nullptr);
    mPid = fork();
    if (mPid == 0) {
      dup2(in[0], 0);
      close(in[0]);
      close(in[1]);
      if (chdir(strDir.c_str()) != 0) _exit(127);
      if (std::freopen("out", "w", stdout) == nullptr) _exit(127);
      if (std::freopen("err", "w", stderr) == nullptr) _exit(127);
      int iStatus = body();
      std::fflush(nullptr);
      _exit(iStatus);
    }
    close(in[0]);
    mStdin = in[1];
  }
  // The built coach executable with these arguments.
  static std::function<int()> executable(const std::vector<std::string>& args) {
    return [args] {
      std::vector<char*> argv{const_cast<char*>(COACH_PATH)};
      for (const std::string& strArg : args) argv.push_back(const_cast<char*>(strArg.c_str()));
      argv.push_back(nullptr);
      execv(COACH_PATH, argv.data());
      return 127;
    };
  }
  ~CoachProcess() {
    closeStdin();
    if (mPid > 0 && !mExited) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
  }
  CoachProcess(const CoachProcess&) = delete;
  CoachProcess& operator=(const CoachProcess&) = delete;

  void writeStdin(const std::string& strText) {
    if (mStdin >= 0 && write(mStdin, strText.data(), strText.size()) < 0) closeStdin();
  }
  void closeStdin() {
    if (mStdin >= 0) close(mStdin);
    mStdin = -1;
  }
  void signal(int iSignal) {
    if (mPid > 0 && !mExited) kill(mPid, iSignal);
  }
  bool hasExited() {
    poll(0);
    return mExited;
  }
  // The exit status (128 + signal when killed), or -1 when it did not end within the time.
  int wait(int iTimeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (!poll(0) && std::chrono::steady_clock::now() < end) usleep(10000);
    return mExited ? mStatus : -1;
  }
  // Waits until the file in the scratch folder holds the text (or the child ended).
  bool waitForText(const std::string& strFile, const std::string& strText, int iTimeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (readFile(file(strFile)).find(strText) != std::string::npos) return true;
      if (hasExited()) return false;
      usleep(10000);
    }
    return false;
  }
  std::string file(const std::string& strName) const { return mDir + "/" + strName; }
  std::string out() const { return readFile(file("out")); }
  std::string err() const { return readFile(file("err")); }

 private:
  bool poll(int) {
    if (mExited || mPid <= 0) return mExited;
    int iWait = 0;
    if (waitpid(mPid, &iWait, WNOHANG) == mPid) {
      mExited = true;
      mStatus = WIFEXITED(iWait) ? WEXITSTATUS(iWait) : 128 + WTERMSIG(iWait);
    }
    return mExited;
  }

  std::string mDir;
  pid_t mPid = -1;
  int mStdin = -1;
  bool mExited = false;
  int mStatus = -1;
};

}  // namespace coachtest
