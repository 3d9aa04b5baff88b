#pragma once
// A UDP socket on loopback that takes what a client under measure sends, as the server would.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

class RecordingPeer {
 public:
  RecordingPeer() {
    mFd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(mFd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(mFd, reinterpret_cast<sockaddr*>(&a), &len);
    mPort = ntohs(a.sin_port);
  }
  ~RecordingPeer() { close(mFd); }
  RecordingPeer(const RecordingPeer&) = delete;
  RecordingPeer& operator=(const RecordingPeer&) = delete;

  int port() const { return mPort; }
  // The texts received so far, forgotten once read.
  std::vector<std::string> take() {
    std::vector<std::string> texts;
    char buf[4096];
    for (ssize_t n; (n = recv(mFd, buf, sizeof(buf), MSG_DONTWAIT)) > 0;)
      texts.emplace_back(buf, strnlen(buf, static_cast<std::size_t>(n)));
    return texts;
  }

 private:
  int mFd = -1;
  int mPort = 0;
};
