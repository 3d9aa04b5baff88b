#pragma once
// A program of ours run as a child process by an end-to-end test: started in a folder of the
// test's own, its standard output and error together in one file, and waited for with a
// time-out, so that a program that hangs fails the test instead of the whole suite.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace support {

// Starts `args` (argv[0] first) in the folder `dir`, its standard output and error going to
// `outFile`; returns the child's process id.
inline pid_t startProgram(std::vector<std::string> args, const std::string& dir,
                          const std::string& outFile) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);  // the statistics file lands there
    int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// The exit status of `pid`, or -1 when it did not end within `timeoutMs` (it is killed then).
inline int finishProgram(pid_t pid, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

// Runs `args` to its end: startProgram, then finishProgram.
inline int runProgram(const std::vector<std::string>& args, const std::string& dir,
                      const std::string& outFile, int timeoutMs) {
  return finishProgram(startProgram(args, dir, outFile), timeoutMs);
}

}  // namespace support
