#include "lab/ProgressFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Positions with a letter of their own: A to Z.
constexpr int kLetterCount = 26;

// The leading decimal integer of word, clamped to the int range; false when it has none.
bool leadingInt(const std::string& word, int* piValue) {
  const char* strStart = word.c_str();
  char* strEnd = nullptr;
  errno = 0;
  long value = std::strtol(strStart, &strEnd, 10);
  if (strEnd == strStart) return false;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  *piValue = static_cast<int>(value);
  return true;
}

// The folder of filename, to make the rename itself durable.
std::string folderOf(const std::string& filename) {
  std::string::size_type slash = filename.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return filename.substr(0, slash);
}

bool writeAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool SeriesProgress::fromLetters(const std::string& strLetters, SeriesProgress* pProgress) {
  SeriesProgress progress;
  for (char letter : strLetters) {
    if (letter < 'A' || letter > 'Z') return false;
    progress.setFinished(letter - 'A');
  }
  if (strLetters.empty()) return false;
  *pProgress = progress;
  return true;
}

bool SeriesProgress::isFinished(int iPosition) const {
  return iPosition >= 0 && (iPosition < mFirst || mPositions.count(iPosition) > 0);
}

void SeriesProgress::setFinished(int iPosition) {
  if (iPosition >= 0 && !isFinished(iPosition)) mPositions.insert(iPosition);
}

std::set<int> SeriesProgress::positionsFrom(int iFrom) const {
  std::set<int> beyond(mPositions.lower_bound(iFrom), mPositions.end());
  return beyond;
}

std::string SeriesProgress::text(int nExperiments) const {
  std::string letters;
  for (int k = 0; k < nExperiments && k < kLetterCount; ++k)
    if (isFinished(k)) letters += static_cast<char>('A' + k);
  const bool bAll = static_cast<int>(letters.size()) == nExperiments;
  return letters.empty() || bAll ? "0" : letters;
}

SeriesProgress retrieve_experiment_progress(const std::string& filename) {
  std::ifstream in(filename);
  if (!in) {
    std::cout << "INFO: Temporary laboratory file not found \"" << filename << "\"" << std::endl;
    return SeriesProgress();
  }
  std::string word;
  if (!(in >> word)) return SeriesProgress();
  SeriesProgress byLetters;
  if (SeriesProgress::fromLetters(word, &byLetters)) {
    std::cout << "The laboratory will continue after the finished experiments " << word
              << std::endl;
    return byLetters;
  }
  int iProgress = 0;
  if (!leadingInt(word, &iProgress)) {
    std::cout << "No experiments given, starting, if enabled, from first position" << std::endl;
    return SeriesProgress();
  }
  if (iProgress < 0) {
    std::cout << "WARN: Laboratory progress " << iProgress << " in \"" << filename
              << "\" is negative, starting from the first experiment" << std::endl;
    return SeriesProgress();
  }
  std::cout << "The laboratory will continue at experiment " << iProgress << std::endl;
  return SeriesProgress(iProgress);
}

std::set<int> resolveSavedProgress(const SeriesProgress& saved, int nExperiments,
                                   std::ostream& out) {
  if (saved.firstCount() > nExperiments) {
    out << "WARN: Laboratory progress " << saved.firstCount() << " is beyond the " << nExperiments
        << " experiments of the series, skipping them all" << std::endl;
  }
  const std::set<int> beyond = saved.positionsFrom(nExperiments);
  if (!beyond.empty()) {
    out << "WARN: Laboratory progress names experiments the series of " << nExperiments
        << " does not have: ";
    for (int iPosition : beyond) out << static_cast<char>('A' + iPosition);
    out << std::endl;
  }
  std::set<int> finished;
  for (int k = 0; k < nExperiments; ++k)
    if (saved.isFinished(k)) finished.insert(k);
  return finished;
}

bool writeProgressFile(const std::string& filename, const std::string& text) {
  const std::string tempName = filename + ".tmp";
  int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool bWritten = writeAll(fd, text + "\n");
  bWritten = fsync(fd) == 0 && bWritten;
  bWritten = close(fd) == 0 && bWritten;
  if (!bWritten || std::rename(tempName.c_str(), filename.c_str()) != 0) {
    unlink(tempName.c_str());
    return false;
  }
  // The rename is durable once the folder is on the disk; failing that, the file is still whole.
  int dirFd = open(folderOf(filename).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}
