/*
 * Parses the comparison's command line, reads two configuration seasons, compares them and emits
 * the chart, the table and the warnings. Each option takes its number from the next argument. Any
 * other argument that does not start with '-' is a file. The bounds are validated before any file
 * is read. The output path is checked against the inputs only after a successful comparison, so a
 * usage, read or comparison fault writes nothing at all.
 */
#include "matchreport/CompareCommand.h"

#include <charconv>
#include <filesystem>

#include "matchreport/AtomicFile.h"
#include "matchreport/SeasonComparison.h"
#include "matchreport/SeasonSidecars.h"

const char* const kMatchReportUsage =
    "usage: match_report STATS.tsv OUT.svg\n"
    "       match_report --compare A.tsv B.tsv [OUT.svg] [--elo0 X] [--elo1 Y] [--alpha A]\n"
    "                    [--beta B] [--plan-elo D]\n";

const char* const kMatchReportHelp =
    "match_report STATS.tsv OUT.svg: a season of statistics lines summarised per opponent.\n"
    "\n"
    "match_report --compare A.tsv B.tsv [OUT.svg]: is configuration B better than A against\n"
    "their one opponent? Each file holds one configuration's statistics lines in pairs (lines\n"
    "2k-1 and 2k: the two sides of one seed); pair k of A and of B share their seeds. Prints\n"
    "both seasons with 95% intervals, the differences B - A and a sequential test (GSPRT) on\n"
    "the per-pair score differences; the last line is \"verdict: H1 accepted\" (B better),\n"
    "\"verdict: H0 accepted\" (not better by elo1) or \"verdict: continue\".\n"
    "Elo here is plain (logistic) Elo, s = 1 / (1 + 10^(-elo/400)): A and B are placed elo\n"
    "apart about the level of their pooled score.\n"
    "  --elo0 X      H0: B is X Elo better than A (default 0)\n"
    "  --elo1 Y      H1: B is Y Elo better than A (default 5; above elo0)\n"
    "  --alpha A     the chance of accepting H1 when H0 holds (default 0.05)\n"
    "  --beta B      the chance of accepting H0 when H1 holds (default 0.05)\n"
    "  --plan-elo D  the difference a fixed-size test is planned for (default elo1)\n"
    "Beside each file, when present: FILE.validity (\"valid\" or \"invalid<TAB>reason\" per line;\n"
    "a pair with an invalid match is left out of both) and FILE.provenance.jsonl (one JSON\n"
    "record per line: A and B are checked for the same server parameters and player types).\n"
    "Seasons of different lengths are compared over their common pairs.\n";

namespace {

// from_chars skips no leading blanks, and the whole string must be consumed: "0.05" and "-3" give
// true, while "0.05x", " 1" and "" give false.
bool readNumber(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Whether `strOutput` names one of the inputs or their sidecars: the same file, or the same
// path where a sidecar that is not there yet would be.
bool isAnInput(const std::string& strOutput, const std::vector<std::string>& inputs) {
  // Every filesystem call reports through ec instead of throwing. A failed canonicalisation of the
  // output leaves that path empty for the comparison below.
  std::error_code ec;
  const std::filesystem::path output = std::filesystem::weakly_canonical(strOutput, ec);
  for (const std::string& strInput : inputs)
    for (const std::string& strFile :
         {strInput, validityFileOf(strInput), provenanceFileOf(strInput)}) {
      // equivalent needs both files to exist, so it fails for a sidecar not yet written. The
      // canonical-path comparison after it catches an output named where such a sidecar would go.
      if (std::filesystem::equivalent(strFile, strOutput, ec) && !ec) return true;
      const std::filesystem::path file = std::filesystem::weakly_canonical(strFile, ec);
      if (!ec && file == output) return true;
    }
  return false;
}

}  // namespace

int runCompareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  GsprtBounds bounds;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& strArg = args[i];
    // Each known option points at the field its value lands in. --plan-elo goes through the local
    // dPlan and is copied into bounds.planElo only once its value has parsed.
    double* target = strArg == "--elo0"    ? &bounds.elo0
                     : strArg == "--elo1"  ? &bounds.elo1
                     : strArg == "--alpha" ? &bounds.alpha
                     : strArg == "--beta"  ? &bounds.beta
                                           : nullptr;
    double dPlan = 0;
    if (strArg == "--plan-elo") target = &dPlan;
    if (target == nullptr) {
      // A lone "-" is one character long, so it is taken as a file name, not an option.
      if (strArg.size() > 1 && strArg[0] == '-') {
        err << "match_report: unknown option " << strArg << "\n" << kMatchReportUsage;
        return 2;
      }
      files.push_back(strArg);
      continue;
    }
    // An option in last place, or one followed by text that is not a number, is a usage fault.
    // "--elo0 -3" works because the value is read as a number, never screened as an option.
    if (i + 1 == args.size() || !readNumber(args[i + 1], *target)) {
      err << "match_report: " << strArg << " expects a number\n" << kMatchReportUsage;
      return 2;
    }
    // Skips the value just consumed.
    ++i;
    if (target == &dPlan) bounds.planElo = dPlan;
  }
  // Two inputs plus an optional output: "A B" or "A B OUT", while "A B OUT X" prints usage and
  // returns 2.
  if (files.size() < 2 || files.size() > 3) {
    err << kMatchReportUsage;
    return 2;
  }
  const std::string strBoundsFault = gsprtBoundsFault(bounds);
  if (!strBoundsFault.empty()) {
    err << "match_report: " << strBoundsFault << "\n" << kMatchReportUsage;
    return 2;
  }
  // Both files are read before either fault is reported; A's fault is printed when both fail.
  ConfigurationSeasonRead seasons[2] = {readConfigurationSeason(files[0]),
                                        readConfigurationSeason(files[1])};
  for (const ConfigurationSeasonRead& read : seasons)
    if (!read.ok()) {
      err << "match_report: " << read.strError << "\n";
      return 1;
    }
  const SeasonComparison comparison =
      compareSeasons(*seasons[0].season, *seasons[1].season, bounds);
  if (!comparison.ok()) {
    err << "match_report: " << comparison.strError << "\n";
    return 1;
  }
  // Refusing an output that names an input or a sidecar keeps the rename in writeFileAtomically
  // from replacing data the comparison reads.
  if (files.size() == 3) {
    if (isAnInput(files[2], {files[0], files[1]})) {
      err << "match_report: " << files[2]
          << ": is one of the inputs or their sidecars; name another output\n";
      return 1;
    }
    const std::string strFault = writeFileAtomically(files[2], comparisonChartSvg(comparison));
    if (!strFault.empty()) {
      err << "match_report: " << strFault << "\n";
      return 1;
    }
  }
  // The table reaches `out` only after the chart was written, so a failed write leaves `out`
  // empty. The warnings then follow on `err`.
  writeComparisonTable(out, comparison);
  for (const std::string& strWarning : comparisonWarnings(comparison)) err << strWarning << "\n";
  return 0;
}
