/*
 * Creates a uniquely named scratch file beside the target, writes the whole content to it, flushes
 * it to disk, closes it and renames it over the target. The first failing step's errno is kept,
 * and every later step except the close is skipped. On any failure the scratch file is unlinked,
 * so only an untouched target or a complete new one ever sits at the path.
 */
#include "matchreport/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A new file beside `strPath`, created exclusively with the permissions any file the user makes
// gets (0666 less the umask); -1 when none could be made.
int createScratch(const std::string& strPath, std::string& strScratch) {
  // The process id plus this shared counter keeps names distinct across processes and threads. A
  // name that already exists (EEXIST) moves on to the next, for up to 100 tries; any other open
  // error returns at once.
  static std::atomic<unsigned> counter{0};
  for (int iTry = 0; iTry < 100; ++iTry) {
    strScratch = strPath + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    const int fd = open(strScratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string writeFileAtomically(const std::string& strPath, const std::string& strContent) {
  std::string strScratch;
  const int fd = createScratch(strPath, strScratch);
  if (fd < 0) return strPath + ": cannot write beside it: " + std::strerror(errno);
  std::size_t iDone = 0;
  int iError = 0;
  while (iDone < strContent.size()) {
    const ssize_t n = write(fd, strContent.data() + iDone, strContent.size() - iDone);
    if (n < 0 && errno == EINTR) continue;
    // A write that reports zero bytes would make no progress, so it is treated as an EIO failure.
    if (n <= 0) {
      iError = n < 0 ? errno : EIO;
      break;
    }
    iDone += static_cast<std::size_t>(n);
  }
  if (iError == 0 && fsync(fd) != 0) iError = errno;
  if (close(fd) != 0 && iError == 0) iError = errno;
  if (iError == 0 && std::rename(strScratch.c_str(), strPath.c_str()) != 0) iError = errno;
  if (iError != 0) {
    unlink(strScratch.c_str());
    return strPath + ": cannot write: " + std::strerror(iError);
  }
  return "";
}
