#pragma once
// Consecutive UDP ports for one match's server, held for the match's whole run. Each port is
// leased through a lock file (flock) in a folder every runner on the machine shares, so two
// matches of any seasons on one machine never get the same port, and the lease ends by itself
// when its holder dies; a port some other program holds (it cannot be bound here) is passed
// over. A server that still finds its port taken (a program outside the leases took it in the
// meantime) is started again on a fresh lease.

#include <optional>
#include <string>
#include <vector>

// Whether a UDP socket can be bound to the port on every address now; false when no socket can
// be made at all. The runner asks it to lease a free port, and to see that a server it started has
// bound its ports (none of them can be bound any longer).
bool canBindUdp(int port);

class PortLease {
 public:
  PortLease(PortLease&& other) noexcept;
  PortLease& operator=(PortLease&& other) noexcept;
  PortLease(const PortLease&) = delete;
  PortLease& operator=(const PortLease&) = delete;
  ~PortLease();

  // `count` consecutive ports, free to bind now, leased through lock files in `strLockDir`
  // (made when missing); nothing when none were found.
  static std::optional<PortLease> take(int count, const std::string& strLockDir);

  int first() const { return mFirst; }

  // The lock folder the runners share: $TMPDIR or /tmp, then season-ports.
  static std::string defaultLockDir();

 private:
  PortLease(int first, std::vector<int> fds) : mFirst(first), mFds(std::move(fds)) {}
  void release();

  int mFirst = 0;
  std::vector<int> mFds;
};
