// The fastest trainer there can be, the baseline of bench/system/throughput: it connects to a
// simulator's trainer port, turns the global view on and answers every (think) with (done) at
// once, doing nothing else, until the simulator falls silent. It starts each half (the
// simulator waits for the trainer's kick-off), as a trainer running experiments would set play
// on at once.
//
// With EXTRA, a number of datagrams a cycle (fractions spread over the cycles), it also sends
// that many ball moves before each (done), each answered by the simulator, so that it carries
// the traffic of a laboratory series and nothing of its work.
//
//   minimal_trainer HOST PORT [EXTRA]
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSilenceSeconds = 3;

bool sendText(int fd, const sockaddr_in& to, const char* text) {
  size_t len = std::strlen(text) + 1;
  return sendto(fd, text, len, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) ==
         static_cast<ssize_t>(len);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: minimal_trainer HOST PORT [EXTRA]\n");
    return 2;
  }
  const double dExtra = argc == 4 ? std::atof(argv[3]) : 0.0;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(argv[1], argv[2], &hints, &found) != 0 || found == nullptr) {
    std::fprintf(stderr, "minimal_trainer: cannot resolve %s:%s\n", argv[1], argv[2]);
    return 1;
  }
  sockaddr_in server;
  std::memcpy(&server, found->ai_addr, sizeof(server));
  freeaddrinfo(found);

  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  timeval silence = {kSilenceSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &silence, sizeof(silence));
  sendText(fd, server, "(init (version 12))");

  char buf[8192];
  long cycles = 0;
  long extraSent = 0;
  double dOwed = 0;  // extra datagrams due but not yet sent
  bool bStarted = false;
  for (;;) {
    sockaddr_in from{};
    socklen_t fromLen = sizeof(from);
    ssize_t n = recvfrom(fd, buf, sizeof(buf) - 1, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0) break;  // the simulator fell silent: the match is over
    if (from.sin_addr.s_addr != server.sin_addr.s_addr) continue;
    server.sin_port = from.sin_port;  // the simulator answers from a port of its own
    buf[n] = '\0';
    if (!bStarted) {
      bStarted = true;
      sendText(fd, server, "(eye on)");
      sendText(fd, server, "(ear on)");
      sendText(fd, server, "(start)");
    }
    if (std::strstr(buf, "half_time") != nullptr) sendText(fd, server, "(start)");
    if (std::strncmp(buf, "(think)", 7) == 0) {
      for (dOwed += dExtra; dOwed >= 1; dOwed -= 1, ++extraSent)
        sendText(fd, server, "(move (ball) 0 0)");
      sendText(fd, server, "(done)");
      ++cycles;
    }
  }
  close(fd);
  std::printf("minimal_trainer: answered %ld cycles, %ld extra datagrams\n", cycles, extraSent);
  return 0;
}
