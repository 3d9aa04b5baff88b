#include "season/SeasonFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "matchreport/SeasonReport.h"

namespace {

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string lastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
  const std::size_t at = trimmed.rfind('\n');
  return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

// The coach's record as the season's sidecar holds it: the fields the comparison reads as texts
// are texts, an unknown one (null: the server did not tell its version) the empty text; the
// rest as the coach wrote it. A line that is no JSON object stays as it is.
std::string sidecarRecord(const std::string& record) {
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(record, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return record;
  for (const char* field :
       {"server_params_hash", "player_types_hash", "server_version", "coach_version"})
    if (!json.contains(field) || !json[field].is_string()) json[field] = "";
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool isStatisticsLine(const std::string& line) {
  return !line.empty() && readStatisticsText(line + "\n", "").ok();
}

// A line the statistics reader takes that counts nothing: one cycle, no goals.
std::string placeholderLine(const std::string& strOpponent) {
  return strOpponent + "\tN\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0";
}

bool writeAtomically(const std::string& path, const std::string& text, std::string* pError) {
  const std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = file != nullptr && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0 && ok;
  if (file != nullptr) ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok && pError != nullptr) *pError = "cannot write " + path + ": " + std::strerror(errno);
  return ok;
}

std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string statisticsPath(const std::string& strOut, char cConfiguration) {
  return strOut + "/" + cConfiguration + ".tsv";
}

ConfigurationTexts configurationTexts(const std::vector<PairOutcome>& pairs, char cConfiguration,
                                      const std::string& strOpponent) {
  ConfigurationTexts texts;
  const std::size_t first = cConfiguration == 'A' ? 0 : 2;
  for (const PairOutcome& pair : pairs) {
    for (std::size_t leg = 0; leg < 2; ++leg) {
      const MatchOutcome& match = pair[first + leg];
      const bool valid = match.status == MatchStatus::kValid && isStatisticsLine(match.strLine);
      texts.strStatistics +=
          (isStatisticsLine(match.strLine) ? match.strLine : placeholderLine(strOpponent)) + "\n";
      std::string reason = match.strReason;
      if (match.status == MatchStatus::kValid && !valid) reason = "no statistics line";
      texts.strValidity += valid ? std::string("valid\n") : "invalid\t" + reason + "\n";
      if (match.provenance) {
        texts.bAnyProvenance = true;
        texts.strProvenance += sidecarRecord(*match.provenance) + "\n";
      } else {
        // A line for every match, so that line k is still match k; it holds what is known.
        texts.strProvenance +=
            "{\"coach_version\":\"\",\"server_version\":\"\","
            "\"server_params_hash\":\"\",\"player_types_hash\":\"\","
            "\"missing\":" +
            jsonText("no provenance record: " + (valid ? std::string("none written") : reason)) +
            "}\n";
      }
    }
  }
  return texts;
}

MatchOutcome readMatchOutcome(const std::string& strOut, const MatchKey& key, int iTries) {
  const std::string dir = matchFolder(strOut, key);
  const MatchState state = readMatchState(dir, iTries);
  MatchOutcome outcome;
  outcome.status = state.status;
  std::string tryDir = state.strValidTry;
  if (state.status == MatchStatus::kValid) {
    outcome.strLine = lastLine(readText(tryDir + "/estatisticas.tsv"));
  } else {
    outcome.strReason = state.status == MatchStatus::kFailed
                            ? "failed after " + std::to_string(state.iInvalidTries) +
                                  " tries, the last: " + state.strLastReason
                            : "not played";
    // The last judged try's line, when it wrote one, shows what the match looked like.
    const int lastTry = state.iNextTry - 1;
    if (lastTry >= 1) tryDir = tryFolder(dir, lastTry);
    if (!tryDir.empty()) outcome.strLine = lastLine(readText(tryDir + "/estatisticas.tsv"));
  }
  if (!tryDir.empty()) {
    const std::string record = lastLine(readText(tryDir + "/estatisticas.tsv.provenance.jsonl"));
    if (!record.empty()) outcome.provenance = record;
  }
  return outcome;
}

bool writeConfigurationFiles(const std::string& strOut, char cConfiguration,
                             const ConfigurationTexts& texts, std::string* pError) {
  const std::string path = statisticsPath(strOut, cConfiguration);
  // The sidecars first: a reader that finds the statistics file finds sidecars at least as new.
  if (!writeAtomically(path + ".validity", texts.strValidity, pError)) return false;
  if (texts.bAnyProvenance) {
    if (!writeAtomically(path + ".provenance.jsonl", texts.strProvenance, pError)) return false;
  } else {
    std::error_code ec;
    std::filesystem::remove(path + ".provenance.jsonl", ec);
  }
  return writeAtomically(path, texts.strStatistics, pError);
}
