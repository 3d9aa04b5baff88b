/*
 * Reads a game log through zlib's gz interface into a buffer that grows as needed. nextLine
 * searches [mBegin, mEnd) for a line end and calls fill for more data. fill moves the unfinished
 * line to the front and reads after it. A view that nextLine returns points into the buffer, so it
 * stays valid only until the next call.
 */
#include "gamelog/GameLogFile.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace {
// 1 << 18 is 262144 bytes, used both for zlib's buffer and for the starting size of mBuffer.
constexpr std::size_t kChunk = 1 << 18;
}

GameLogFile::~GameLogFile() {
  if (mFile != nullptr) gzclose(static_cast<gzFile>(mFile));
}

bool GameLogFile::open(const std::string& strPath, std::string* strError) {
  // Cleared so that a failure that sets no errno is reported as a lack of memory.
  errno = 0;
  // gzopen reads a plain file as it is and a gzip file inflated.
  gzFile file = gzopen(strPath.c_str(), "rb");
  if (file == nullptr) {
    if (strError != nullptr)
      *strError = "cannot open " + strPath + ": " +
                  (errno != 0 ? std::strerror(errno) : "not enough memory");
    return false;
  }
  gzbuffer(file, kChunk);
  mFile = file;
  mBuffer.assign(kChunk, '\0');
  return true;
}

bool GameLogFile::fill() {
  if (mEof || mFile == nullptr) return false;
  // Keep the unfinished line at the front and read after it.
  std::size_t iKept = mEnd - mBegin;
  if (mBegin > 0) {
    std::memmove(mBuffer.data(), mBuffer.data() + mBegin, iKept);
    mBegin = 0;
    mEnd = iKept;
  }
  // Doubles when less than half a chunk is free. With 262144 bytes and a 200000-byte line kept,
  // 62144 < 131072, so the buffer grows to 524288.
  if (mBuffer.size() - mEnd < kChunk / 2) mBuffer.resize(mBuffer.size() * 2);
  int iRead = gzread(static_cast<gzFile>(mFile), mBuffer.data() + mEnd,
                     static_cast<unsigned>(mBuffer.size() - mEnd));
  if (iRead <= 0) {
    mEof = true;
    int iErr = 0;
    const char* strMessage = gzerror(static_cast<gzFile>(mFile), &iErr);
    // gzread returns 0 at a clean end; only a negative result or a zlib error sets the cut reason.
    if (iRead < 0 || (iErr != Z_OK && iErr != Z_STREAM_END))
      mCutReason = strMessage != nullptr ? strMessage : "read error";
    return false;
  }
  mEnd += static_cast<std::size_t>(iRead);
  return true;
}

bool GameLogFile::nextLine(std::string_view& line) {
  std::size_t iSearch = mBegin;
  for (;;) {
    const char* pStart = mBuffer.data() + iSearch;
    const void* pNewline = std::memchr(pStart, '\n', mEnd - iSearch);
    if (pNewline != nullptr) {
      std::size_t iLineEnd =
          static_cast<std::size_t>(static_cast<const char*>(pNewline) - mBuffer.data());
      line = std::string_view(mBuffer.data() + mBegin, iLineEnd - mBegin);
      mBegin = iLineEnd + 1;
      ++mLineNumber;
      mLastUnended = false;
      return true;
    }
    // Saved before fill moves the data, so the search resumes after the bytes already scanned
    // instead of rescanning them.
    std::size_t iScanned = mEnd - mBegin;
    if (!fill()) break;
    iSearch = mBegin + iScanned;
  }
  // The data ended inside a line: its remainder is given once, flagged as unended.
  if (mBegin == mEnd) return false;
  line = std::string_view(mBuffer.data() + mBegin, mEnd - mBegin);
  mBegin = mEnd;
  ++mLineNumber;
  mLastUnended = true;
  return true;
}
