#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "link/Connection.h"
#include "link/SenseHandler.h"
#include "runtime/Logger.h"
#include "runtime/Parse.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "support/ReceiverWiring.h"
#include "support/TranscriptLines.h"
#include "worldmodel/WorldModel.h"

namespace linktest {

using ::transcriptLines;

// The first line of the online coach's transcript that begins with `head`.
inline std::string coachLine(const std::string& head) {
  std::vector<std::string> lines = transcriptLines("online-coach.txt", head);
  return lines.empty() ? std::string() : lines.front();
}

// Collects what is written to the standard output or the error stream, by the C streams and the
// C++ streams alike, while it lives: the stream's file descriptor is pointed at a temporary file.
class OutputCapture {
 public:
  // stream is stdout or stderr.
  explicit OutputCapture(std::FILE* stream) : m_stream(stream), m_iFd(fileno(stream)) {
    flushAll();
    m_file = std::tmpfile();
    m_iSaved = dup(m_iFd);
    if (m_file != nullptr) dup2(fileno(m_file), m_iFd);
  }
  ~OutputCapture() { restore(); }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Everything written so far; the stream goes back to where it went before.
  std::string text() {
    restore();
    return m_strText;
  }

 private:
  void flushAll() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(m_stream);
  }

  void restore() {
    if (m_iSaved < 0) return;
    flushAll();
    dup2(m_iSaved, m_iFd);
    close(m_iSaved);
    m_iSaved = -1;
    if (m_file == nullptr) return;
    std::rewind(m_file);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof(buf), m_file)) > 0;)
      m_strText.append(buf, n);
    std::fclose(m_file);
    m_file = nullptr;
  }

  std::FILE* m_stream;
  int m_iFd;
  std::FILE* m_file = nullptr;
  int m_iSaved = -1;
  std::string m_strText;
};

// Points the process-wide Log at a buffer with the given level switched on. Levels cannot be
// switched off again, so afterwards the log goes to a sink that nobody reads.
class LogCapture {
 public:
  explicit LogCapture(int iLevel) {
    Log.addLogLevel(iLevel);
    Log.setOutputStream(m_buffer);
  }
  ~LogCapture() {
    static std::ostringstream sink;
    sink.str("");
    Log.setOutputStream(sink);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return m_buffer.str(); }

 private:
  std::ostringstream m_buffer;
};

inline int countOccurrences(const std::string& text, const std::string& part) {
  int iCount = 0;
  for (std::size_t i = text.find(part); i != std::string::npos; i = text.find(part, i + 1))
    ++iCount;
  return iCount;
}

// The world model of an online coach of "Vorlaxa" and a message receiver without a socket: the
// handlers are called on plain texts.
using CoachWorld = support::ReceiverWiring<WorldModel>;

// A plain UDP socket on a loopback address, standing in for the server or for an intruder.
// Its receives time out, so a test never hangs on a datagram that does not come.
class UdpPeer {
 public:
  explicit UdpPeer(const char* strAddress = "127.0.0.1") {
    m_fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr = makeAddress(strAddress, 0);
    m_bBound = m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    timeval timeout = {5, 0};
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  }
  ~UdpPeer() {
    if (m_fd >= 0) close(m_fd);
  }
  UdpPeer(const UdpPeer&) = delete;
  UdpPeer& operator=(const UdpPeer&) = delete;

  bool isBound() const { return m_bBound; }

  int port() const {
    sockaddr_in addr;
    socklen_t len = sizeof(addr);
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
  }

  // Sends the text with its terminating zero, as the server does.
  void sendText(int iPort, const std::string& strText) {
    sendTo(iPort, strText + std::string(1, '\0'));
  }

  // Sends exactly these bytes as one datagram to a loopback port.
  void sendTo(int iPort, const std::string& strBytes) {
    sockaddr_in to = makeAddress("127.0.0.1", iPort);
    ASSERT_EQ(static_cast<ssize_t>(strBytes.size()),
              sendto(m_fd, strBytes.data(), strBytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                     sizeof(to)));
  }

  // The bytes of the next datagram (empty after the time-out, or at once without bWait),
  // noting the sender's port.
  std::string receive(int* piFromPort = nullptr, bool bWait = true) {
    std::vector<char> buf(10000);
    sockaddr_in from;
    socklen_t len = sizeof(from);
    ssize_t n = recvfrom(m_fd, buf.data(), buf.size(), bWait ? 0 : MSG_DONTWAIT,
                         reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) return std::string();
    if (piFromPort != nullptr) *piFromPort = ntohs(from.sin_port);
    return std::string(buf.data(), n);
  }

  // Whether a datagram is waiting. Loopback delivers within the sending call, so a datagram
  // sent before this call is already there.
  bool hasPending() {
    char c;
    return recv(m_fd, &c, 1, MSG_DONTWAIT | MSG_PEEK) >= 0;
  }

 private:
  static sockaddr_in makeAddress(const char* strAddress, int iPort) {
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(iPort));
    inet_pton(AF_INET, strAddress, &addr.sin_addr);
    return addr;
  }

  int m_fd = -1;
  bool m_bBound = false;
};

inline std::string withZero(const std::string& str) {
  return str + std::string(1, '\0');
}

}  // namespace linktest
