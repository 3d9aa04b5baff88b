#pragma once
// A UDP relay on loopback that stands between a client and the simulator: the client takes the
// relay's port for the server's, so the relay's address is "the server" to it. Every datagram
// goes through unchanged; after each one it passes to the client, a hook may send more
// datagrams to the client, from the relay's own address or from elsewhere.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace faulttest {

// A UDP socket bound to a loopback address and an ephemeral port.
class LoopbackSocket {
 public:
  explicit LoopbackSocket(const char* strAddress = "127.0.0.1") {
    mFd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, strAddress, &a.sin_addr);
    mBound = mFd >= 0 && ::bind(mFd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~LoopbackSocket() {
    if (mFd >= 0) ::close(mFd);
  }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  bool isBound() const { return mBound; }
  int fd() const { return mFd; }
  int port() const {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(mFd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
  }
  // Sends the bytes as they stand (a text that should end in a zero carries it itself).
  void sendTo(const sockaddr_in& to, const std::string& bytes) const {
    ::sendto(mFd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }

 private:
  int mFd = -1;
  bool mBound = false;
};

inline sockaddr_in loopbackAddress(int iPort) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(iPort));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// The text as the server sends it: with its terminating zero.
inline std::string withZero(const std::string& strText) {
  return strText + std::string(1, '\0');
}

class UdpRelay {
 public:
  // Called on the relay's thread after each datagram passed to the client: the text (without
  // its zero), the relay's socket towards the client and the client's address.
  using Hook = std::function<void(const std::string& strText, const LoopbackSocket& toClient,
                                  const sockaddr_in& client)>;

  // Relays to the server's well-known port; later datagrams go to the port it answers from.
  UdpRelay(int iServerPort, Hook hook)
      : mServer(loopbackAddress(iServerPort)), mHook(std::move(hook)) {
    if (mFront.isBound() && mBack.isBound()) mThread = std::thread([this] { run(); });
  }
  ~UdpRelay() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
  }
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  bool isRunning() const { return mThread.joinable(); }
  // The port the client is to take for the server's.
  int port() const { return mFront.port(); }

 private:
  void run() {
    std::vector<char> buffer(65536);
    sockaddr_in client{};
    bool bClientKnown = false;
    while (!mStop) {
      pollfd fds[2] = {{mFront.fd(), POLLIN, 0}, {mBack.fd(), POLLIN, 0}};
      if (::poll(fds, 2, 50) <= 0) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      if (fds[0].revents & POLLIN) {
        ssize_t n = ::recvfrom(mFront.fd(), buffer.data(), buffer.size(), 0,
                               reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) continue;
        client = from;
        bClientKnown = true;
        mBack.sendTo(mServer, std::string(buffer.data(), static_cast<std::size_t>(n)));
      }
      len = sizeof from;
      if (fds[1].revents & POLLIN) {
        ssize_t n = ::recvfrom(mBack.fd(), buffer.data(), buffer.size(), 0,
                               reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0 || !bClientKnown) continue;
        mServer = from;  // the server's port for this client
        std::string bytes(buffer.data(), static_cast<std::size_t>(n));
        mFront.sendTo(client, bytes);
        mHook(std::string(bytes.c_str()), mFront, client);
      }
    }
  }

  LoopbackSocket mFront;  // the client's side: "the server" as the client sees it
  LoopbackSocket mBack;   // the server's side: the client as the server sees it
  sockaddr_in mServer;
  Hook mHook;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

}  // namespace faulttest
