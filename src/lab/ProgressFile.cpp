/*
 * Reads the progress word, reconciles it with the series a run holds, and writes it back.
 * retrieve_experiment_progress tries the key form first and falls back to the older count. The
 * resolveSavedProgress overloads and startAnewWhenComplete turn the parsed SeriesProgress into the
 * finished experiments of the current series and report mismatches on a stream. isFinished joins a
 * SeriesProgress's three parts: a count covering the positions below mFirst, explicit positions,
 * and names.
 */
#include "lab/ProgressFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "lab/SeriesKeys.h"

namespace {

// Positions with a letter of their own: A to Z.
constexpr int kLetterCount = 26;

// The leading decimal integer of word, clamped to the int range; false when it has none.
bool leadingInt(const std::string& word, int* piValue) {
  const char* strStart = word.c_str();
  char* strEnd = nullptr;
  errno = 0;
  // strtol skips leading blanks and takes a sign, so "12abc" gives 12 and "abc" leaves strEnd at
  // strStart. Values past the long range come back as LONG_MAX or LONG_MIN and are clamped to int
  // below.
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
  // "lab/progress" gives "lab" and a bare name gives the working folder; a slash at 0 means the
  // root, since an empty prefix names no folder.
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return filename.substr(0, slash);
}

// A scenario's name: a lower-case letter, then lower-case letters, digits, '-' and '_'.
bool isNameKey(const std::string& key) {
  if (key.empty() || key[0] < 'a' || key[0] > 'z') return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  return true;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    // A signal before any byte is written is retried. A partial write advances written and loops
    // for the rest; 0 or any other error gives false.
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

bool SeriesProgress::fromKeys(const std::string& strWord, SeriesProgress* pProgress) {
  SeriesProgress progress;
  const std::vector<std::string> keys = selectionKeys(strWord);
  // selectionKeys drops empty items, so "A,,B" would otherwise pass. front and back need a
  // non-empty word, which the caller in this file reads with >>.
  const bool bEmptyItem =
      strWord.find(",,") != std::string::npos || strWord.front() == ',' || strWord.back() == ',';
  if (keys.empty() || bEmptyItem) return false;
  for (const std::string& key : keys) {
    // A count such as "3" splits to the key "3", which is neither a letter nor a name, so it fails
    // here and reaches leadingInt.
    if (letterPosition(key) < 0 && !isNameKey(key)) return false;
    progress.setFinished(key);
  }
  *pProgress = progress;
  return true;
}

bool SeriesProgress::isFinished(const std::string& strKey) const {
  const int iPosition = letterPosition(strKey);
  return iPosition >= 0 ? isFinished(iPosition) : mNames.count(strKey) > 0;
}

void SeriesProgress::setFinished(const std::string& strKey) {
  const int iPosition = letterPosition(strKey);
  if (iPosition >= 0)
    setFinished(iPosition);
  else if (!strKey.empty())
    mNames.insert(strKey);
}

std::vector<std::string> SeriesProgress::keysOutside(const std::vector<std::string>& keys) const {
  std::vector<std::string> outside;
  auto isIn = [&keys](const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  // A count counts the lettered series from its first experiment: when `keys` hold letters, the
  // count is theirs, and what it names beyond them is no experiment at all.
  const bool bCountIsOutside = std::none_of(
      keys.begin(), keys.end(), [](const std::string& k) { return letterPosition(k) >= 0; });
  for (int k = 0; k < kLetterCount; ++k) {
    const std::string letter(1, seriesLetter(k));
    // With mFirst 3 and keys {"shot-on-goal"}, A, B and C are outside. With keys {"A","B"} the
    // count is not outside, and only letters in mPositions that keys lack are listed.
    const bool bFinished = mPositions.count(k) > 0 || (bCountIsOutside && k < mFirst);
    if (bFinished && !isIn(letter)) outside.push_back(letter);
  }
  for (const std::string& name : mNames)
    if (!isIn(name)) outside.push_back(name);
  return outside;
}

SeriesProgress SeriesProgress::without(const std::vector<std::string>& keys) const {
  SeriesProgress rest;
  // Rebuilding from keysOutside turns any count into explicit letters, so the result's firstCount
  // is 0.
  for (const std::string& key : keysOutside(keys)) rest.setFinished(key);
  return rest;
}

std::string SeriesProgress::text(const std::vector<std::string>& seriesKeys) const {
  std::vector<std::string> finished;
  for (const std::string& key : seriesKeys)
    if (isFinished(key)) finished.push_back(key);
  const bool bAll = finished.size() == seriesKeys.size();
  return finished.empty() || bAll ? "0" : joinKeys(finished);
}

bool SeriesProgress::isFinished(int iPosition) const {
  return iPosition >= 0 && (iPosition < mFirst || mPositions.count(iPosition) > 0);
}

void SeriesProgress::setFinished(int iPosition) {
  // Positions the count already covers are skipped, which keeps mPositions apart from 0..mFirst-1,
  // so positionsFrom reports only letters named explicitly.
  if (iPosition >= 0 && !isFinished(iPosition)) mPositions.insert(iPosition);
}

std::set<int> SeriesProgress::positionsFrom(int iFrom) const {
  // For iFrom 9 and positions {1, 9, 12}, lower_bound starts at 9, giving {9, 12}: the letters J
  // and M.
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
  // Keys are tried first; fromKeys turns down a count, which then reaches leadingInt.
  if (SeriesProgress::fromKeys(word, &byLetters)) {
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
  // This only warns. isFinished still covers every position below the count, so a count of 12 on 9
  // experiments finishes all nine.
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
  // fsync runs before the rename, so the data is on the disk before the name points to it. fsync
  // and close run even after a failed write, so the descriptor is always closed.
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

std::set<std::string> resolveSavedProgress(const SeriesProgress& saved,
                                           const std::vector<std::string>& seriesKeys,
                                           std::ostream& out) {
  int nLetters = 0;
  for (const std::string& key : seriesKeys)
    if (letterPosition(key) >= 0) ++nLetters;
  const bool bBeyond = nLetters > 0 && saved.firstCount() > nLetters;
  if (bBeyond) {
    out << "WARN: Laboratory progress " << saved.firstCount() << " is beyond the " << nLetters
        << " experiments of the series, skipping them all" << std::endl;
  }
  const std::vector<std::string> unknown = saved.keysOutside(seriesKeys);
  if (!unknown.empty() && !bBeyond) {
    // seriesKeys.size() counts names as well as letters, so it can differ from the nLetters of the
    // warning above.
    out << "INFO: Laboratory progress names experiments the series of " << seriesKeys.size()
        << " does not have, kept for the runs that have them: " << joinKeys(unknown) << std::endl;
  }
  std::set<std::string> finished;
  for (const std::string& key : seriesKeys)
    if (saved.isFinished(key)) finished.insert(key);
  return finished;
}

SeriesProgress startAnewWhenComplete(const SeriesProgress& saved,
                                     const std::vector<std::string>& seriesKeys,
                                     const std::string& strProgressFile, std::ostream& out) {
  if (seriesKeys.empty() || saved.empty()) return saved;
  for (const std::string& key : seriesKeys)
    if (!saved.isFinished(key)) return saved;
  out << "INFO: The laboratory progress in \"" << strProgressFile
      << "\" names every experiment of the series finished: the series starts anew" << std::endl;
  // A saved "3" with keys A, B and C covers all three. Because the keys hold letters, keysOutside
  // leaves the count out and the result is empty, while a saved "ABC,shot" keeps "shot".
  return saved.without(seriesKeys);
}
