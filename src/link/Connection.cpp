/*
 * Manages one UDP socket to the server. connect resolves the host, binds a local port the system
 * chooses and records the server's address. Sends go to that address, using the port the server
 * last answered from, and receives drop any datagram whose address, or after the first answer
 * whose port, differs. A receive timeout, stored separately, is applied again on each connect, so
 * a receive returns 0 instead of blocking forever. shutdownReceive makes a blocked receive return
 * -1.
 */
#include "link/Connection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "link/DatagramBatch.h"
#include "link/ReceivedDatagrams.h"
#include "runtime/Logger.h"

namespace {

// Looks the host up by name, or else takes it as a dotted IPv4 address.
bool resolveHost(const char* host, in_addr* pAddress) {
  addrinfo hints;
  memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* result = nullptr;
  // Only the first address the lookup returns is used; if the lookup fails, the text is tried as a
  // dotted IPv4 address.
  if (getaddrinfo(host, nullptr, &hints, &result) == 0 && result != nullptr) {
    *pAddress = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr;
    freeaddrinfo(result);
    return true;
  }
  return inet_pton(AF_INET, host, pAddress) == 1;
}

}  // namespace

// The maximum message size defaults to 2048 bytes, and the destination port stays 0 until connect.
Connection::Connection() : mDestPort(0), m_iMaxMsgSize(2048) {
  memset(&m_sock.serv_addr, 0, sizeof(m_sock.serv_addr));
}

Connection::Connection(const char* strHost, int iPort, int iMaxSize) : Connection() {
  m_iMaxMsgSize = iMaxSize;
  if (connect(strHost, iPort)) {
    Log.log(1, "(Connection:connection) Socket connection made with %s:%d", strHost, iPort);
  } else {
    Log.log(1, "(Connection:Connection) Could not create connection with %s:%d", strHost, iPort);
  }
}

Connection::~Connection() {
  disconnect();
}

bool Connection::connect(const char* host, int port) {
  // Any earlier socket is closed first, so a failed connect leaves the Connection unconnected
  // instead of still on the old server.
  disconnect();

  in_addr address;
  if (!resolveHost(host, &address)) {
    std::cerr << "(Connection::connect) Cannot find host " << host << std::endl;
    return false;
  }

  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    std::cerr << "(Connection::connect) Cannot create socket " << host << std::endl;
    return false;
  }

  sockaddr_in local;
  memset(&local, 0, sizeof(local));
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  // Port 0 lets the system pick a free local port.
  local.sin_port = htons(0);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) < 0) {
    close(fd);
    std::cerr << "(Connection::connect) Cannot bind local address " << host << std::endl;
    return false;
  }

  m_sock.socketfd = fd;
  memset(&m_sock.serv_addr, 0, sizeof(m_sock.serv_addr));
  m_sock.serv_addr.sin_family = AF_INET;
  m_sock.serv_addr.sin_addr = address;
  m_sock.serv_addr.sin_port = htons(static_cast<uint16_t>(port));
  mDestPort = m_sock.serv_addr.sin_port;
  // A new server address starts unanswered, so its first reply is accepted from any port.
  mServerAnswered = false;
  // The timeout chosen earlier through setReceiveTimeout carries over to the new socket.
  applyReceiveTimeout();
  return true;
}

void Connection::shutdownReceive() {
  // On an unconnected datagram socket the call reports ENOTCONN, yet it marks the receiving
  // side shut and wakes a blocked receive; that is all it is for here.
  if (m_sock.socketfd != -1) shutdown(m_sock.socketfd, SHUT_RD);
}

bool Connection::setReceiveTimeout(int iMilliseconds) {
  // Negative values become 0, which for SO_RCVTIMEO means no timeout, so receives block.
  mReceiveTimeoutMs = iMilliseconds < 0 ? 0 : iMilliseconds;
  // While unconnected, the value is only stored and the call reports true; connect applies it
  // later.
  return !isConnected() || applyReceiveTimeout();
}

bool Connection::applyReceiveTimeout() const {
  timeval timeout;
  // For example, 1500 ms becomes 1 second and 500000 microseconds.
  timeout.tv_sec = mReceiveTimeoutMs / 1000;
  timeout.tv_usec = (mReceiveTimeoutMs % 1000) * 1000;
  return setsockopt(m_sock.socketfd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) == 0;
}

void Connection::disconnect() {
  if (m_sock.socketfd != -1) {
    close(m_sock.socketfd);
    m_sock.socketfd = -1;
  }
}

bool Connection::isConnected() const {
  return m_sock.socketfd != -1;
}

sockaddr_in Connection::destination() const {
  sockaddr_in to = m_sock.serv_addr;
  // The port is the one the server last answered from, which may differ from the port passed to
  // connect.
  to.sin_port = mDestPort;
  return to;
}

bool Connection::sendMessage(const char* msg) {
  if (!isConnected()) return false;
  sockaddr_in to = destination();
  size_t len = strlen(msg) + 1;  // the terminating zero travels with the text
  ssize_t sent = sendto(m_sock.socketfd, msg, len, 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
  // A short send counts as a failure.
  return sent == static_cast<ssize_t>(len);
}

int Connection::sendMessages(const DatagramBatch& batch) {
  if (!isConnected() || batch.empty()) return 0;
  sockaddr_in to = destination();
  // The arrays are sized for the largest batch; every message shares the single destination
  // address in `to`.
  iovec parts[DatagramBatch::kMaxDatagrams];
  mmsghdr messages[DatagramBatch::kMaxDatagrams];
  memset(messages, 0, sizeof(messages));
  for (int i = 0; i < batch.size(); ++i) {
    parts[i].iov_base = const_cast<char*>(batch.text(i));
    parts[i].iov_len = batch.length(i);
    messages[i].msg_hdr.msg_name = &to;
    messages[i].msg_hdr.msg_namelen = sizeof(to);
    messages[i].msg_hdr.msg_iov = &parts[i];
    messages[i].msg_hdr.msg_iovlen = 1;
  }
  int iSentWhole = 0;
  int i = 0;
  while (i < batch.size()) {
    // sendmmsg may send fewer datagrams than asked, so the loop resumes at the first one not yet
    // sent.
    int n = sendmmsg(m_sock.socketfd, messages + i, static_cast<unsigned>(batch.size() - i), 0);
    if (n <= 0) {
      ++i;  // the kernel refused the datagram at i: it is lost, as a failed sendto would be
      continue;
    }
    for (int k = i; k < i + n; ++k)
      if (messages[k].msg_len == batch.length(k)) ++iSentWhole;
    i += n;
  }
  return iSentWhole;
}

int Connection::receiveMessage(char* msg, int maxsize) {
  // maxsize - 1 bytes are read, leaving room for the zero stored at msg[received].
  if (maxsize < 1) return -1;
  while (true) {
    sockaddr_in from;
    socklen_t fromLen = sizeof(from);
    ssize_t received = recvfrom(m_sock.socketfd, msg, maxsize - 1, 0,
                                reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (received < 0) {
      // A receive timeout shows up as EWOULDBLOCK or EAGAIN and is reported as 0 with an empty
      // msg.
      if (errno == EWOULDBLOCK || errno == EAGAIN) {
        msg[0] = '\0';
        return 0;
      }
      // Any other error, such as a socket that is not open, returns -1.
      return -1;
    }
    if (received == 0 && fromLen == 0) return -1;  // no sender: the receiving side was shut
    if (!acceptFrom(from)) {
      msg[0] = '\0';  // not the server: neither returned nor followed; wait for the next datagram
      continue;
    }
    msg[received] = '\0';
    // An empty datagram from the server returns 0, the same result as a timeout.
    return received > 0 ? 1 : 0;
  }
}

int Connection::receiveMessages(ReceivedDatagrams& inbox) {
  constexpr int kMax = ReceivedDatagrams::kMaxDatagrams;
  mmsghdr headers[kMax];
  iovec parts[kMax];
  sockaddr_in from[kMax];
  while (true) {
    // The inbox is cleared on each pass, so a pass that keeps nothing starts the next one empty.
    inbox.clear();
    memset(headers, 0, sizeof(headers));
    for (int i = 0; i < kMax; ++i) {
      parts[i].iov_base = inbox.buffer(i);
      // One byte of each buffer is kept for the terminating zero.
      parts[i].iov_len = ReceivedDatagrams::kBufferSize - 1;
      headers[i].msg_hdr.msg_name = &from[i];
      headers[i].msg_hdr.msg_namelen = sizeof(from[i]);
      headers[i].msg_hdr.msg_iov = &parts[i];
      headers[i].msg_hdr.msg_iovlen = 1;
    }
    // Waits for the first datagram only; the rest are those already queued.
    int n = recvmmsg(m_sock.socketfd, headers, kMax, MSG_WAITFORONE, nullptr);
    // A timeout gives 0 and any other error -1; nothing is kept from a failed call.
    if (n < 0) return errno == EWOULDBLOCK || errno == EAGAIN ? 0 : -1;
    for (int i = 0; i < n; ++i) {
      const std::size_t received = headers[i].msg_len;
      if (received == 0 && headers[i].msg_hdr.msg_namelen == 0)  // the receiving side was shut
        return inbox.size() > 0 ? inbox.size() : -1;
      if (!acceptFrom(from[i])) continue;
      // Each kept datagram is zero-terminated in place, in its own buffer.
      inbox.buffer(i)[received] = '\0';
      inbox.keep(i);
    }
    // When every datagram received came from another sender, the loop waits again instead of
    // returning 0.
    if (inbox.size() > 0) return inbox.size();
  }
}

bool Connection::acceptFrom(const sockaddr_in& from) {
  if (!isFromServer(from)) {
    char strFrom[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &from.sin_addr, strFrom, sizeof(strFrom));
    Log.log(1, "(Connection::receiveMessage) dropped a datagram from %s:%d", strFrom,
            ntohs(from.sin_port));
    return false;
  }
  // Later sends go to the port this answer came from.
  mDestPort = from.sin_port;
  mServerAnswered = true;
  return true;
}

bool Connection::isFromServer(const sockaddr_in& from) const {
  if (from.sin_family != AF_INET || from.sin_addr.s_addr != m_sock.serv_addr.sin_addr.s_addr)
    return false;
  // Before the first answer, any port on the server's address is accepted; after it, only the
  // recorded port is.
  return !mServerAnswered || from.sin_port == mDestPort;
}

void Connection::show(std::ostream& os) const {
  // Reports only whether a socket is open.
  os << (isConnected() ? "Connected" : "Not connected") << "\n";
}
