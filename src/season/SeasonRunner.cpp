/*
 * Drives a season from what is on disk. readPairs loads every pair's four match outcomes, and
 * completePrefix counts the complete pairs from the first. runSeason then loops: it turns that
 * prefix into the A and B texts, writes them, compares them and prints a progress line, and only
 * then plays the next batch. Within a batch the pairs are re-read after each engine run, for up to
 * iTries + 1 rounds while matches stay pending. The loop ends on a decided verdict or at the pair
 * limit, and then the match_report program's table is printed; the pairs vector is the state every
 * step shares, changed only by fresh reads from disk.
 */
#include "season/SeasonRunner.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "matchreport/SeasonComparison.h"
#include "season/ChildProcess.h"
#include "season/MatchEngine.h"
#include "season/SeasonFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every pair's outcomes from disk, pairs 1 to iPairs.
std::vector<PairOutcome> readPairs(const SeasonSpec& spec, const SeasonPaths& paths, int iPairs) {
  std::vector<PairOutcome> pairs;
  // k counts from 1 as matchesOfPair numbers pairs, so index k - 1 holds pair k; every later loop
  // turns an index back into a pair number with k + 1.
  for (int k = 1; k <= iPairs; ++k) {
    PairOutcome pair;
    const std::vector<MatchKey> keys = matchesOfPair(k);
    for (std::size_t m = 0; m < keys.size(); ++m)
      pair[m] = readMatchOutcome(paths.strOut, keys[m], spec.iTries);
    pairs.push_back(pair);
  }
  return pairs;
}

// None of the four matches pending is enough, so a pair with a failed match is complete but not
// valid, and the season can move past it.
bool isComplete(const PairOutcome& pair) {
  return std::all_of(pair.begin(), pair.end(),
                     [](const MatchOutcome& m) { return m.status != MatchStatus::kPending; });
}

// The progress line's count of valid pairs: all four matches valid.
bool isValid(const PairOutcome& pair) {
  return std::all_of(pair.begin(), pair.end(),
                     [](const MatchOutcome& m) { return m.status == MatchStatus::kValid; });
}

// The complete pairs from the first on, up to the first pair not complete.
int completePrefix(const std::vector<PairOutcome>& pairs) {
  // Stops at the first incomplete pair even when later ones are complete, so the written files
  // hold a gapless run from pair 1; pairs 1, 2 and 4 complete give 2.
  int n = 0;
  while (n < static_cast<int>(pairs.size()) && isComplete(pairs[n])) ++n;
  return n;
}

// Fixed decimals: the LLR 1.4237 prints as "1.42", and with digits 6 the test bounds are passed to
// match_report.
std::string number(double value, int digits = 2) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(digits) << value;
  return text.str();
}

struct Standing {
  bool bCompared = false;
  std::string strWhyNot;
  SeasonComparison comparison;
};

Standing compare(const SeasonSpec& spec, const std::array<ConfigurationTexts, 2>& texts,
                 const SeasonPaths& paths) {
  Standing standing;
  ConfigurationSeasonRead seasons[2];
  for (int c = 0; c < 2; ++c) {
    const ConfigurationTexts& t = texts[c];
    // Each configuration's texts are read as if they were its file at statisticsPath, so the
    // comparison sees what was just written; provenance goes in only when some match had a record,
    // as writeConfigurationFiles keeps or removes that sidecar.
    seasons[c] = readConfigurationSeasonText(
        statisticsPath(paths.strOut, c == 0 ? 'A' : 'B'), t.strStatistics, t.strValidity,
        t.bAnyProvenance ? std::optional<std::string>(t.strProvenance) : std::nullopt);
    // The first configuration that cannot be read stops here, and its error becomes the reason
    // shown instead of an LLR.
    if (!seasons[c].ok()) {
      standing.strWhyNot = seasons[c].strError;
      return standing;
    }
  }
  GsprtBounds bounds;
  bounds.elo0 = spec.dElo0;
  bounds.elo1 = spec.dElo1;
  bounds.alpha = spec.dAlpha;
  bounds.beta = spec.dBeta;
  standing.comparison = compareSeasons(*seasons[0].season, *seasons[1].season, bounds);
  standing.bCompared = standing.comparison.ok();
  if (!standing.bCompared) standing.strWhyNot = standing.comparison.strError;
  return standing;
}

// The pairs a failed match spoiled, each named once with its reasons.
void reportFailedPairs(const std::vector<PairOutcome>& pairs, int iFrom, std::ostream& out) {
  // iFrom is a 0-based index while matchesOfPair and the printed number take k + 1; only failed
  // matches are printed, pending ones are passed over.
  for (int k = iFrom; k < static_cast<int>(pairs.size()); ++k) {
    const std::vector<MatchKey> keys = matchesOfPair(k + 1);
    for (std::size_t m = 0; m < keys.size(); ++m)
      if (pairs[k][m].status == MatchStatus::kFailed)
        out << "pair " << k + 1 << " failed: " << keyText(keys[m]) << " " << pairs[k][m].strReason
            << "\n";
  }
}

// Warns once when the matches still to play would need more room than the disk has left, at
// the size per match of the pairs just played (a fieldsim match logs about 28 MB). Whether it
// warned.
bool warnOfDisk(const SeasonPaths& paths, int iFirst, int iLast, int iPairsLeft,
                std::ostream& out) {
  std::uintmax_t bytes = 0;
  int tries = 0;
  for (int k = iFirst; k < iLast; ++k)
    for (const MatchKey& key : matchesOfPair(k + 1)) {
      std::error_code ec;
      for (const auto& entry :
           std::filesystem::recursive_directory_iterator(matchFolder(paths.strOut, key), ec))
        if (entry.is_regular_file(ec)) bytes += entry.file_size(ec);
      ++tries;
    }
  struct statvfs disk {};
  // With no match folder counted, or no disk figures, there is no estimate, and false lets a later
  // batch warn instead.
  if (tries == 0 || ::statvfs(paths.strOut.c_str(), &disk) != 0) return false;
  // Four matches per pair: 224 MB over 8 match folders is 28 MB each, and 10 pairs left need 28 MB
  // × 4 × 10 = 1.12 GB.
  const double need = static_cast<double>(bytes) / tries * 4.0 * iPairsLeft;
  const double room = static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
  if (need <= room) return false;
  out << "warning: the pairs left would need about " << number(need / 1e9, 1)
      << " GB for their matches, and " << paths.strOut << " has " << number(room / 1e9, 1)
      << " GB free: pairs.compress_logs = true keeps the game logs at a tenth" << std::endl;
  return true;
}

}  // namespace

std::string timeLeftText(double dSeconds) {
  // Negative estimates count as zero and the seconds are rounded: 250.4 gives 250, shown as 4 min
  // 10 s.
  const long total = std::lround(std::max(0.0, dSeconds));
  return "about " + std::to_string(total / 60) + " min " + std::to_string(total % 60) + " s left";
}

int runSeason(const SeasonSpec& spec, const SeasonPaths& paths, const RunnerOptions& options,
              std::ostream& out, std::ostream& err) {
  const int maxPairs = options.iMaxPairs > 0 ? options.iMaxPairs : spec.iMaxPairs;
  std::unique_ptr<MatchEngine> engine = makeEngine(spec, paths, options.iJobs);
  // Without a set batch size, a batch holds as many pairs as the engine has slots, but at least 2.
  const int batchPairs = spec.iBatchPairs > 0 ? spec.iBatchPairs : std::max(2, engine->slots());
  out << "season: " << spec.strTeamName << " A against B, each against " << spec.strOpponentName
      << ", at most " << maxPairs << " pairs, " << batchPairs << " per batch, "
      << engine->describe() << "; matches in " << paths.strOut << "/matches" << std::endl;

  // Reading up to the limit lets a rerun go on from the matches already on disk.
  std::vector<PairOutcome> pairs = readPairs(spec, paths, maxPairs);
  int done = completePrefix(pairs);
  if (done > 0) out << "resumed: " << done << " pairs already complete" << std::endl;
  // Resumed pairs stay out of the time estimate, which divides only by the pairs played in this
  // run.
  const int doneAtStart = done;
  const Clock::time_point started = Clock::now();
  int batch = 0;
  bool warnedOfDisk = false;
  Standing standing;
  for (;;) {
    // Built afresh each pass from the complete prefix only, so the files never hold a pair with a
    // pending match.
    const std::array<ConfigurationTexts, 2> texts = {
        configurationTexts({pairs.begin(), pairs.begin() + done}, 'A', spec.strOpponentName),
        configurationTexts({pairs.begin(), pairs.begin() + done}, 'B', spec.strOpponentName)};
    std::string error;
    // With nothing complete yet, no file is written and no comparison is tried.
    if (done > 0)
      for (int c = 0; c < 2; ++c)
        if (!writeConfigurationFiles(paths.strOut, c == 0 ? 'A' : 'B', texts[c], &error)) {
          err << "season: " << error << std::endl;
          return 1;
        }
    standing = done > 0 ? compare(spec, texts, paths) : Standing{};
    // A fresh season's first pass prints no progress line; a resumed one prints its state.
    if (batch > 0 || done > 0) {
      const long valid = std::count_if(pairs.begin(), pairs.begin() + done, isValid);
      out << "batch " << batch << ": " << done << "/" << maxPairs << " pairs done, " << valid
          << " valid; ";
      if (standing.bCompared) {
        const SeasonComparison& c = standing.comparison;
        out << "LLR " << number(c.dLlr) << " in (" << number(c.dLowerBound) << ", "
            << number(c.dUpperBound) << ")";
      } else {
        out << "LLR not known yet";
      }
      const int playedHere = done - doneAtStart;
      const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
      if (playedHere > 0 && done < maxPairs) {
        long left = maxPairs - done;
        // The test's own estimate can shorten the wait, but never below one pair: 120 s for 4
        // pairs played here, 10 left but 5 still needed, gives 150 s.
        if (standing.bCompared && standing.comparison.pairsStillNeeded)
          left = std::min(left, std::max(1L, *standing.comparison.pairsStillNeeded));
        out << "; " << timeLeftText(seconds / playedHere * static_cast<double>(left));
      }
      out << std::endl;
    }
    const bool decided =
        standing.bCompared && standing.comparison.verdict != GsprtVerdict::kContinue;
    // kContinue plays another batch; a verdict either way, or the limit, ends the loop.
    if (decided || done >= maxPairs) break;

    // The next batch: the pairs after the complete ones, each pending match tried until it is
    // valid or out of tries.
    ++batch;
    // last is a 0-based end index: indices done to last - 1, that is pair numbers done + 1 to
    // last.
    const int last = std::min(maxPairs, done + batchPairs);
    // Each round hands the engine only the matches readMatchOutcome still reports pending, re-read
    // from disk after it ran; at most iTries + 1 rounds.
    for (int round = 0; round <= spec.iTries; ++round) {
      std::vector<MatchKey> pending;
      for (int k = done; k < last; ++k) {
        const std::vector<MatchKey> keys = matchesOfPair(k + 1);
        for (std::size_t m = 0; m < keys.size(); ++m)
          if (pairs[k][m].status == MatchStatus::kPending) pending.push_back(keys[m]);
      }
      if (pending.empty()) break;
      if (!engine->run(pending, &error)) {
        err << "season: " << error << std::endl;
        return 1;
      }
      // Checked after every engine run; 130 tells the caller that the season stopped and the same
      // command resumes it.
      if (stopRequested()) {
        out << "stopped: the finished matches are kept; the same command goes on from them"
            << std::endl;
        return 130;
      }
      for (int k = done; k < last; ++k) {
        const std::vector<MatchKey> keys = matchesOfPair(k + 1);
        for (std::size_t m = 0; m < keys.size(); ++m)
          pairs[k][m] = readMatchOutcome(paths.strOut, keys[m], spec.iTries);
      }
    }
    // The old count limits the failure report and the disk estimate to this batch's pairs.
    const int before = done;
    done = completePrefix(pairs);
    reportFailedPairs(pairs, before, out);
    if (!warnedOfDisk) warnedOfDisk = warnOfDisk(paths, before, last, maxPairs - last, out);
    // A batch that completes no pair would repeat forever, so the season gives up.
    if (done == before) {
      err << "season: pair " << done + 1
          << " is still not complete after its tries; see the logs in " << paths.strOut << "/logs"
          << std::endl;
      return 1;
    }
  }

  // Reachable only when the limit allowed no pair, since the loop cannot break with a verdict
  // before a pair is done.
  if (done == 0) {
    err << "season: no pair was played" << std::endl;
    return 1;
  }
  const SeasonComparison& c = standing.comparison;
  if (standing.bCompared)
    out << "season: " << verdictText(c.verdict) << " after " << done << " pairs (" << c.iPairsUsed
        << " valid)" << std::endl;
  else
    out << "season: " << done << " pairs, no comparison: " << standing.strWhyNot << std::endl;
  out.flush();

  // The comparison's own program writes the table and the picture, its verdict line last.
  ChildSpec report;
  // Compares the two files just written and draws comparison.svg, with the same test bounds at six
  // decimals.
  report.argv = {resolveProgram("match_report", paths),
                 "--compare",
                 statisticsPath(paths.strOut, 'A'),
                 statisticsPath(paths.strOut, 'B'),
                 paths.strOut + "/comparison.svg",
                 "--elo0",
                 number(spec.dElo0, 6),
                 "--elo1",
                 number(spec.dElo1, 6),
                 "--alpha",
                 number(spec.dAlpha, 6),
                 "--beta",
                 number(spec.dBeta, 6)};
  report.strOutFile = paths.strOut + "/comparison.txt";
  // Removed first, so the table read back below cannot be one that an earlier run left there.
  std::remove(report.strOutFile.c_str());
  ChildProcess program;
  if (!program.start(report)) {
    err << "season: " << program.error() << std::endl;
    return 1;
  }
  // Waits without a limit; the table is printed before the exit status is checked, so a failing
  // run still shows what it wrote.
  program.wait(-1);
  std::ifstream table(report.strOutFile);
  std::stringstream text;
  text << table.rdbuf();
  out << text.str();
  out.flush();
  if (!program.end().exitedWith(0)) {
    err << "season: match_report --compare " << program.end().describe() << std::endl;
    return 1;
  }
  return 0;
}
