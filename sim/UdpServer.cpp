#include "UdpServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace fieldsim {

namespace {

using Clock = std::chrono::steady_clock;

int bindLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

int msUntil(Clock::time_point t) {
  auto d = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
  return d < 0 ? 0 : static_cast<int>(d);
}

}  // namespace

UdpServer::UdpServer(const SimConfig& cfg, Protocol& protocol)
    : cfg_(cfg), protocol_(protocol), buffer_(kDatagramSize + 1) {}

UdpServer::~UdpServer() {
  for (const Endpoint& e : clients_)
    if (e.fd >= 0) ::close(e.fd);
  if (trainerFd_ >= 0) ::close(trainerFd_);
  if (coachFd_ >= 0) ::close(coachFd_);
}

bool UdpServer::open(std::string& error) {
  trainerFd_ = bindLoopback(cfg_.coachPort);
  if (trainerFd_ < 0) {
    error = "cannot bind the trainer port " + std::to_string(cfg_.coachPort) + ": " +
            std::strerror(errno);
    return false;
  }
  coachFd_ = bindLoopback(cfg_.olcoachPort);
  if (coachFd_ < 0) {
    error = "cannot bind the online coach port " + std::to_string(cfg_.olcoachPort) + ": " +
            std::strerror(errno);
    return false;
  }
  return true;
}

void UdpServer::sendText(int fd, const sockaddr_in& to, const std::string& text) {
  // Every datagram carries its text and a terminating zero byte; longer texts are never built.
  std::size_t len = text.size() + 1;
  if (len > kDatagramSize) return;
  ::sendto(fd, text.c_str(), len, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void UdpServer::sendTexts(int fd, const sockaddr_in& to, const Outgoing* texts, std::size_t n) {
  constexpr std::size_t kMaxBurst = 64;
  iovec parts[kMaxBurst];
  mmsghdr messages[kMaxBurst];
  sockaddr_in peer = to;
  while (n > 0) {
    unsigned count = 0;
    for (; count < n && count < kMaxBurst; ++count) {
      const std::string& text = texts[count].text;
      // As sendText: the terminating zero travels along, longer texts are never sent.
      if (text.size() + 1 > kDatagramSize) break;
      parts[count].iov_base = const_cast<char*>(text.c_str());
      parts[count].iov_len = text.size() + 1;
      messages[count] = mmsghdr{};
      messages[count].msg_hdr.msg_name = &peer;
      messages[count].msg_hdr.msg_namelen = sizeof peer;
      messages[count].msg_hdr.msg_iov = &parts[count];
      messages[count].msg_hdr.msg_iovlen = 1;
    }
    if (count == 0) {  // an over-long text: dropped
      ++texts;
      --n;
      continue;
    }
    int sent = ::sendmmsg(fd, messages, count, MSG_NOSIGNAL);
    std::size_t done = sent > 0 ? static_cast<std::size_t>(sent) : 1;  // a refused one is lost
    texts += done;
    n -= done;
  }
}

bool UdpServer::isClientAddress(const sockaddr_in& a, Role role) const {
  for (std::size_t i = 0; i < clients_.size(); ++i)
    if (roles_[i] == role && protocol_.isConnected(static_cast<int>(i)) &&
        sameAddress(clients_[i].peer, a))
      return true;
  return false;
}

void UdpServer::receiveAll(int fd, Role role) {
  for (;;) {
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    ssize_t n = ::recvfrom(fd, buffer_.data(), buffer_.size(), 0,
                           reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0) return;
    // A datagram longer than the protocol allows is not read as a command at all.
    std::string_view text(buffer_.data(), static_cast<std::size_t>(n) > kDatagramSize
                                              ? 0
                                              : static_cast<std::size_t>(n));
    if (isClientAddress(from, role)) {
      sendText(fd, from, Protocol::onlyInitAllowed());
      continue;
    }
    std::string reply;
    int id = protocol_.onInitPort(role, text, reply);
    if (id < 0) {
      sendText(fd, from, reply);
      continue;
    }
    Endpoint e;
    e.peer = from;
    e.fd = bindLoopback(0);
    clients_.resize(static_cast<std::size_t>(id) + 1);
    roles_.resize(static_cast<std::size_t>(id) + 1, role);
    clients_[static_cast<std::size_t>(id)] = e;
    roles_[static_cast<std::size_t>(id)] = role;
  }
}

void UdpServer::receiveFromClient(std::size_t index) {
  Endpoint& e = clients_[index];
  for (;;) {
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    ssize_t n = ::recvfrom(e.fd, buffer_.data(), buffer_.size(), 0,
                           reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0) return;
    // Only the client this port was opened for is heard here.
    if (!sameAddress(from, e.peer)) continue;
    std::string_view text(buffer_.data(), static_cast<std::size_t>(n) > kDatagramSize
                                              ? 0
                                              : static_cast<std::size_t>(n));
    protocol_.onClientMessage(static_cast<int>(index), text);
  }
}

void UdpServer::flush() {
  // Consecutive replies to one client leave in one system call: a client that is sent a reply
  // to each of its commands and then the next cycle's messages reads them all in one wake-up.
  const std::vector<Outgoing>& out = protocol_.outbox();
  std::size_t i = 0;
  while (i < out.size()) {
    std::size_t end = i + 1;
    while (end < out.size() && out[end].client == out[i].client) ++end;
    const int client = out[i].client;
    if (client >= 0 && static_cast<std::size_t>(client) < clients_.size()) {
      const Endpoint& e = clients_[static_cast<std::size_t>(client)];
      if (e.fd >= 0) sendTexts(e.fd, e.peer, out.data() + i, end - i);
    }
    i = end;
  }
  protocol_.outbox().clear();
  // A client that said (bye) gives its port back.
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    if (clients_[i].fd >= 0 && !protocol_.isConnected(static_cast<int>(i))) {
      ::close(clients_[i].fd);
      clients_[i].fd = -1;
    }
  }
}

void UdpServer::waitFor(int timeoutMs) {
  std::vector<pollfd> fds;
  fds.reserve(clients_.size() + 2);
  fds.push_back({trainerFd_, POLLIN, 0});
  fds.push_back({coachFd_, POLLIN, 0});
  for (const Endpoint& e : clients_) fds.push_back({e.fd, POLLIN, 0});
  int ready = ::poll(fds.data(), fds.size(), timeoutMs);
  if (ready <= 0) return;
  if (fds[0].revents & POLLIN) receiveAll(trainerFd_, Role::Trainer);
  if (fds[1].revents & POLLIN) receiveAll(coachFd_, Role::OnlineCoach);
  for (std::size_t i = 0; i + 2 < fds.size(); ++i)
    if (fds[i + 2].revents & POLLIN) receiveFromClient(i);
}

void UdpServer::drain(int ms) {
  // Reads and drops whatever still arrives, answering nothing.
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  std::vector<pollfd> fds;
  fds.push_back({trainerFd_, POLLIN, 0});
  fds.push_back({coachFd_, POLLIN, 0});
  for (const Endpoint& e : clients_) fds.push_back({e.fd, POLLIN, 0});
  while (Clock::now() < end) {
    if (::poll(fds.data(), fds.size(), msUntil(end)) <= 0) continue;
    for (const pollfd& p : fds)
      if (p.revents & POLLIN)
        while (::recv(p.fd, buffer_.data(), buffer_.size(), 0) >= 0) {
        }
  }
}

int UdpServer::run() {
  const auto step = std::chrono::milliseconds(cfg_.stepMs);
  auto nextStep = Clock::now() + step;
  int missed = 0;
  bool waiting = false;  // a synchronous step waits for (done)
  Clock::time_point doneDeadline;
  Clock::time_point firstCycleAt;
  bool bTiming = false;

  while (!protocol_.finished()) {
    bool due;
    if (waiting) {
      waitFor(msUntil(doneDeadline));
      if (!protocol_.waitingForDone()) {
        missed = 0;
        due = true;
      } else if (Clock::now() >= doneDeadline) {
        if (++missed > kMaxMissedCycles) return 1;
        due = true;
      } else {
        due = false;
      }
    } else {
      waitFor(msUntil(nextStep));
      due = Clock::now() >= nextStep;
    }
    // The replies to what came in leave now, or, when it completed the cycle, together with
    // the next cycle's messages: a client then wakes once a cycle, not twice.
    if (!due) {
      flush();
      continue;
    }
    protocol_.step();
    flush();
    if (!bTiming && protocol_.engine().time() >= 1) {
      bTiming = true;
      firstCycleAt = Clock::now();
    }
    if (bTiming) {
      cyclesTimed_ = protocol_.engine().time() - 1;
      secondsTimed_ = std::chrono::duration<double>(Clock::now() - firstCycleAt).count();
    }
    // With nobody to wait for, a synchronous simulator keeps the clock's pace.
    waiting = cfg_.synch && protocol_.waitingForDone();
    if (waiting) {
      doneDeadline = Clock::now() + std::chrono::milliseconds(kDoneTimeoutMs);
    } else {
      nextStep += step;
      if (nextStep < Clock::now()) nextStep = Clock::now() + step;
    }
  }
  drain(kFinalWaitMs);
  return 0;
}

}  // namespace fieldsim
