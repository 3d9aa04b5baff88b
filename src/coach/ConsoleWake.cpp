#include "coach/ConsoleWake.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

bool setFlags(int fd) {
  return fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) == 0 &&
         fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

ConsoleWake::ConsoleWake() {
  int fds[2];
  if (pipe(fds) != 0) return;
  if (!setFlags(fds[0]) || !setFlags(fds[1])) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  mRead = fds[0];
  mWrite = fds[1];
}

ConsoleWake::~ConsoleWake() {
  if (mRead >= 0) close(mRead);
  if (mWrite >= 0) close(mWrite);
}

void ConsoleWake::notify() {
  if (mWrite < 0) return;
  const char cByte = 1;
  // A full pipe is readable already: the byte that did not fit is not needed.
  ssize_t iIgnored = write(mWrite, &cByte, 1);
  (void)iIgnored;
}
