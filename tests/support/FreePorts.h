#pragma once
// Free ports of the loopback address for the servers the tests start, and the retry that makes
// them safe to use.
//
// Contract: a port handed out was bound here a moment ago (the kernel's choice, or the ports
// next to it bound explicitly) and released again, so it was free then; another process may
// still take it before the test's server binds it. So a server is started through
// startOnFreePorts: each try takes fresh ports and starts the server on them, and answers
// whether the server bound them (waitUntilBound tells it for a server that is a child process,
// by the sockets the child itself holds, so a port someone else took does not pass); a try
// that lost the race is followed by another.

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProgram.h"

namespace support {

enum class PortKind { kUdp, kTcp };

// A socket of the kind bound to the loopback address and port (0: the kernel's choice), or -1.
// iError gets errno of a failed bind.
inline int bindLoopback(PortKind kind, int iPort, int* piError = nullptr) {
  const int fd = ::socket(AF_INET, kind == PortKind::kUdp ? SOCK_DGRAM : SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(iPort));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (piError != nullptr) *piError = errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

inline int boundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
  return ntohs(address.sin_port);
}

// The first of iCount consecutive ports that were all free at once (bound here together, then
// released); -1 when none were found. One port is freePorts(kind, 1).
inline int freePorts(PortKind kind, int iCount) {
  for (int iTry = 0; iTry < 100; ++iTry) {
    std::vector<int> held;
    held.push_back(bindLoopback(kind, 0));
    const int iFirst = held.back() >= 0 ? boundPort(held.back()) : -1;
    bool bAll = iFirst > 0 && iFirst + iCount - 1 <= 65535;
    for (int k = 1; k < iCount && bAll; ++k) {
      held.push_back(bindLoopback(kind, iFirst + k));
      bAll = held.back() >= 0;
    }
    for (int fd : held)
      if (fd >= 0) ::close(fd);
    if (bAll) return iFirst;
  }
  return -1;
}

inline int freePort(PortKind kind) {
  return freePorts(kind, 1);
}

// Whether someone holds the port now: a bind of it here fails with "address in use".
inline bool isPortTaken(PortKind kind, int iPort) {
  int iError = 0;
  const int fd = bindLoopback(kind, iPort, &iError);
  if (fd >= 0) ::close(fd);
  return fd < 0 && iError == EADDRINUSE;
}

// The inodes of the sockets of the kind bound to the port, IPv4 and IPv6 (the kernel's tables
// in /proc/net).
inline std::set<std::string> socketInodes(PortKind kind, int iPort) {
  std::set<std::string> inodes;
  const std::string strTable = kind == PortKind::kUdp ? "/proc/net/udp" : "/proc/net/tcp";
  for (const std::string& strPath : {strTable, strTable + "6"}) {
    std::ifstream in(strPath);
    std::string strLine;
    std::getline(in, strLine);  // the header
    while (std::getline(in, strLine)) {
      // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
      std::istringstream fields(strLine);
      std::string strSlot, strLocal, strRemote, strState, strQueues, strTimer, strRetransmits,
          strUid, strTimeout, strInode;
      fields >> strSlot >> strLocal >> strRemote >> strState >> strQueues >> strTimer >>
          strRetransmits >> strUid >> strTimeout >> strInode;
      const std::size_t iColon = strLocal.rfind(':');
      if (iColon == std::string::npos || strInode.empty()) continue;
      if (std::stoi(strLocal.substr(iColon + 1), nullptr, 16) == iPort) inodes.insert(strInode);
    }
  }
  return inodes;
}

// Whether the process holds a socket of the kind bound to every one of the ports (Linux: its
// descriptors in /proc/PID/fd against the kernel's socket tables). A port someone else took
// does not count.
inline bool holdsPorts(pid_t pid, PortKind kind, std::initializer_list<int> ports) {
  std::set<std::string> held;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string strTarget = std::filesystem::read_symlink(entry.path(), ec).string();
    if (!ec && strTarget.rfind("socket:[", 0) == 0)
      held.insert(strTarget.substr(8, strTarget.size() - 9));
  }
  for (int iPort : ports) {
    bool bFound = false;
    for (const std::string& strInode : socketInodes(kind, iPort))
      bFound = bFound || held.count(strInode) > 0;
    if (!bFound) return false;
  }
  return true;
}

// Waits until the server `child` holds every one of `ports`; false when it ended first (it
// could not bind one) or the time ran out.
inline bool waitUntilBound(ChildProgram& child, PortKind kind, std::initializer_list<int> ports,
                           int iTimeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if (child.hasEnded()) return false;
    if (holdsPorts(child.pid(), kind, ports)) return true;
    ::usleep(20000);
  }
  return false;
}

// Runs tryStart up to iAttempts times, until it answers true: each try takes fresh free ports
// and starts its server on them, answering whether the server bound them. Whether one did.
inline bool startOnFreePorts(int iAttempts, const std::function<bool()>& tryStart) {
  for (int iAttempt = 0; iAttempt < iAttempts; ++iAttempt)
    if (tryStart()) return true;
  return false;
}

}  // namespace support
