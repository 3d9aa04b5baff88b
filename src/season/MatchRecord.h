#pragma once
// A match's tries on disk and their verdicts. A try (MATCH/try-N/) is finished only when its
// folder holds the file `verdict`, written last and atomically (written beside it, flushed to
// disk, renamed over it): "valid", or "invalid<TAB>reason", one line. So a try cut short at any
// moment has no verdict, and a finished one is never lost or read half-written; a match is
// valid when one of its tries is, failed when `tries` tries were judged invalid, and pending
// otherwise.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TryVerdict {
  bool bValid = false;
  std::string strReason;  // why invalid; one line, no tab
};

// The verdict a text holds, or nothing when it holds none.
std::optional<TryVerdict> parseVerdictText(std::string_view text);
std::string verdictFileText(const TryVerdict& verdict);

// Writes DIR/verdict atomically; false with *pError when it could not.
bool writeVerdict(const std::string& strTryDir, const TryVerdict& verdict, std::string* pError);

enum class MatchStatus { kPending, kValid, kFailed };

struct MatchState {
  MatchStatus status = MatchStatus::kPending;
  std::string strValidTry;              // the valid try's folder
  std::vector<std::string> unfinished;  // tries without a verdict
  int iInvalidTries = 0;
  int iNextTry = 1;           // the number a new try gets
  std::string strLastReason;  // the last invalid try's reason
};

// The state of the match in strMatchDir (a missing folder is a match not yet played).
MatchState readMatchState(const std::string& strMatchDir, int iTries);

// MATCH/try-N.
std::string tryFolder(const std::string& strMatchDir, int iTry);
