// The comparison's picture (comparisonChartSvg of SeasonComparison.h), in the season report's
// style: the LLR walk over the pairs between its two bounds, then the figures of A and B side
// by side with their 95% intervals, then the differences B - A.
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "labreport/XmlText.h"
#include "matchreport/SeasonComparison.h"

namespace {

// Layout in SVG user units. Bars and axes start at kLeft and span kBarWidth, so value texts begin
// at 200 + 400 + 8 = 608 inside the 820-wide picture.
const int kWidth = 820;
const int kLeft = 200;
const int kBarWidth = 400;
const int kRowHeight = 22;
const int kWalkHeight = 240;

// Classes used by the helpers below: "bound" draws both the dashed test bounds and the line where
// the test stopped, "walk" the LLR polyline, and "shareA"/"shareB" the grey and blue bars.
const char* const kStyle =
    "<style>\n"
    "text { font-family: sans-serif; font-size: 12px; fill: #222; }\n"
    ".heading { font-size: 16px; font-weight: bold; }\n"
    ".small { font-size: 11px; fill: #555; }\n"
    ".grid { stroke: #ddd; stroke-width: 1; }\n"
    ".bound { stroke: #c44; stroke-width: 1; stroke-dasharray: 6 4; }\n"
    ".walk { fill: none; stroke: #6a9fd4; stroke-width: 2; }\n"
    ".shareA { fill: #b0b0b0; }\n"
    ".shareB { fill: #6a9fd4; }\n"
    ".whisker { stroke: #222; stroke-width: 1.5; }\n"
    ".point { fill: #222; }\n"
    "</style>\n";

// Fixed-point text with iDigits decimals and a sign unless bSign is false; infinities print as
// "+inf"/"-inf". A value that rounds to zero is set to 0 first: -0.04 with one digit gives "+0.0"
// (or "0.0" unsigned), not "-0.0".
std::string number(double d, int iDigits, bool bSign = true) {
  if (std::isinf(d)) return d > 0 ? "+inf" : "-inf";
  if (std::fabs(d) < 0.5 * std::pow(10.0, -iDigits)) d = 0;  // no "-0.0"
  std::ostringstream os;
  if (bSign) os << std::showpos;
  os << std::fixed << std::setprecision(iDigits) << d;
  return os.str();
}

double clampTo(double d, double low, double high) {
  return d < low ? low : (d > high ? high : d);
}

void text(std::ostream& out, double x, double y, const std::string& s, const char* cls = nullptr) {
  out << "<text";
  if (cls) out << " class=\"" << cls << "\"";
  out << " x=\"" << x << "\" y=\"" << y << "\">" << xmlText(s) << "</text>\n";
}

void line(std::ostream& out, const char* cls, double x1, double y1, double x2, double y2) {
  out << "<line class=\"" << cls << "\" x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2
      << "\" y2=\"" << y2 << "\"/>\n";
}

// The LLR after each pair (0 before the first) between the bounds, which are always in view.
double drawWalk(std::ostream& out, const SeasonComparison& c, double y) {
  text(out, 20, y + 16, "LLR over the pairs", "heading");
  y += kRowHeight + 8;
  // The plotted range starts at the two bounds and widens to every walk value, then gains 5% of
  // its span at each end, so both bounds and the whole walk stay inside the box.
  double low = c.dLowerBound, high = c.dUpperBound;
  for (double v : c.llrWalk) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  const double margin = 0.05 * (high - low);
  low -= margin;
  high += margin;
  const double left = 60, width = kWidth - 100;
  // n is at least 1, so an empty walk still maps x without dividing by zero. Pair i lies at left +
  // width * i / n: with 10 pairs, pair 5 is at 60 + 720 * 5 / 10 = 420.
  const double n = std::max<std::size_t>(1, c.llrWalk.size());
  auto xOf = [&](double i) { return left + width * i / n; };
  // SVG y grows downward, so `high` maps to the top edge y and `low` to y + kWalkHeight.
  auto yOf = [&](double v) { return y + kWalkHeight * (high - v) / (high - low); };
  out << "<rect class=\"grid\" fill=\"none\" x=\"" << left << "\" y=\"" << y << "\" width=\""
      << width << "\" height=\"" << kWalkHeight << "\"/>\n";
  line(out, "grid", left, yOf(0), left + width, yOf(0));
  line(out, "bound", left, yOf(c.dUpperBound), left + width, yOf(c.dUpperBound));
  line(out, "bound", left, yOf(c.dLowerBound), left + width, yOf(c.dLowerBound));
  text(out, left + width + 4, yOf(c.dUpperBound) + 4, "H1", "small");
  text(out, left + width + 4, yOf(c.dLowerBound) + 4, "H0", "small");
  text(out, 8, yOf(c.dUpperBound) + 4, number(c.dUpperBound, 2), "small");
  text(out, 8, yOf(c.dLowerBound) + 4, number(c.dLowerBound, 2), "small");
  text(out, 8, yOf(0) + 4, "0", "small");
  // The polyline starts at LLR 0 before any pair. llrWalk[i] is the value after pair i + 1, so it
  // is drawn at x position i + 1.
  out << "<polyline class=\"walk\" points=\"" << xOf(0) << "," << yOf(0);
  for (std::size_t i = 0; i < c.llrWalk.size(); ++i)
    out << " " << xOf(i + 1) << "," << yOf(c.llrWalk[i]);
  out << "\"/>\n";
  // The stopping line uses the same pair scale as the walk, so it crosses the walk where the
  // verdict was reached.
  if (c.verdict != GsprtVerdict::kContinue)  // where the test stopped
    line(out, "bound", xOf(c.iVerdictPair), y, xOf(c.iVerdictPair), y + kWalkHeight);
  text(out, left, y + kWalkHeight + 16, "0", "small");
  text(out, left + width - 40, y + kWalkHeight + 16, std::to_string(c.llrWalk.size()) + " pairs",
       "small");
  std::string strVerdict = std::string("verdict: ") + verdictText(c.verdict);
  if (c.verdict != GsprtVerdict::kContinue)
    strVerdict += " at pair " + std::to_string(c.iVerdictPair);
  text(out, left + width / 2 - 60, y + kWalkHeight + 16, strVerdict, "small");
  // Returns the y just below the walk's captions, where the next section starts.
  return y + kWalkHeight + 30;
}

// One share of A or B as a bar with its Wilson whisker.
void shareBar(std::ostream& out, double y, const std::string& strLabel, const char* cls, int iCount,
              int iMatches, const std::optional<ShareInterval>& interval) {
  // The bar width is clamped to [0, 1] of kBarWidth; the whisker ends are drawn as given. Example:
  // 12 wins in 40 matches gives share 0.3, a bar 120 wide and the text "30.0%".
  const double share = double(iCount) / iMatches;
  text(out, 20, y + 13, strLabel);
  out << "<rect class=\"" << cls << "\" x=\"" << kLeft << "\" y=\"" << y + 3 << "\" width=\""
      << kBarWidth * clampTo(share, 0, 1) << "\" height=\"14\"/>\n";
  std::string s = number(100 * share, 1, false) + "%";
  if (interval) {
    line(out, "whisker", kLeft + kBarWidth * interval->dLow, y + 10,
         kLeft + kBarWidth * interval->dHigh, y + 10);
    s += " [" + number(100 * interval->dLow, 1, false) + ", " +
         number(100 * interval->dHigh, 1, false) + "]";
  }
  text(out, kLeft + kBarWidth + 8, y + 13, s, "small");
}

// One value with its interval on an axis from -range to +range, 0 in the middle; ends beyond
// the axis are drawn to its edge.
void intervalRow(std::ostream& out, double y, const std::string& strLabel, double value, double low,
                 double high, double range, const std::string& strText) {
  // Maps [-range, range] onto [kLeft, kLeft + kBarWidth] after clamping. With range 10, 0 lands at
  // 400 and 25 is clamped to 10, landing at 600.
  auto xOf = [&](double v) {
    return kLeft + kBarWidth * (clampTo(v, -range, range) + range) / (2 * range);
  };
  text(out, 20, y + 13, strLabel);
  line(out, "grid", kLeft, y + 10, kLeft + kBarWidth, y + 10);
  line(out, "grid", xOf(0), y + 2, xOf(0), y + 18);
  line(out, "whisker", xOf(low), y + 10, xOf(high), y + 10);
  out << "<circle class=\"point\" cx=\"" << xOf(value) << "\" cy=\"" << y + 10 << "\" r=\"3\"/>\n";
  text(out, kLeft + kBarWidth + 8, y + 13, strText, "small");
}

// A symmetric axis holding the finite parts of the given values.
double rangeOf(std::initializer_list<double> values, double floor) {
  double range = floor;
  for (double v : values)
    if (std::isfinite(v)) range = std::max(range, std::fabs(v));
  return 1.1 * range;
}

}  // namespace

// iHeight must follow every y step taken below; it adds up to 690, and drawWalk returns 360 for
// the next section. Changing a row or gap without changing the sum clips or pads the picture.
std::string comparisonChartSvg(const SeasonComparison& c) {
  // The heading, the walk, the six bars and two goal rows of A and B, the three differences.
  const int iHeight = 60 + (kRowHeight + 8) + kWalkHeight + 30 + (kRowHeight + 4) + 8 * kRowHeight +
                      20 + (kRowHeight + 4) + 3 * kRowHeight + 16;
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << iHeight
      << "\" viewBox=\"0 0 " << kWidth << " " << iHeight << "\">\n"
      << kStyle << "<rect x=\"0\" y=\"0\" width=\"" << kWidth << "\" height=\"" << iHeight
      << "\" fill=\"white\"/>\n";
  text(out, 20, 28, "Is B better than A? against " + c.a.strOpponent, "heading");
  text(out, 20, 46,
       "A: " + c.a.strFile + ", B: " + c.b.strFile + "; " + std::to_string(c.iPairsUsed) +
           " pairs used, " + std::to_string(c.leftOutPairs.size()) + " left out",
       "small");
  // The walk starts at 60, below the title and the line naming the files.
  double y = drawWalk(out, c, 60);

  text(out, 20, y + 16, "A (grey) and B (blue), 95% Wilson intervals", "heading");
  y += kRowHeight + 4;
  // For each kind, A's bar and then B's bar are drawn, one kRowHeight apart, giving six bars in
  // the order wins, draws, losses.
  const char* kinds[3] = {"wins", "draws", "losses"};
  const int countsA[3] = {c.a.iWins, c.a.iDraws, c.a.iLosses};
  const int countsB[3] = {c.b.iWins, c.b.iDraws, c.b.iLosses};
  const std::optional<ShareInterval>* intervalsA[3] = {&c.a.wins, &c.a.draws, &c.a.losses};
  const std::optional<ShareInterval>* intervalsB[3] = {&c.b.wins, &c.b.draws, &c.b.losses};
  for (int k = 0; k < 3; ++k) {
    shareBar(out, y, std::string(kinds[k]) + ": A", "shareA", countsA[k], c.a.iMatches,
             *intervalsA[k]);
    shareBar(out, y += kRowHeight, std::string(kinds[k]) + ": B", "shareB", countsB[k],
             c.b.iMatches, *intervalsB[k]);
    y += kRowHeight;
  }
  const MeanInterval& ga = c.a.goalDifference;
  const MeanInterval& gb = c.b.goalDifference;
  // Both goal rows share one axis so A and B can be compared by eye; floor 1 keeps it at least
  // ±1.1 goals wide. A missing interval adds 0 here, and its row draws only the point at the mean.
  const double goalRange =
      rangeOf({ga.dMean, gb.dMean, ga.interval ? ga.interval->dLow : 0,
               ga.interval ? ga.interval->dHigh : 0, gb.interval ? gb.interval->dLow : 0,
               gb.interval ? gb.interval->dHigh : 0},
              1);
  for (const auto* g : {&ga, &gb}) {
    const double low = g->interval ? g->interval->dLow : g->dMean;
    const double high = g->interval ? g->interval->dHigh : g->dMean;
    intervalRow(out, y, g == &ga ? "goal difference: A" : "goal difference: B", g->dMean, low, high,
                goalRange,
                number(g->dMean, 2) + " [" + number(low, 2) + ", " + number(high, 2) + "]");
    y += kRowHeight;
  }

  y += 20;
  text(out, 20, y + 16, "B - A, 95% intervals", "heading");
  y += kRowHeight + 4;
  // The Elo axis also covers bounds.elo1, so the H1 target stays in view, with at least ±11 Elo.
  // The win-rate row uses a fixed ±100-point axis.
  intervalRow(
      out, y, "score (plain Elo)", c.dEloDifference, c.eloInterval.dLow, c.eloInterval.dHigh,
      rangeOf({c.dEloDifference, c.eloInterval.dLow, c.eloInterval.dHigh, c.bounds.elo1}, 10),
      number(c.dEloDifference, 1) + " [" + number(c.eloInterval.dLow, 1) + ", " +
          number(c.eloInterval.dHigh, 1) + "], LOS " + number(100 * c.dLos, 1, false) + "%");
  y += kRowHeight;
  intervalRow(out, y, "win rate (points)", 100 * c.dWinRateDifference, 100 * c.winRateInterval.dLow,
              100 * c.winRateInterval.dHigh, 100,
              number(100 * c.dWinRateDifference, 1) + " [" +
                  number(100 * c.winRateInterval.dLow, 1) + ", " +
                  number(100 * c.winRateInterval.dHigh, 1) + "]");
  y += kRowHeight;
  // Without a goal interval the row collapses to its point, with both ends equal to the
  // difference.
  const Interval goals = c.goalDifferenceInterval.value_or(
      Interval{c.dGoalDifferenceDifference, c.dGoalDifferenceDifference});
  intervalRow(out, y, "goal difference", c.dGoalDifferenceDifference, goals.dLow, goals.dHigh,
              rangeOf({c.dGoalDifferenceDifference, goals.dLow, goals.dHigh}, 1),
              number(c.dGoalDifferenceDifference, 2) + " [" + number(goals.dLow, 2) + ", " +
                  number(goals.dHigh, 2) + "]");
  out << "</svg>\n";
  return out.str();
}
