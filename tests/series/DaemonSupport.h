#pragma once
// What the tests of the series scripts on real schedulers need to bring up daemons of their own
// (Slurm with munge, an ssh server) and to take them down again: a scratch folder under /tmp,
// free loopback ports, commands run with their output captured, and daemons run in the
// foreground as children, so that each is stopped by its own process id.

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

namespace daemontest {

inline std::string readFile(const std::string& filename) {
  std::ifstream in(filename);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

inline void writeFile(const std::string& filename, const std::string& text) {
  std::ofstream(filename) << text;
}

inline bool isExecutable(const std::string& path) {
  return ::access(path.c_str(), X_OK) == 0;
}

// A fresh folder under /tmp that other users may enter (a daemon running as its own user
// reaches its files there), removed with everything in it at the end.
class Scratch {
 public:
  explicit Scratch(const std::string& prefix) {
    std::string strTemplate = "/tmp/" + prefix + "-XXXXXX";
    if (::mkdtemp(strTemplate.data()) != nullptr) {
      mPath = strTemplate;
      ::chmod(mPath.c_str(), 0755);
    }
  }
  ~Scratch() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return mPath; }
  std::string file(const std::string& name) const { return mPath + "/" + name; }

 private:
  std::string mPath;
};

// A TCP port of the loopback address that nobody listens on now (the kernel's choice).
inline int freeTcpPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  int port = 0;
  socklen_t length = sizeof(address);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// Runs a shell command line; its exit status (-1 when it did not end normally), its standard
// output and error together in *pOutput.
inline int runShell(const std::string& command, std::string* pOutput = nullptr) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, n);
  int status = ::pclose(pipe);
  if (pOutput != nullptr) *pOutput = output;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
// output in a file. Stopped (SIGTERM, then SIGKILL after 5 s) by its process id.
class Daemon {
 public:
  Daemon() = default;
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;
  ~Daemon() { stop(); }

  // uid/gid < 0: as the test's own user.
  bool start(std::vector<std::string> args, const std::string& outFile, int uid = -1,
             int gid = -1) {
    mPid = ::fork();
    if (mPid == 0) {
      int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::setpgid(0, 0);  // a terminal's Ctrl-C for the test is not the daemon's
      if (gid >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0)) ::_exit(126);
      if (uid >= 0 && ::setuid(uid) != 0) ::_exit(126);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return mPid > 0;
  }
  bool isRunning() {
    if (mPid <= 0) return false;
    if (::waitpid(mPid, nullptr, WNOHANG) == mPid) mPid = -1;
    return mPid > 0;
  }
  void stop() {
    if (mPid <= 0) return;
    ::kill(mPid, SIGTERM);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::waitpid(mPid, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= end) {
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
        break;
      }
      ::usleep(20000);
    }
    mPid = -1;
  }

 private:
  pid_t mPid = -1;
};

// The folder of the built programs, and whether lab_report is built beside the coach.
inline std::string buildFolder() {
  return std::filesystem::path(COACH_PATH).parent_path().string();
}

}  // namespace daemontest
