#pragma once

#include <string>
#include <string_view>
#include <vector>

// A game log file read line by line, plain or gzip-compressed (told apart by its content, not
// its name). Owns the file; one reader at a time.
class GameLogFile {
 public:
  GameLogFile() = default;
  ~GameLogFile();
  GameLogFile(const GameLogFile&) = delete;
  GameLogFile& operator=(const GameLogFile&) = delete;

  // Opens the file; false with `strError` ("cannot open FILE: REASON") when it cannot.
  bool open(const std::string& strPath, std::string* strError);

  // The next line without its line end; false at the end of the data. A read error or a
  // compressed stream cut short also ends the data: cut() then says so.
  bool nextLine(std::string_view& line);
  // Number of the line last given, counted from 1.
  int lineNumber() const { return mLineNumber; }
  // Whether the last line given had no line end (the file ends inside it).
  bool lastLineUnended() const { return mLastUnended; }
  // Why the data ended before the file's proper end (a damaged or cut compressed stream, a read
  // error); empty when it ended cleanly.
  const std::string& cutReason() const { return mCutReason; }

 private:
  bool fill();

  void* mFile = nullptr;  // the zlib handle
  std::vector<char> mBuffer;
  std::size_t mBegin = 0;
  std::size_t mEnd = 0;
  bool mEof = false;
  int mLineNumber = 0;
  bool mLastUnended = false;
  std::string mCutReason;
};
