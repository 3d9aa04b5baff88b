/*
 * Writes and reads try verdicts and sums up a match's tries. writeVerdict writes to a temporary
 * file, syncs it, renames it and syncs the folder, so a reader finds either no verdict or a
 * complete one. parseVerdictText accepts exactly the two forms verdictFileText writes, and
 * readMatchState walks try-1, try-2, ... to decide whether the match is valid, failed or still
 * pending.
 */
#include "season/MatchRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string oneLine(std::string text) {
  // Newlines, carriage returns and tabs become blanks, so a reason fits on the single line after
  // "invalid\t".
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

bool syncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::optional<TryVerdict> parseVerdictText(std::string_view text) {
  // A verdict must be a single line ending in its newline; "valid" without the newline is
  // rejected, so a cut-off file counts as unfinished.
  if (text.empty() || text.back() != '\n') return std::nullopt;
  text.remove_suffix(1);
  if (text.find('\n') != std::string_view::npos) return std::nullopt;
  if (text == "valid") return TryVerdict{true, ""};
  constexpr std::string_view kInvalid = "invalid\t";
  // "invalid\t" with nothing after it is rejected; verdictFileText writes "no reason given"
  // instead of an empty reason.
  if (text.substr(0, kInvalid.size()) == kInvalid && text.size() > kInvalid.size())
    return TryVerdict{false, std::string(text.substr(kInvalid.size()))};
  return std::nullopt;
}

std::string verdictFileText(const TryVerdict& verdict) {
  if (verdict.bValid) return "valid\n";
  const std::string reason = oneLine(verdict.strReason);
  return "invalid\t" + (reason.empty() ? std::string("no reason given") : reason) + "\n";
}

bool writeVerdict(const std::string& strTryDir, const TryVerdict& verdict, std::string* pError) {
  const std::string path = strTryDir + "/verdict";
  const std::string temporary = path + ".part";
  const std::string text = verdictFileText(verdict);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // A short write counts as a failure, just like a failed open.
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ok && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  // Syncing the folder keeps the rename itself across a crash.
  ok = ok && syncPath(strTryDir, O_RDONLY | O_DIRECTORY);
  if (!ok && pError != nullptr) *pError = "cannot write " + path + ": " + std::strerror(errno);
  return ok;
}

std::string tryFolder(const std::string& strMatchDir, int iTry) {
  return strMatchDir + "/try-" + std::to_string(iTry);
}

MatchState readMatchState(const std::string& strMatchDir, int iTries) {
  MatchState state;
  // Tries are numbered from 1 without gaps: the first missing number ends them.
  for (int n = 1;; ++n) {
    const std::string dir = tryFolder(strMatchDir, n);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      state.iNextTry = n;
      break;
    }
    std::ifstream in(dir + "/verdict", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A missing, unreadable or malformed verdict marks the try unfinished.
    const std::optional<TryVerdict> verdict = in ? parseVerdictText(text.str()) : std::nullopt;
    if (!verdict) {
      state.unfinished.push_back(dir);
    } else if (verdict->bValid) {
      // The first valid try is the one kept, even when later ones are also valid.
      if (state.strValidTry.empty()) state.strValidTry = dir;
    } else {
      ++state.iInvalidTries;
      // Tries are read in order, so this ends as the reason of the highest-numbered invalid try.
      state.strLastReason = verdict->strReason;
    }
  }
  // A valid try wins however many invalid tries there are. With 3 allowed tries, 3 invalid tries
  // make the match failed; otherwise status keeps its initial value.
  if (!state.strValidTry.empty()) {
    state.status = MatchStatus::kValid;
  } else if (state.iInvalidTries >= iTries) {
    state.status = MatchStatus::kFailed;
  }
  return state;
}
