#pragma once
// Runs the built simulator as a child process on free loopback ports, and talks to it over
// UDP like a client does.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/FreePorts.h"

namespace simtest {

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
  // Starts the simulator with `args` plus two free ports; waits until it listens. A port found
  // free may be taken by someone else before the simulator binds it: up to `attempts` tries,
  // each on fresh ports. banner() is empty when no try got the simulator listening.
  explicit SimProcess(const std::vector<std::string>& args, int attempts = 5) {
    support::startOnFreePorts(attempts, [this, &args] { return launch(args); });
  }
  ~SimProcess() {
    if (child_) child_->stop(SIGTERM, 5000);
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Sends the signal to the simulator; SIGKILL ends it without a word to its clients.
  void signal(int sig) {
    if (child_) child_->signal(sig);
  }

  int coachPort() const { return coachPort_; }
  int olcoachPort() const { return olcoachPort_; }
  const std::string& banner() const { return banner_; }

  // Waits up to timeoutMs for the process to end: how it ended, or "still running".
  support::ChildStatus wait(int timeoutMs) {
    return child_ ? child_->wait(timeoutMs) : support::ChildStatus::exited(127);
  }

 private:
  // One try: the simulator on fresh ports; whether it listens (it prints its first line once
  // both ports are bound, and ends when it cannot bind one).
  bool launch(std::vector<std::string> args) {
    banner_.clear();
    child_.reset();
    coachPort_ = support::freePort(support::PortKind::kUdp);
    olcoachPort_ = support::freePort(support::PortKind::kUdp);
    while (olcoachPort_ == coachPort_) olcoachPort_ = support::freePort(support::PortKind::kUdp);
    std::vector<std::string> prefix = {FIELDSIM_PATH, "--coach-port", std::to_string(coachPort_),
                                       "--olcoach-port", std::to_string(olcoachPort_)};
    args.insert(args.begin(), prefix.begin(), prefix.end());
    child_ = std::make_unique<support::ChildProgram>(args, support::ChildOptions{});
    if (!child_->waitForOutput("\n", 5000)) return false;
    const std::string out = child_->out();
    banner_ = out.substr(0, out.find('\n'));
    return true;
  }

  std::unique_ptr<support::ChildProgram> child_;
  int coachPort_ = 0, olcoachPort_ = 0;
  std::string banner_;
};

}  // namespace simtest
