#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

// One provenance record: where a statistics line or a results block came from, as one JSON
// object on one line (JSON Lines), kept in a file beside the data file (provenancePath). The
// data files themselves are never changed by it.
//
// The fields, in this order (docs/provenance.md):
//   kind                "statistics" or "results"
//   line | experiment   the statistics line as written (without its line end), or the results
//                       block's experiment name
//   coach_version       the repository's description at build time, or "unknown"
//   command_line        the program's argument words, the program's name first
//   host                the machine's host name
//   start, end          the run's start and the writing of the line, ISO 8601 UTC
//   server_version      text, or null when the server does not say
//   server_params_hash, player_types_hash   16 hexadecimal digits, or null when none came
//   random_seed         the server's seed as a number, or null
//   game_log            the server's game log path, or null
// Texts that are not UTF-8 have each bad byte replaced by U+FFFD, so the record is always
// valid JSON.

// What stays the same for the whole run.
struct RunFacts {
  std::string coachVersion;
  std::vector<std::string> commandLine;
  std::string host;
  std::string start;
};

// What the server told about the match; each field empty when it did not.
struct ServerFacts {
  std::optional<std::string> serverVersion;
  std::optional<std::string> serverParamsHash;
  std::optional<std::string> playerTypesHash;
  std::optional<long long> randomSeed;
  std::optional<std::string> gameLog;
};

enum class RecordKind { Statistics, Results };

// The record of one written line or block: `strSubject` is the statistics line or the
// experiment name, `strEnd` the time of writing. One JSON object, no line end. Pure.
std::string provenanceRecord(RecordKind kind, const std::string& strSubject, const RunFacts& run,
                             const ServerFacts& server, const std::string& strEnd);

// The file of a data file's records: its path with ".provenance.jsonl" appended.
std::string provenancePath(const std::string& strDataPath);

// A time as ISO 8601 UTC to the second: "2026-12-17T23:59:01Z".
std::string isoUtc(std::time_t t);

// The run's facts now: this build's version, the argument words, the host name, the time.
RunFacts runFactsNow(int argc, const char* const argv[]);
