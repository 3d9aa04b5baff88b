/*
 * Builds the one-line JSON provenance record from run and server facts, names the file it goes
 * into, and formats times as UTC. ordered_json keeps the fields in the order they are assigned.
 */
#include "runtime/ProvenanceRecord.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "runtime/Version.h"

namespace {

template <class T>
nlohmann::ordered_json orNull(const std::optional<T>& value) {
  // An empty optional becomes JSON null rather than an absent key, so every record has the same
  // fields.
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::string hostName() {
  char strHost[256] = {};
  // Passing one byte less than the buffer keeps its last byte zero, so a name truncated without a
  // terminator still ends. A failing call gives "unknown".
  if (gethostname(strHost, sizeof(strHost) - 1) != 0) return "unknown";
  return strHost;
}

}  // namespace

std::string provenanceRecord(RecordKind kind, const std::string& strSubject, const RunFacts& run,
                             const ServerFacts& server, const std::string& strEnd) {
  nlohmann::ordered_json record;
  const bool bStatistics = kind == RecordKind::Statistics;
  record["kind"] = bStatistics ? "statistics" : "results";
  record[bStatistics ? "line" : "experiment"] = strSubject;
  record["coach_version"] = run.coachVersion;
  record["command_line"] = run.commandLine;
  record["host"] = run.host;
  record["start"] = run.start;
  record["end"] = strEnd;
  record["server_version"] = orNull(server.serverVersion);
  record["server_params_hash"] = orNull(server.serverParamsHash);
  record["player_types_hash"] = orNull(server.playerTypesHash);
  record["random_seed"] = orNull(server.randomSeed);
  record["game_log"] = orNull(server.gameLog);
  // A dump with -1 writes a single line with no indentation. With replace, invalid UTF-8 is
  // substituted instead of throwing.
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string provenancePath(const std::string& strDataPath) {
  return strDataPath + ".provenance.jsonl";
}

std::string isoUtc(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  char strTime[32];
  // The format takes 20 characters plus the terminator, well within 32.
  std::strftime(strTime, sizeof(strTime), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return strTime;
}

RunFacts runFactsNow(int argc, const char* const argv[]) {
  RunFacts run;
  run.coachVersion = coachBuildDescription();
  for (int i = 0; i < argc; ++i) run.commandLine.emplace_back(argv[i] != nullptr ? argv[i] : "");
  run.host = hostName();
  run.start = isoUtc(std::time(nullptr));
  return run;
}
