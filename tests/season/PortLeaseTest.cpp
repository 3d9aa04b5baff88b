// Ports leased for matches: leases held at once never share a port, a port another program
// holds is passed over, and a lease's locks end with it (a dead holder's locks go with it).

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <vector>

#include "season/PortLease.h"
#include "support/ScratchDir.h"

namespace {

// A UDP socket bound to the port on every address, as a server binds it; -1 when it cannot.
int bindUdp(int port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  ::close(fd);
  return -1;
}

TEST(PortLease, LeasesNeverShareAPortAndPassOverPortsTaken) {
  support::ScratchDir dir("season-ports");
  std::vector<PortLease> leases;
  std::set<int> ports;
  for (int n = 0; n < 40; ++n) {
    std::optional<PortLease> lease = PortLease::take(3, dir.file("locks"));
    ASSERT_TRUE(lease.has_value());
    for (int port = lease->first(); port < lease->first() + 3; ++port)
      EXPECT_TRUE(ports.insert(port).second) << "port " << port << " leased twice";
    leases.push_back(std::move(*lease));
  }
  // Each leased port is still free to bind for its server.
  for (int port : ports) {
    const int fd = bindUdp(port);
    EXPECT_GE(fd, 0) << port;
    if (fd >= 0) ::close(fd);
  }

  // A held lease's lock files cannot be taken; once the lease ends they can, by anyone.
  const int first = leases.front().first();
  auto lockable = [&](int port) {
    const int fd = ::open(dir.file("locks/" + std::to_string(port)).c_str(), O_RDWR);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return free;
  };
  for (int port = first; port < first + 3; ++port) EXPECT_FALSE(lockable(port)) << port;
  leases.erase(leases.begin());
  for (int port = first; port < first + 3; ++port) EXPECT_TRUE(lockable(port)) << port;
  EXPECT_FALSE(lockable(leases.front().first()));
}

TEST(PortLease, APortAnotherProgramHoldsIsPassedOver) {
  support::ScratchDir dir("season-ports");
  // One port bound by "another program": no lease of many includes it.
  std::optional<PortLease> probe = PortLease::take(1, dir.file("locks"));
  ASSERT_TRUE(probe.has_value());
  const int taken = probe->first();
  probe.reset();
  const int fd = bindUdp(taken);
  ASSERT_GE(fd, 0);
  for (int n = 0; n < 3000; ++n) {
    std::optional<PortLease> lease = PortLease::take(2, dir.file("locks"));
    ASSERT_TRUE(lease.has_value());
    EXPECT_FALSE(taken >= lease->first() && taken < lease->first() + 2) << "bound port leased";
  }
  ::close(fd);
}

}  // namespace
