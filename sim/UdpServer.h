#pragma once
// The simulator on the network: the two well-known UDP ports on loopback, one port of its own
// for every client, and the pacing of the simulator steps (by the clock, or in synchronous
// mode by the clients' (done)).
#include <netinet/in.h>

#include <string>
#include <vector>

#include "Protocol.h"
#include "SimConfig.h"

namespace fieldsim {

constexpr std::size_t kDatagramSize = 8192;
constexpr int kDoneTimeoutMs = 1250;  // longest wait for (done) in synchronous mode
constexpr int kMaxMissedCycles = 20;  // missed cycles in a row after which the simulator quits
constexpr int kFinalWaitMs = 500;     // silence after time over before the process ends

class UdpServer {
 public:
  UdpServer(const SimConfig& cfg, Protocol& protocol);
  ~UdpServer();
  UdpServer(const UdpServer&) = delete;
  UdpServer& operator=(const UdpServer&) = delete;

  // Binds the two well-known ports; false with a message when one is taken.
  bool open(std::string& error);
  // Runs the match to its end. 0 after time over, 1 when the clients stopped answering.
  int run();
  // Cycles played from the moment the clock first reached cycle 1 to the end of run(), and the
  // seconds they took (0 and 0 when the clock never moved).
  int cyclesTimed() const { return cyclesTimed_; }
  double secondsTimed() const { return secondsTimed_; }

 private:
  struct Endpoint {
    int fd = -1;
    sockaddr_in peer{};
  };

  void receiveAll(int fd, Role role);
  void receiveFromClient(std::size_t index);
  void flush();
  void sendText(int fd, const sockaddr_in& to, const std::string& text);
  // n texts to one peer, in order, in as few system calls as the kernel allows.
  void sendTexts(int fd, const sockaddr_in& to, const Outgoing* texts, std::size_t n);
  bool isClientAddress(const sockaddr_in& a, Role role) const;
  // Waits up to timeoutMs for datagrams and handles all that came; the replies stay in the
  // outbox until the caller flushes.
  void waitFor(int timeoutMs);
  void drain(int ms);

  SimConfig cfg_;
  Protocol& protocol_;
  int cyclesTimed_ = 0;
  double secondsTimed_ = 0;
  int trainerFd_ = -1;
  int coachFd_ = -1;
  std::vector<Endpoint> clients_;  // indexed by the protocol's client id
  std::vector<Role> roles_;
  std::vector<char> buffer_;
};

}  // namespace fieldsim
