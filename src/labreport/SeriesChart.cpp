/*
 * Draws a series of results records as one SVG page, returned as a string. The rows come from
 * summariseSeries and are laid out by lines, so a scenario's taller row pushes the rows below it
 * down. The page is sized to the taller of two parts: the rows with their legend, or the pitch
 * sketch with its notes. Each row shows, by kind, a given-up reason, a scenario's success and
 * outcome shares, a share bar with interval and model mark, or a plain list of key means. Every
 * helper writes SVG elements straight to the stream at pixel positions derived from the layout
 * constants.
 */
#include "labreport/SeriesChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>

#include "labreport/PassPlacements.h"
#include "labreport/SeriesSummary.h"
#include "labreport/XmlText.h"

namespace {

// Page and chart layout, in pixels.
const int WIDTH = 1400;
const int ROWS_TOP = 100;
const int ROW_HEIGHT = 44;
const int LETTER_X = 20;
const int TEXT_X = 44;
const int SCALE_X = 260;      // where share 0 sits
const int SCALE_WIDTH = 300;  // share 0 to 1
const int FIGURES_X = 590;
const std::size_t TEXT_CHARS = 110;  // longest title or reason shown in a row

// The pitch sketch: field x 5..35, y -10..10 at PITCH_SCALE pixels per metre.
const int PITCH_LEFT = 1010;
const int PITCH_TOP = ROWS_TOP;
// The 30 m by 20 m field therefore spans 330 by 220 pixels, starting at (1010, 100).
const double PITCH_SCALE = 11.0;
const double FIELD_X_MIN = 5.0, FIELD_X_MAX = 35.0;
const double FIELD_Y_MIN = -10.0, FIELD_Y_MAX = 10.0;

// Six significant digits, as in the default stream format: 0.8333333 gives 0.833333.
std::string number(double dValue) {
  std::ostringstream out;
  out << dValue;  // the results file's own format, so its figures read the same here
  return out.str();
}

std::string fixed(double dValue, int iDecimals) {
  char text[64];
  // The precision is passed as an argument: fixed(0.25, 2) gives 0.25, and fixed(5, 0) gives 5.
  std::snprintf(text, sizeof text, "%.*f", iDecimals, dValue);
  return text;
}

std::string px(double dValue) {
  return fixed(dValue, 1);
}

double clampShare(double dShare) {
  // Values out of range are drawn at the ends of the scale: 1.2 at share 1, and -0.1 at share 0.
  return std::min(1.0, std::max(0.0, dShare));
}
// Example: share 0.5 sits at 260 + 300 * 0.5 = 410 pixels.
double shareX(double dShare) {
  return SCALE_X + SCALE_WIDTH * clampShare(dShare);
}

double pitchX(double x) {
  // Example: the kicker's x of 10 gives 1010 + 5 * 11 = 1065, and the target's 28 gives 1263.
  return PITCH_LEFT + (x - FIELD_X_MIN) * PITCH_SCALE;
}
// The field's y grows downward, as the picture's does: no flip.
double pitchY(double y) {
  // Example: y = 0 gives 100 + 10 * 11 = 210, the vertical middle of the sketch.
  return PITCH_TOP + (y - FIELD_Y_MIN) * PITCH_SCALE;
}

// strEscaped is written as it is, so callers pass text escaped with xmlText or literals written
// with XML entities. pszStyle is an attribute string with its leading space, or empty.
void text(std::ostream& out, double x, double y, const std::string& strEscaped,
          const char* pszStyle = "") {
  out << "<text x=\"" << px(x) << "\" y=\"" << px(y) << "\"" << pszStyle << ">" << strEscaped
      << "</text>\n";
}

void line(std::ostream& out, double x1, double y1, double x2, double y2, const char* pszStyle) {
  out << "<line x1=\"" << px(x1) << "\" y1=\"" << px(y1) << "\" x2=\"" << px(x2) << "\" y2=\""
      << px(y2) << "\"" << pszStyle << "/>\n";
}

void heading(std::ostream& out, const std::string& strSourceName, std::size_t experiments,
             bool bScenariosOnly) {
  // The heading literals already carry entities such as &apos;, since text writes them unchanged.
  // Only the source name goes through xmlText.
  if (bScenariosOnly)
    text(out, LETTER_X, 30,
         "Trainer scenarios: the share of each outcome and of success with its 95% Wilson "
         "interval",
         " class=\"heading\"");
  else
    text(out, LETTER_X, 30,
         "Direct-pass series: share of correct passes with its 95% Wilson interval, beside the "
         "model&apos;s expected probability",
         " class=\"heading\"");
  text(out, LETTER_X, 52,
       "Results file " + xmlText(strSourceName) + ", " + std::to_string(experiments) +
           (experiments == 1 ? " experiment" : " experiments"));
}

void shareScale(std::ostream& out, int iRows) {
  // The grid is at least one row high, so it still shows under the message for an empty file. With
  // 3 lines it ends at 100 + 132 = 232.
  const double bottom = ROWS_TOP + ROW_HEIGHT * std::max(iRows, 1);
  // Five grid lines at 0, 0.25, 0.5, 0.75 and 1, each labelled with two decimals just above the
  // rows.
  for (int i = 0; i <= 4; ++i) {
    const double share = i / 4.0;
    line(out, shareX(share), ROWS_TOP - 8, shareX(share), bottom, " class=\"grid\"");
    text(out, shareX(share) - 10, ROWS_TOP - 12, fixed(share, 2), " class=\"small\"");
  }
  text(out, FIGURES_X, ROWS_TOP - 12, "share [95% interval] &#183; model &#183; samples",
       " class=\"small\"");
}

// This dereferences row.share and row.record, so it is only called for rows with a share, as
// shareBar is from experimentRow.
std::string figures(const SeriesRow& row) {
  std::string strText = "share " + number(*row.share);
  if (row.interval) {
    strText += " [" + fixed(row.interval->dLow, 3) + ", " + fixed(row.interval->dHigh, 3) + "]";
  } else {
    strText += " [no interval]";
  }
  strText += " &#183; model " + (row.model ? number(*row.model) : std::string("none"));
  return strText + " &#183; n = " + std::to_string(row.record->iValidSamples);
}

void shareBar(std::ostream& out, const SeriesRow& row, double middle) {
  // The bar runs from share 0 to the share and is 12 pixels high, centred on middle. A share of
  // 0.5 gives a width of 150 pixels.
  out << "<rect class=\"share\" x=\"" << SCALE_X << "\" y=\"" << px(middle - 6) << "\" width=\""
      << px(shareX(*row.share) - SCALE_X) << "\" height=\"12\"/>\n";
  if (row.interval) {
    const double low = shareX(row.interval->dLow), high = shareX(row.interval->dHigh);
    line(out, low, middle, high, middle, " class=\"whisker\"");
    line(out, low, middle - 5, low, middle + 5, " class=\"whisker\"");
    line(out, high, middle - 5, high, middle + 5, " class=\"whisker\"");
  }
  if (row.model) {
    const double x = shareX(*row.model);
    // A diamond 12 pixels wide and 14 high, centred on the model's share.
    out << "<polygon class=\"model\" points=\"" << px(x) << "," << px(middle - 7) << " "
        << px(x + 6) << "," << px(middle) << " " << px(x) << "," << px(middle + 7) << " "
        << px(x - 6) << "," << px(middle) << "\"/>\n";
  }
  text(out, FIGURES_X, middle + 4, figures(row));
}

// Blocks of another kind (no pass key): their keys and means in text.
std::string keyList(const ExperimentRecord& record) {
  // Returned unescaped. experimentRow passes the whole list through xmlTextClipped.
  std::string strText = "n = " + std::to_string(record.iValidSamples) + "; means:";
  for (const KeyStatistics& key : record.keys)
    strText += " " + key.strKey + " " + number(key.dAverage) + ";";
  return strText;
}

// A share with its interval as a bar and a whisker at `middle`, and its figures after them.
void shareWithInterval(std::ostream& out, const ScenarioShare& share, double middle,
                       const std::string& strFigures) {
  // Only the label "success" gets the green success fill; outcome bars keep the share colour.
  // strFigures is appended unescaped.
  out << "<rect class=\"" << (share.strLabel == "success" ? "success" : "share") << "\" x=\""
      << SCALE_X << "\" y=\"" << px(middle - 6) << "\" width=\""
      << px(shareX(share.dShare) - SCALE_X) << "\" height=\"12\"/>\n";
  std::string strInterval = " [no interval]";
  if (share.interval) {
    const double low = shareX(share.interval->dLow), high = shareX(share.interval->dHigh);
    line(out, low, middle, high, middle, " class=\"whisker\"");
    line(out, low, middle - 5, low, middle + 5, " class=\"whisker\"");
    line(out, high, middle - 5, high, middle + 5, " class=\"whisker\"");
    strInterval =
        " [" + fixed(share.interval->dLow, 3) + ", " + fixed(share.interval->dHigh, 3) + "]";
  }
  text(out, FIGURES_X, middle + 4, "share " + number(share.dShare) + strInterval + strFigures);
}

// A scenario's block: its success share, then one line per outcome label.
void scenarioRows(std::ostream& out, const SeriesRow& row, double top) {
  const ScenarioSummary& summary = *row.scenario;
  // Success sits where a single row's bar would, 28 below top. Each outcome goes half a row
  // further down, so three outcomes lie at top + 50, 72 and 94. Without a success row, the first
  // outcome still starts at top + 50.
  double middle = top + 28;
  if (summary.success) {
    std::string strFigures = " &#183; n = " + std::to_string(summary.iSamples);
    if (summary.meanCycles) strFigures += " &#183; mean cycles " + number(*summary.meanCycles);
    text(out, TEXT_X, middle + 4, "success", " class=\"small\"");
    shareWithInterval(out, *summary.success, middle, strFigures);
  }
  for (const ScenarioShare& outcome : summary.outcomes) {
    middle += ROW_HEIGHT / 2.0;
    text(out, TEXT_X, middle + 4, xmlTextClipped(outcome.strLabel, 30), " class=\"small\"");
    shareWithInterval(out, outcome, middle, "");
  }
}

// The lines a row takes: one, and for a scenario one more per two outcome labels.
int rowLines(const SeriesRow& row) {
  if (!row.scenario) return 1;
  // Each extra line of 44 pixels holds two outcomes at 22 each. Three outcomes give 1 + 4 / 2 = 3
  // lines and none give 1. Four give 3, which puts the last outcome at top + 116, inside 132.
  return 1 + (static_cast<int>(row.scenario->outcomes.size()) + 1) / 2;
}

// iIndex is the row's first line from firstLines, not its place in the list, so rows after a
// scenario move down by its extra lines.
void experimentRow(std::ostream& out, const SeriesRow& row, int iIndex) {
  const ExperimentRecord& record = *row.record;
  const double top = ROWS_TOP + ROW_HEIGHT * iIndex;
  const double middle = top + 28;
  // The full title goes into the group's title element, while the visible text is clipped to
  // TEXT_CHARS.
  out << "<g class=\"experiment\"><title>" << xmlText(record.strTitle) << "</title>\n";
  text(out, TEXT_X, top + 12, xmlTextClipped(record.strTitle, TEXT_CHARS), " class=\"small\"");
  if (row.cPosition != 0)
    text(out, LETTER_X, middle + 6, std::string(1, row.cPosition), " class=\"letter\"");
  // A given-up record takes precedence over any scenario or share data on its row. A row with none
  // of these shows its keys and means.
  if (record.isGivenUp()) {
    text(out, TEXT_X, middle + 4,
         "given up: " + xmlTextClipped(record.strGivenUpReason, TEXT_CHARS), " class=\"givenup\"");
  } else if (row.scenario) {
    scenarioRows(out, row, top);
  } else if (row.share) {
    shareBar(out, row, middle);
  } else {
    text(out, TEXT_X, middle + 4, xmlTextClipped(keyList(record), TEXT_CHARS));
  }
  out << "</g>\n";
}

void legend(std::ostream& out, double top, bool bScenariosOnly) {
  // The sample marks sit at fixed pixel positions on one line at top. The model diamond is left
  // out when every row is a scenario.
  out << "<rect class=\"share\" x=\"" << LETTER_X << "\" y=\"" << px(top - 9)
      << "\" width=\"24\" height=\"10\"/>\n";
  line(out, 260, top - 4, 290, top - 4, " class=\"whisker\"");
  text(out, 296, top, "95% Wilson interval from the valid samples");
  if (bScenariosOnly) {
    text(out, LETTER_X + 30, top, "measured share of samples");
    return;
  }
  text(out, LETTER_X + 30, top, "measured share of correct passes");
  out << "<polygon class=\"model\" points=\"" << 570 << "," << px(top - 11) << " 576,"
      << px(top - 4) << " 570," << px(top + 3) << " 564," << px(top - 4) << "\"/>\n";
  text(out, 582, top, "model&apos;s expected probability");
}

// Nine lines. The empty last entry marks where pitchSketch writes radiiNote, and the size of this
// array sets the page height in seriesChartSvg.
const char* const PITCH_NOTES[] = {
    "Field coordinates in metres; y grows downward,",
    "as on the server&apos;s monitor.",
    "Dots: the nominal opponent points A to I, drawn on the",
    "right of the pass (y &#8805; 0); red where the file holds the",
    "position, with its share of correct passes.",
    "The side, right or left, is drawn at random per",
    "experiment: the opponent may have stood at the",
    "mirror image on the left of the pass (hollow dots).",
    "",  // the radii, written from the geometry's own constants (radiiNote)
};
const int NOTE_HEIGHT = 15;

// Gives "Radii: far 5.859 m, medium 4.394 m, near 1.933 m.", built from the constants themselves
// so the note follows them.
std::string radiiNote() {
  return "Radii: far " + fixed(RADIUS_FAR, 3) + " m, medium " + fixed(RADIUS_MEDIUM, 3) +
         " m, near " + fixed(RADIUS_NEAR, 3) + " m.";
}

void pitchSketch(std::ostream& out, const std::map<char, double>& shares) {
  text(out, PITCH_LEFT, PITCH_TOP - 12, "Opponent placements (nominal)", " class=\"small\"");
  out << "<rect class=\"pitch\" x=\"" << px(pitchX(FIELD_X_MIN)) << "\" y=\""
      << px(pitchY(FIELD_Y_MIN)) << "\" width=\"" << px((FIELD_X_MAX - FIELD_X_MIN) * PITCH_SCALE)
      << "\" height=\"" << px((FIELD_Y_MAX - FIELD_Y_MIN) * PITCH_SCALE) << "\"/>\n";
  // Ticks every 5 m: x labels 5 to 35 under the field and y labels -10 to 10 to its left.
  // Whole-number steps keep these double loops exact.
  for (double x = FIELD_X_MIN; x <= FIELD_X_MAX; x += 5)
    text(out, pitchX(x) - 6, pitchY(FIELD_Y_MAX) + 14, fixed(x, 0), " class=\"small\"");
  for (double y = FIELD_Y_MIN; y <= FIELD_Y_MAX; y += 5)
    text(out, pitchX(FIELD_X_MIN) - 26, pitchY(y) + 4, fixed(y, 0), " class=\"small\"");
  line(out, pitchX(KICKER_SPOT.x), pitchY(KICKER_SPOT.y), pitchX(PASS_TARGET.x),
       pitchY(PASS_TARGET.y), " class=\"passline\"");
  for (const FieldPoint& spot : {KICKER_SPOT, PASS_TARGET})
    out << "<circle class=\"own\" cx=\"" << px(pitchX(spot.x)) << "\" cy=\"" << px(pitchY(spot.y))
        << "\" r=\"5\"/>\n";
  // Below the line, clear of the opponent labels.
  text(out, pitchX(KICKER_SPOT.x) - 50, pitchY(KICKER_SPOT.y) + 16, "kicker (10, 0)",
       " class=\"small\"");
  text(out, pitchX(PASS_TARGET.x) - 30, pitchY(PASS_TARGET.y) + 16, "target (28, 0)",
       " class=\"small\"");
  // Each nominal point is red with its share when shares holds its letter, grey otherwise. Its
  // mirror on the left is drawn as a hollow dot.
  for (const OpponentPlacement& placement : nominalPlacements()) {
    const FieldPoint mirror = mirroredAcrossPass(placement.point);
    // Only points off the pass line have a distinct mirror. A, D and G (off band near) lie on the
    // line, G on the target itself, and get no hollow dot.
    if (std::fabs(mirror.y - placement.point.y) > 1e-9)
      out << "<circle class=\"mirror\" cx=\"" << px(pitchX(mirror.x)) << "\" cy=\""
          << px(pitchY(mirror.y)) << "\" r=\"3.5\"/>\n";
    const auto found = shares.find(placement.cLetter);
    out << "<circle class=\"" << (found != shares.end() ? "opponent" : "absent") << "\" cx=\""
        << px(pitchX(placement.point.x)) << "\" cy=\"" << px(pitchY(placement.point.y))
        << "\" r=\"3.5\"/>\n";
    std::string strLabel(1, placement.cLetter);
    if (found != shares.end()) strLabel += " " + number(found->second);
    // Points on the pass line are labelled above it, the others beside the point.
    const bool bOnLine = std::fabs(mirror.y - placement.point.y) <= 1e-9;
    text(out, pitchX(placement.point.x) + 5, pitchY(placement.point.y) + (bOnLine ? -6 : 4),
         strLabel, " class=\"small\"");
  }
  // The notes start 36 pixels below the field, at 356, and take NOTE_HEIGHT each. seriesChartSvg
  // uses the same figures when sizing the page.
  double y = pitchY(FIELD_Y_MAX) + 36;
  for (const char* note : PITCH_NOTES) {
    text(out, PITCH_LEFT - 20, y, *note != '\0' ? std::string(note) : radiiNote(),
         " class=\"small\"");
    y += NOTE_HEIGHT;
  }
}

// The class names used by the drawing helpers above.
const char* const STYLE =
    "<style>\n"
    "text { font-family: sans-serif; font-size: 12px; fill: #222; }\n"
    ".heading { font-size: 16px; font-weight: bold; }\n"
    ".small { font-size: 11px; fill: #555; }\n"
    ".letter { font-size: 18px; font-weight: bold; }\n"
    ".givenup { fill: #b00; }\n"
    ".grid { stroke: #ddd; stroke-width: 1; }\n"
    ".share { fill: #6a9fd4; }\n"
    ".success { fill: #3c8d40; }\n"
    ".whisker { stroke: #222; stroke-width: 1.5; }\n"
    ".model { fill: #e08a1e; stroke: #7a4a0c; stroke-width: 0.8; }\n"
    ".pitch { fill: #d9eed3; stroke: #7a9c72; }\n"
    ".passline { stroke: #2b5d9b; stroke-width: 1.5; stroke-dasharray: 5 3; }\n"
    ".own { fill: #2b5d9b; }\n"
    ".opponent { fill: #c62828; }\n"
    ".absent { fill: #999; }\n"
    ".mirror { fill: none; stroke: #999; stroke-width: 1; }\n"
    "</style>\n";

}  // namespace

std::string seriesChartSvg(const std::vector<ExperimentRecord>& records,
                           const std::string& strSourceName) {
  const std::vector<SeriesRow> rows = summariseSeries(records);
  // A scenario's row is taller: its index counts the lines of the rows before it.
  std::vector<int> firstLines;
  int iRows = 0;
  // True only when there is at least one row and every row is a scenario. An empty file gets the
  // direct-pass heading and the sketch.
  bool bScenariosOnly = !rows.empty();
  for (const SeriesRow& row : rows) {
    firstLines.push_back(iRows);
    iRows += rowLines(row);
    bScenariosOnly = bScenariosOnly && row.scenario.has_value();
  }
  // Example: 9 lines give 100 + 396 + 30 = 526. The pitch notes end at 320 + 36 + 135 = 491, so
  // the page is max(556, 501) = 556 high. With 2 lines the sketch decides, at 501.
  const double legendTop = ROWS_TOP + ROW_HEIGHT * std::max(iRows, 1) + 30;
  const double pitchNotesEnd =
      pitchY(FIELD_Y_MAX) + 36 + NOTE_HEIGHT * static_cast<double>(std::size(PITCH_NOTES));
  const int height = static_cast<int>(
      bScenariosOnly ? legendTop + 30 : std::max(legendTop + 30, pitchNotesEnd + 10));

  std::map<char, double> shares;  // the first experiment of each position, for the sketch
  for (const SeriesRow& row : rows)
    if (row.cPosition != 0 && row.share) shares.emplace(row.cPosition, *row.share);

  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << WIDTH << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << WIDTH << " " << height << "\">\n"
      << STYLE << "<rect x=\"0\" y=\"0\" width=\"" << WIDTH << "\" height=\"" << height
      << "\" fill=\"white\"/>\n";
  // The count passed is that of all records in the file, not of the rows.
  heading(out, strSourceName, records.size(), bScenariosOnly);
  shareScale(out, iRows);
  if (rows.empty()) text(out, TEXT_X, ROWS_TOP + 28, "The file holds no experiment.");
  for (std::size_t i = 0; i < rows.size(); ++i) experimentRow(out, rows[i], firstLines[i]);
  legend(out, legendTop, bScenariosOnly);
  // The pitch sketch shows the direct-pass placements: not for a file of scenarios alone.
  if (!bScenariosOnly) pitchSketch(out, shares);
  out << "</svg>\n";
  return out.str();
}
