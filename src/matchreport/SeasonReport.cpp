/*
 * Reads a season's statistics lines into matches, summarises them per opponent with interval
 * estimates, and renders the summary as a text table and an SVG chart; runMatchReport ties these
 * together. The path is readStatisticsText, which calls readLine once per line and stops at the
 * first fault, then summariseSeason, which calls meanInterval for goal difference, possession and
 * zones. From there writeSeasonTable writes to the output stream and seasonChartSvg builds a
 * picture that is written atomically. The table and the chart share the percent, shareText and
 * meanText formatters, so both show the same figures. The readers and summarisers keep no state
 * between calls.
 */
#include "matchreport/SeasonReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "labreport/XmlText.h"
#include "matchreport/AtomicFile.h"
#include "matchreport/CompareCommand.h"

namespace {

// Every statistics line must have exactly this many fields; readLine counts them before reading
// any.
constexpr int kFields = 16;

// Accepts only a string that is an integer as a whole: an empty, sign-only, out-of-range or
// trailing-text string fails, since from_chars must both succeed and stop at the end.
bool readInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A share is a whole-string double that is finite and within [0, 1], with a millionth of slack
// above 1, so 1.0000005 passes and 1.01 fails.
bool readShare(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= 0 &&
         out <= 1.000001;
}

// One line's fault, or empty when it was read into `match`.
std::string readLine(const std::string& strLine, MatchLine& match) {
  // Splits on every tab and keeps empty fields: "a\t\tb" gives three fields and a trailing tab
  // gives an empty last one, so an empty line yields one field and fails the count.
  std::vector<std::string> fields;
  std::size_t iStart = 0;
  for (;;) {
    std::size_t iTab = strLine.find('\t', iStart);
    // When no tab is left, iTab is npos and the length runs past the end, which substr clamps, so
    // the last field is the rest of the line.
    fields.push_back(strLine.substr(iStart, iTab - iStart));
    if (iTab == std::string::npos) break;
    iStart = iTab + 1;
  }
  if (fields.size() != kFields)
    return "expected sixteen tab-separated fields, found " + std::to_string(fields.size());
  if (fields[0].empty()) return "field 1: the opponent's name is empty";
  if (fields[1] != "S" && fields[1] != "N") return "field 2: expected S or N";
  // Cycles must be at least 1; the play-on cycles read next must lie between 0 and that count.
  if (!readInt(fields[2], match.iCycles) || match.iCycles < 1)
    return "field 3: expected a positive number of cycles";
  if (!readInt(fields[3], match.iPlayOn) || match.iPlayOn < 0 || match.iPlayOn > match.iCycles)
    return "field 4: expected the play-on cycles, at most field 3";
  double play[6];
  for (int i = 0; i < 6; ++i)
    if (!readShare(fields[4 + i], play[i]))
      return "field " + std::to_string(5 + i) + ": expected a share from 0 to 1";
  // Fields 5 to 10 are six shares; zone z sums fields 5+z and 8+z, so shares 0.2 and 0.1 give a
  // zone share of 0.3.
  for (int z = 0; z < 3; ++z) match.zones[z] = play[z] + play[3 + z];
  for (int i = 0; i < 3; ++i)
    if (!readShare(fields[10 + i], match.possession[i]))
      return "field " + std::to_string(11 + i) + ": expected a share from 0 to 1";
  // Columns 11 to 13 are own, neutral, opponent.
  int iDiff = 0;
  // Goal counts must be non-negative and field 16 must equal their difference: 3 and 1 need 2,
  // otherwise the line is rejected.
  if (!readInt(fields[13], match.iGoalsFor) || match.iGoalsFor < 0)
    return "field 14: expected the own goals";
  if (!readInt(fields[14], match.iGoalsAgainst) || match.iGoalsAgainst < 0)
    return "field 15: expected the opponent's goals";
  if (!readInt(fields[15], iDiff) || iDiff != match.iGoalsFor - match.iGoalsAgainst)
    return "field 16: expected the goal difference, field 14 minus field 15";
  // The opponent is stored only after every check has passed; on any fault the caller discards the
  // whole match.
  match.strOpponent = fields[0];
  return "";
}

std::string percent(double d) {
  std::ostringstream os;
  // A percentage with one decimal: 0.4567 prints as 45.7.
  os << std::fixed << std::setprecision(1) << 100 * d;
  return os.str();
}

std::string shareText(double dShare, const std::optional<ShareInterval>& interval) {
  std::string s = percent(dShare) + "%";
  // An absent interval leaves the bare share, e.g. "45.7%"; otherwise the bounds follow in
  // brackets, e.g. "45.7% [30.1, 61.2]".
  if (interval) s += " [" + percent(interval->dLow) + ", " + percent(interval->dHigh) + "]";
  return s;
}

std::string meanText(const MeanInterval& m) {
  std::ostringstream os;
  // showpos stays set on the stream, so the bounds are signed too: a mean of 0.5 with bounds -0.1
  // and 1.1 prints "+0.50 [-0.10, +1.10]".
  os << std::showpos << std::fixed << std::setprecision(2) << m.dMean;
  if (m.interval) os << " [" << m.interval->dLow << ", " << m.interval->dHigh << "]";
  return os.str();
}

}  // namespace

// The mean of per-match values with the normal 95% interval of a mean (the sample standard
// deviation over the square root of the count); for shares the interval is kept within [0, 1].
MeanInterval meanInterval(const std::vector<double>& values, bool bShare) {
  MeanInterval result;
  const double n = static_cast<double>(values.size());
  // With no values the mean is 0 and there is no interval; with one value there is a mean only,
  // because a spread needs two values.
  if (values.empty()) return result;
  double dSum = 0;
  for (double v : values) dSum += v;
  result.dMean = dSum / n;
  if (values.size() < 2) return result;
  double dSquares = 0;
  for (double v : values) dSquares += (v - result.dMean) * (v - result.dMean);
  // The half-width is Z_95 times the standard error, which is the sample variance over n under a
  // square root. For {0, 2} the squares sum to 2, the variance is 2, and 2/2 gives 1, so the
  // interval is 1 ± Z_95.
  const double dHalf = Z_95 * std::sqrt(dSquares / (n - 1) / n);
  result.interval = ShareInterval{result.dMean - dHalf, result.dMean + dHalf};
  // For shares only the interval is clamped; the mean is left as computed.
  if (bShare) {
    result.interval->dLow = std::max(0.0, result.interval->dLow);
    result.interval->dHigh = std::min(1.0, result.interval->dHigh);
  }
  return result;
}

StatisticsFile readStatisticsText(const std::string& strText, const std::string& strName) {
  StatisticsFile file;
  std::istringstream in(strText);
  std::string strLine;
  int iLine = 0;
  // getline yields no line after a final line end, so a trailing newline is accepted, while an
  // empty line elsewhere fails the field count.
  while (std::getline(in, strLine)) {
    ++iLine;
    MatchLine match;
    std::string strFault = readLine(strLine, match);
    // The first fault ends the read and drops every match read so far, so a caller gets either all
    // the lines or an error with no matches.
    if (!strFault.empty()) {
      file.strError = strName + ": line " + std::to_string(iLine) + ": " + strFault;
      file.matches.clear();
      return file;
    }
    file.matches.push_back(match);
  }
  // An empty text reads without a line fault, but it still fails here.
  if (file.matches.empty()) file.strError = strName + ": the file holds no match";
  return file;
}

std::vector<OpponentSummary> summariseSeason(const std::vector<MatchLine>& matches) {
  std::vector<OpponentSummary> rows;
  std::vector<std::string> order;
  // Collects the opponent names in order of first appearance. Each later pass filters the matches
  // by name, so a season with k opponents scans the matches k+1 times.
  for (const MatchLine& m : matches) {
    bool bKnown = false;
    for (const std::string& s : order) bKnown = bKnown || s == m.strOpponent;
    if (!bKnown) order.push_back(m.strOpponent);
  }
  for (const std::string& strOpponent : order) {
    OpponentSummary row;
    row.strOpponent = strOpponent;
    std::vector<double> diffs, possession[3], zones[3];
    for (const MatchLine& m : matches) {
      if (m.strOpponent != strOpponent) continue;
      ++row.iMatches;
      int iDiff = m.iGoalsFor - m.iGoalsAgainst;
      (iDiff > 0 ? row.iWins : iDiff == 0 ? row.iDraws : row.iLosses)++;
      diffs.push_back(iDiff);
      for (int i = 0; i < 3; ++i) {
        possession[i].push_back(m.possession[i]);
        zones[i].push_back(m.zones[i]);
      }
    }
    // Each name in order came from some match, so n is at least 1 here.
    const double n = row.iMatches;
    row.wins = wilsonInterval(row.iWins / n, row.iMatches);
    row.draws = wilsonInterval(row.iDraws / n, row.iMatches);
    row.losses = wilsonInterval(row.iLosses / n, row.iMatches);
    row.goalDifference = meanInterval(diffs);
    for (int i = 0; i < 3; ++i) {
      row.possession[i] = meanInterval(possession[i], true);
      row.zones[i] = meanInterval(zones[i], true);
    }
    rows.push_back(row);
  }
  return rows;
}

void writeSeasonTable(std::ostream& out, const std::vector<OpponentSummary>& rows) {
  for (const OpponentSummary& r : rows) {
    const double n = r.iMatches;
    out << r.strOpponent << ": " << r.iMatches << (r.iMatches == 1 ? " match" : " matches") << "\n"
        << "  wins        " << r.iWins << "  " << shareText(r.iWins / n, r.wins) << "\n"
        << "  draws       " << r.iDraws << "  " << shareText(r.iDraws / n, r.draws) << "\n"
        << "  losses      " << r.iLosses << "  " << shareText(r.iLosses / n, r.losses) << "\n"
        << "  goal difference per match  " << meanText(r.goalDifference) << "\n"
        << "  possession  own " << shareText(r.possession[0].dMean, r.possession[0].interval)
        << "  neutral " << shareText(r.possession[1].dMean, r.possession[1].interval)
        << "  opponent " << shareText(r.possession[2].dMean, r.possession[2].interval) << "\n"
        << "  ball zone   defence " << shareText(r.zones[0].dMean, r.zones[0].interval)
        << "  centre " << shareText(r.zones[1].dMean, r.zones[1].interval) << "  attack "
        << shareText(r.zones[2].dMean, r.zones[2].interval) << "\n";
  }
}

namespace {

const int kWidth = 820;
const int kLeft = 200;
const int kBarWidth = 400;
const int kRowHeight = 22;

const char* const kStyle =
    "<style>\n"
    "text { font-family: sans-serif; font-size: 12px; fill: #222; }\n"
    ".heading { font-size: 16px; font-weight: bold; }\n"
    ".small { font-size: 11px; fill: #555; }\n"
    ".grid { stroke: #ddd; stroke-width: 1; }\n"
    ".share { fill: #6a9fd4; }\n"
    ".whisker { stroke: #222; stroke-width: 1.5; }\n"
    "</style>\n";

// Keeps bar widths and whisker ends within [0, kBarWidth] even when a share or an interval end
// lies outside [0, 1].
double clamp01(double d) {
  return d < 0 ? 0 : (d > 1 ? 1 : d);
}

// One bar of a share in [0, 1] with its interval's whisker.
void shareBar(std::ostream& out, double y, const std::string& strLabel, double dShare,
              const std::optional<ShareInterval>& interval) {
  // Each row is 22 pixels high: the label sits at x=20, and a 14-pixel bar starts at kLeft with a
  // width that scales the share, so 0.25 draws 100 pixels; the whisker crosses the bar's middle.
  out << "<text x=\"20\" y=\"" << y + 13 << "\">" << xmlText(strLabel) << "</text>\n";
  out << "<rect class=\"share\" x=\"" << kLeft << "\" y=\"" << y + 3 << "\" width=\""
      << kBarWidth * clamp01(dShare) << "\" height=\"14\"/>\n";
  if (interval) {
    out << "<line class=\"whisker\" x1=\"" << kLeft + kBarWidth * clamp01(interval->dLow)
        << "\" y1=\"" << y + 10 << "\" x2=\"" << kLeft + kBarWidth * clamp01(interval->dHigh)
        << "\" y2=\"" << y + 10 << "\"/>\n";
  }
  // The same text as in the table follows the bar, 8 pixels past the 1.0 mark (x=608).
  out << "<text class=\"small\" x=\"" << kLeft + kBarWidth + 8 << "\" y=\"" << y + 13 << "\">"
      << xmlText(shareText(dShare, interval)) << "</text>\n";
}

}  // namespace

std::string seasonChartSvg(const std::vector<OpponentSummary>& rows, const std::string& strSource) {
  const int iPerOpponent = 11;
  // The height reserves a 70-pixel header, then 11 rows of 22 pixels plus 20 pixels for each
  // opponent.
  const int iHeight = 70 + static_cast<int>(rows.size()) * (iPerOpponent * kRowHeight + 20);
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << iHeight
      << "\" viewBox=\"0 0 " << kWidth << " " << iHeight << "\">\n"
      << kStyle << "<rect x=\"0\" y=\"0\" width=\"" << kWidth << "\" height=\"" << iHeight
      << "\" fill=\"white\"/>\n"
      << "<text class=\"heading\" x=\"20\" y=\"28\">Season report: " << xmlText(strSource)
      << "</text>\n"
      << "<text class=\"small\" x=\"20\" y=\"46\">Shares per opponent with 95% intervals "
         "(Wilson for results, normal for means over matches)</text>\n";
  double y = 60;
  for (const OpponentSummary& r : rows) {
    const double n = r.iMatches;
    std::ostringstream title;
    title << r.strOpponent << ": " << r.iMatches << (r.iMatches == 1 ? " match" : " matches")
          << ", goal difference per match " << meanText(r.goalDifference);
    out << "<text class=\"heading\" x=\"20\" y=\"" << y + 16 << "\">" << xmlText(title.str())
        << "</text>\n";
    y += kRowHeight + 4;
    // Two vertical grid lines mark shares 0 and 1 behind the opponent's bars.
    out << "<line class=\"grid\" x1=\"" << kLeft << "\" y1=\"" << y << "\" x2=\"" << kLeft
        << "\" y2=\"" << y + 10 * kRowHeight << "\"/>\n"
        << "<line class=\"grid\" x1=\"" << kLeft + kBarWidth << "\" y1=\"" << y << "\" x2=\""
        << kLeft + kBarWidth << "\" y2=\"" << y + 10 * kRowHeight << "\"/>\n";
    // Each later bar first moves y down one row, so the nine bars sit on consecutive rows.
    shareBar(out, y, "wins", r.iWins / n, r.wins);
    shareBar(out, y += kRowHeight, "draws", r.iDraws / n, r.draws);
    shareBar(out, y += kRowHeight, "losses", r.iLosses / n, r.losses);
    const char* possession[3] = {"possession: own", "possession: neutral", "possession: opponent"};
    for (int i = 0; i < 3; ++i)
      shareBar(out, y += kRowHeight, possession[i], r.possession[i].dMean,
               r.possession[i].interval);
    const char* zones[3] = {"ball in the defence zone", "ball in the centre zone",
                            "ball in the attack zone"};
    for (int i = 0; i < 3; ++i)
      shareBar(out, y += kRowHeight, zones[i], r.zones[i].dMean, r.zones[i].interval);
    // Leaves a gap before the next opponent's heading.
    y += 2 * kRowHeight + 20;
  }
  out << "</svg>\n";
  return out.str();
}

int runMatchReport(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  // --compare passes every later argument to the comparison command, however many there are.
  if (argc >= 2 && std::string(argv[1]) == "--compare")
    return runCompareCommand(std::vector<std::string>(argv + 2, argv + argc), out, err);
  // Help is recognised only as the sole argument.
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    out << kMatchReportUsage << "\n" << kMatchReportHelp;
    return 0;
  }
  if (argc != 3) {
    err << kMatchReportUsage;
    return 2;
  }
  const std::string strInput = argv[1], strOutput = argv[2];
  // The file is read whole and in binary, so line ends reach the parser unchanged.
  std::ifstream in(strInput, std::ios::binary);
  if (!in) {
    err << "match_report: cannot read " << strInput << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  StatisticsFile file = readStatisticsText(text.str(), strInput);
  if (!file.ok()) {
    err << "match_report: " << file.strError << "\n";
    return 1;
  }
  std::error_code ec;
  // Refuses an output that names the input file itself. When the output does not exist yet,
  // equivalent sets ec and the run goes on.
  if (std::filesystem::equivalent(strInput, strOutput, ec) && !ec) {
    err << "match_report: " << strOutput
        << ": is the statistics file itself; name another output\n";
    return 1;
  }
  std::vector<OpponentSummary> rows = summariseSeason(file.matches);
  // The table is written before the chart, so it reaches `out` even when the chart cannot be
  // written and the run returns 1.
  writeSeasonTable(out, rows);
  // Replaced whole: a full disk or a cut run leaves the previous picture, never half of one.
  const std::string strFault = writeFileAtomically(strOutput, seasonChartSvg(rows, strInput));
  if (!strFault.empty()) {
    err << "match_report: " << strFault << "\n";
    return 1;
  }
  return 0;
}
