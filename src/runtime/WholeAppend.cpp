#include "runtime/WholeAppend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string failure(const char* strStep) {
  return std::string(strStep) + ": " + std::strerror(errno);
}

// Writes every byte, going on after a short write or an interruption.
bool writeAll(int fd, const std::string& strText) {
  std::size_t iDone = 0;
  while (iDone < strText.size()) {
    ssize_t n = ::write(fd, strText.data() + iDone, strText.size() - iDone);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    iDone += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string appendWholeText(const std::string& strPath, const std::string& strText,
                            bool bStartAnew) {
  const int iFlags = O_WRONLY | O_CREAT | O_CLOEXEC | (bStartAnew ? O_TRUNC : O_APPEND);
  int fd = ::open(strPath.c_str(), iFlags, 0666);
  if (fd < 0) return failure("open");
  struct stat before {};
  const bool bSized = ::fstat(fd, &before) == 0;

  std::string strError;
  if (!writeAll(fd, strText)) strError = failure("write");
  // A file that cannot be synchronised (a pipe, a terminal, /dev/null) has no disk to reach.
  else if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
    strError = failure("fsync");
  if (!strError.empty() && bSized && S_ISREG(before.st_mode)) {
    // What went in part comes out again: the file ends where it ended before.
    if (::ftruncate(fd, before.st_size) != 0) strError += " (and could not be cut back)";
  }
  if (::close(fd) != 0 && strError.empty()) strError = failure("close");
  return strError;
}
