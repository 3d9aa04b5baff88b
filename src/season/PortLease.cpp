/*
 * Leases a block of consecutive UDP ports by holding one flock lock file per port in a shared
 * folder and checking that each port can be bound right now. take draws a random first port, then
 * locks and probes the ports in order. When every port passes, it keeps all the lock descriptors
 * in a PortLease; otherwise it closes them and tries another start. A lease holds its descriptors
 * until it is destroyed or assigned over, and release closes them, which ends the locks.
 */
#include "season/PortLease.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

namespace {

// Lease range, inclusive at both ends, and the number of random starts take tries before it gives
// up.
constexpr int kLowest = 20000;
constexpr int kHighest = 59999;
constexpr int kAttempts = 200;

// The lock of one port, held; -1 when another holder has it.
int lockPort(const std::string& dir, int port) {
  const std::string path = dir + "/" + std::to_string(port);
  // O_CREAT lets any runner make the lock file on first use; the lease is the flock on the open
  // file, so a file left behind holds nothing.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  // LOCK_NB makes a port another holder has fail at once instead of waiting for it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool canBindUdp(int port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

PortLease::PortLease(PortLease&& other) noexcept
    : mFirst(other.mFirst), mFds(std::move(other.mFds)) {
  // Emptying the source ensures its destructor cannot close the descriptors this lease now owns.
  other.mFds.clear();
}

PortLease& PortLease::operator=(PortLease&& other) noexcept {
  if (this != &other) {
    // The current lease's locks are closed before this object takes over the other's.
    release();
    mFirst = other.mFirst;
    mFds = std::move(other.mFds);
    other.mFds.clear();
  }
  return *this;
}

PortLease::~PortLease() {
  release();
}

void PortLease::release() {
  for (int fd : mFds) ::close(fd);
  mFds.clear();
}

std::string PortLease::defaultLockDir() {
  const char* tmp = std::getenv("TMPDIR");
  // TMPDIR is used only when it is an absolute path; otherwise the folder falls back to /tmp.
  return std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/season-ports";
}

std::optional<PortLease> PortLease::take(int count, const std::string& strLockDir) {
  // A folder every user's runner may lock in, as /tmp itself.
  if (::mkdir(strLockDir.c_str(), 01777) == 0) ::chmod(strLockDir.c_str(), 01777);
  std::random_device device;
  // Mixing the pid into the seed keeps runners started at the same moment from drawing the same
  // starts.
  std::mt19937 random(device() ^ static_cast<unsigned>(::getpid()));
  // The highest start leaves room for the whole block. For example, count 3 gives starts up to
  // 59997, so the ports are 59997 to 59999.
  std::uniform_int_distribution<int> pick(kLowest, kHighest - count + 1);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int first = pick(random);
    std::vector<int> fds;
    bool ok = true;
    // The inner loop stops at the first port that cannot be locked or bound.
    for (int port = first; ok && port < first + count; ++port) {
      const int fd = lockPort(strLockDir, port);
      // A lock that was taken is kept even when the bind check then fails, so that the loop at the
      // end of the attempt closes it.
      if (fd >= 0) fds.push_back(fd);
      ok = fd >= 0 && canBindUdp(port);
    }
    if (ok) return PortLease(first, std::move(fds));
    for (int fd : fds) ::close(fd);
  }
  return std::nullopt;
}
