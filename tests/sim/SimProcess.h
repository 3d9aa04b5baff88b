#pragma once
// Runs the built simulator as a child process on free loopback ports, and talks to it over
// UDP like a client does.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace simtest {

// A port that was free a moment ago.
inline int freeUdpPort() {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

class UdpPeer {
 public:
  UdpPeer() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  ~UdpPeer() { ::close(fd_); }
  UdpPeer(const UdpPeer&) = delete;
  UdpPeer& operator=(const UdpPeer&) = delete;

  void sendTo(int port, const std::string& text) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string datagram = text;
    datagram.push_back('\0');
    ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // Sends to the port the last message came from (the client's own port at the simulator).
  void reply(const std::string& text) { sendTo(lastPort_, text); }

  // The next message, without its zero byte; false on timeout.
  bool receive(std::string& text, int timeoutMs = 3000) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[8200];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n <= 0) return false;
    lastPort_ = ntohs(from.sin_port);
    zeroTerminated_ = buf[n - 1] == '\0';
    text.assign(buf, static_cast<std::size_t>(zeroTerminated_ ? n - 1 : n));
    return true;
  }
  // The next message that is neither a global view nor (think); those are answered with
  // (done) when `answerThink`.
  bool receiveOther(std::string& text, bool answerThink = true, int timeoutMs = 3000) {
    while (receive(text, timeoutMs)) {
      if (text == "(think)") {
        if (answerThink) reply("(done)");
        continue;
      }
      if (text.rfind("(see_global", 0) == 0) continue;
      return true;
    }
    return false;
  }
  int lastPort() const { return lastPort_; }
  int fd() const { return fd_; }  // for a poll over several peers
  int localPort() const {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
  }
  bool lastWasZeroTerminated() const { return zeroTerminated_; }

 private:
  int fd_ = -1;
  int lastPort_ = 0;
  bool zeroTerminated_ = false;
};

class SimProcess {
 public:
  // Starts the simulator with `args` plus two free ports; waits until it listens.
  explicit SimProcess(const std::vector<std::string>& args, int attempts = 5) {
    // A port found free may be taken by someone else before the simulator binds it: retry.
    for (int attempt = 0; attempt < attempts && banner_.empty(); ++attempt) {
      if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
      if (outFd_ >= 0) ::close(outFd_);
      launch(args);
    }
  }
  ~SimProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) ::close(outFd_);
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Sends the signal to the simulator; SIGKILL ends it without a word to its clients.
  void signal(int sig) {
    if (pid_ > 0 && !exited_) ::kill(pid_, sig);
  }

  int coachPort() const { return coachPort_; }
  int olcoachPort() const { return olcoachPort_; }
  const std::string& banner() const { return banner_; }

  // Waits for the process to end; its exit status, or -1 when it did not end in time.
  int wait(int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ::usleep(10000);
    }
    return -1;
  }

 private:
  void launch(std::vector<std::string> args) {
    banner_.clear();
    coachPort_ = freeUdpPort();
    olcoachPort_ = freeUdpPort();
    while (olcoachPort_ == coachPort_) olcoachPort_ = freeUdpPort();
    std::vector<std::string> prefix = {FIELDSIM_PATH, "--coach-port", std::to_string(coachPort_),
                                       "--olcoach-port", std::to_string(olcoachPort_)};
    args.insert(args.begin(), prefix.begin(), prefix.end());
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    outFd_ = out[0];
    // The simulator prints its first line once both ports are bound.
    pollfd p{outFd_, POLLIN, 0};
    char c;
    while (::poll(&p, 1, 5000) > 0 && ::read(outFd_, &c, 1) == 1 && c != '\n') banner_ += c;
  }

  pid_t pid_ = -1;
  int outFd_ = -1;
  bool exited_ = false;
  int coachPort_ = 0, olcoachPort_ = 0;
  std::string banner_;
};

}  // namespace simtest
