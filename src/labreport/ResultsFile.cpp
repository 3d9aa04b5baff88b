/*
 * Parses the text of a results file into experiment records by moving a single cursor forward over
 * its lines. The reader splits the text into line views and rejects any carriage return first. It
 * then reads records one after another: a title followed by a "valid samples" line starts a block
 * (count, header, key rows, closing empty line), a title holding a tab is a given-up experiment,
 * and anything else is a fault. The first fault stops reading, clears the records and is reported
 * with its line number counted from 1. The per-line helpers only check text and leave the line
 * positions to the reader.
 */
#include "labreport/ResultsFile.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <set>
#include <string_view>
#include <system_error>

namespace {

const std::string_view SAMPLES_PREFIX = "valid samples ";
const std::string_view HEADER = "key\tmax\tmin\tavg";
const std::size_t SHOWN_TEXT_LIMIT = 60;

struct Fault {
  int iLine = 0;
  std::string strWhat;
};

// The text of a line as an error message shows it: in quotes, clipped, tabs shown as \t and
// quotes and backslashes escaped with a backslash, control characters as '?'.
std::string shown(std::string_view line) {
  std::string out = "\"";
  // The limit counts characters of the line, not of the output, so escapes can make the quoted
  // text longer than 60. A line of 61 characters shows its first 60 followed by three dots.
  for (std::size_t i = 0; i < line.size() && i < SHOWN_TEXT_LIMIT; ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      out += '?';
    } else {
      out += static_cast<char>(c);
    }
  }
  if (line.size() > SHOWN_TEXT_LIMIT) out += "...";
  return out + "\"";
}

// A final line feed ends the last line and adds no empty line after it: "a\n\nb\n" gives "a", ""
// and "b", and an empty text gives no lines. The views point into strText, which must outlive
// them.
std::vector<std::string_view> splitLines(const std::string& strText) {
  std::vector<std::string_view> lines;
  std::string_view rest = strText;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back(rest);  // the last line lacks its line end
      break;
    }
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  return lines;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A number as the default stream format writes it: -?D+(.D+)?(e[+-]D+)?, finite.
bool readNumber(std::string_view text, double& dValue) {
  // The shape check runs before from_chars. It rejects "1e5" (an exponent without a sign), ".5"
  // and "1." (an empty digit run), and "inf" or "nan" (not digits). "1e+999" passes the shape
  // check but is refused because from_chars reports it out of range.
  std::string_view rest = text;
  if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  std::size_t exponent = rest.find('e');
  std::string_view mantissa = rest.substr(0, exponent);
  std::size_t point = mantissa.find('.');
  if (!allDigits(mantissa.substr(0, point))) return false;
  if (point != std::string_view::npos && !allDigits(mantissa.substr(point + 1))) return false;
  if (exponent != std::string_view::npos) {
    std::string_view power = rest.substr(exponent + 1);
    if (power.empty() || (power.front() != '+' && power.front() != '-')) return false;
    if (!allDigits(power.substr(1))) return false;
  }
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dValue);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(dValue);
}

bool readCount(std::string_view text, int& iValue) {
  // Digits only, so signs and spaces are refused. Leading zeros are accepted ("007" is 7), and a
  // count beyond the range of int makes from_chars fail.
  if (!allDigits(text)) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), iValue);
  return error == std::errc() && end == text.data() + text.size();
}

// "\"KEY\"\t MAX\tMIN\tAVG". The key may itself hold tabs and quotes, so the three numbers are
// taken from the right and the key is everything between the outer quotes.
bool readKeyRow(std::string_view line, KeyStatistics& row, std::string& strWhy) {
  std::string_view fields[3];
  std::string_view rest = line;
  // Example: the key a<TAB>b gives the row "a<TAB>b"<TAB> 1<TAB>0<TAB>0.5. The three rightmost
  // tabs yield " 1", "0" and "0.5", and what is left, quotes included, is the key.
  for (int i = 2; i >= 0; --i) {
    std::size_t tab = rest.rfind('\t');
    if (tab == std::string_view::npos) {
      strWhy =
          "expected a row \"KEY\"<TAB> MAX<TAB>MIN<TAB>AVG or the empty line ending the block, "
          "found " +
          shown(line);
      return false;
    }
    fields[i] = rest.substr(tab + 1);
    rest = rest.substr(0, tab);
  }
  // At least two characters are needed so that both quotes exist. The row with key "" is accepted
  // and gives an empty key.
  if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
    strWhy = "expected the key in double quotes at the start of the row, found " + shown(line);
    return false;
  }
  if (fields[0].empty() || fields[0].front() != ' ') {
    strWhy = "expected a space before the maximum, found " + shown(line);
    return false;
  }
  fields[0].remove_prefix(1);
  static const char* const NAMES[3] = {"maximum", "minimum", "mean"};
  double* targets[3] = {&row.dMax, &row.dMin, &row.dAverage};
  for (int i = 0; i < 3; ++i) {
    if (!readNumber(fields[i], *targets[i])) {
      strWhy = std::string("expected a number as the ") + NAMES[i] + ", found " + shown(fields[i]);
      return false;
    }
  }
  // Only the outer quotes are stripped. Quotes and backslashes inside the key are kept as written,
  // with no unescaping.
  row.strKey = std::string(rest.substr(1, rest.size() - 2));
  return true;
}

// Reads the lines of one file, record after record; stops at the first fault.
class ResultsReader {
 public:
  explicit ResultsReader(const std::string& strText)
      : mLines(splitLines(strText)), mbEndsWithLineEnd(strText.empty() || strText.back() == '\n') {}

  ResultsFileContents read() {
    ResultsFileContents contents;
    Fault fault;
    // Carriage returns are checked across the whole text before any record is read. A file with
    // CRLF line ends is therefore reported at its first such line, even when a structural fault
    // lies earlier.
    for (std::size_t i = 0; i < mLines.size() && fault.iLine == 0; ++i)
      if (!mLines[i].empty() && mLines[i].back() == '\r')
        fail(fault, i,
             "unexpected carriage return at the end of the line (lines end in a line feed alone)");
    // Each readRecord call advances mNext by at least one line, so the loop ends. It also stops as
    // soon as a fault has a line number, which is never 0.
    while (mNext < mLines.size() && fault.iLine == 0) {
      ExperimentRecord record;
      if (readRecord(record, fault)) contents.records.push_back(std::move(record));
    }
    contents.iErrorLine = fault.iLine;
    contents.strError = fault.strWhat;
    // A failed read returns no partial records, only the fault.
    if (!contents.ok()) contents.records.clear();
    return contents;
  }

 private:
  int lineNumber(std::size_t index) const { return static_cast<int>(index) + 1; }

  bool fail(Fault& fault, std::size_t index, std::string strWhat) const {
    fault.iLine = lineNumber(index);
    fault.strWhat = std::move(strWhat);
    return false;
  }

  // The end of the file lies on the line after the last line end; without a final line end
  // it lies on the last line itself.
  bool failAtEnd(Fault& fault, const std::string& strExpected) const {
    fault.iLine = static_cast<int>(mLines.size()) + (mbEndsWithLineEnd ? 1 : 0);
    fault.strWhat = strExpected + ", found the end of the file";
    return false;
  }

  bool atEnd() const { return mNext >= mLines.size(); }

  bool readRecord(ExperimentRecord& record, Fault& fault) {
    std::size_t titleIndex = mNext++;
    std::string_view title = mLines[titleIndex];
    record.iTitleLine = lineNumber(titleIndex);
    // readBlock consumes a block's closing empty line, and a given-up line has none after it. Any
    // other empty line, such as a second one after a block, therefore fails here.
    if (title.empty())
      return fail(fault, titleIndex, "expected an experiment title, found an empty line");
    // The line after the title decides the kind of record. A title followed by a count is kept
    // whole, even if it holds tabs.
    bool bBlockFollows =
        !atEnd() && mLines[mNext].substr(0, SAMPLES_PREFIX.size()) == SAMPLES_PREFIX;
    if (bBlockFollows) {
      record.strTitle = std::string(title);
      return readBlock(record, fault);
    }
    std::size_t tab = title.find('\t');
    if (tab != std::string_view::npos) return readGivenUp(title, tab, titleIndex, record, fault);
    // A title with neither a count line after it nor a tab is a block whose count line is missing
    // or wrong. The fault names that line, or the end of the file.
    if (atEnd()) return failAtEnd(fault, "expected \"valid samples N\" after the title");
    return fail(fault, mNext,
                "expected \"valid samples N\" after the title, found " + shown(mLines[mNext]));
  }

  bool readGivenUp(std::string_view line, std::size_t tab, std::size_t index,
                   ExperimentRecord& record, Fault& fault) {
    // The header or a key row standing where a title belongs is a block that lost its title
    // and count, not an experiment given up.
    KeyStatistics row;
    std::string strIgnored;
    if (line == HEADER || readKeyRow(line, row, strIgnored))
      return fail(fault, index, "expected an experiment title, found " + shown(line));
    if (tab == 0) return fail(fault, index, "expected an experiment title before the tab");
    if (tab + 1 == line.size())
      return fail(fault, index, "expected the reason the experiment was given up after the tab");
    // The first tab splits the title from the reason, so the reason may itself hold tabs:
    // T<TAB>R<TAB>S gives the reason R<TAB>S.
    record.strTitle = std::string(line.substr(0, tab));
    record.strGivenUpReason = std::string(line.substr(tab + 1));
    return true;
  }

  bool readBlock(ExperimentRecord& record, Fault& fault) {
    // Each line's index is taken and mNext advanced before the line is checked. A fault ends
    // reading, so the cursor is not used afterwards.
    std::size_t countIndex = mNext++;
    std::string_view countText = mLines[countIndex].substr(SAMPLES_PREFIX.size());
    if (!readCount(countText, record.iValidSamples))
      return fail(
          fault, countIndex,
          "expected \"valid samples N\" with N a whole number, found " + shown(mLines[countIndex]));
    if (atEnd()) return failAtEnd(fault, "expected the header \"key<TAB>max<TAB>min<TAB>avg\"");
    std::size_t headerIndex = mNext++;
    if (mLines[headerIndex] != HEADER)
      return fail(fault, headerIndex,
                  "expected the header \"key<TAB>max<TAB>min<TAB>avg\", found " +
                      shown(mLines[headerIndex]));
    // Keys must be unique within a block, which makes the first match that find returns the only
    // one. The same key may still appear in different blocks.
    std::set<std::string> seen;
    // A header followed straight by the empty line is a valid block with no rows.
    while (!atEnd()) {
      std::size_t rowIndex = mNext++;
      if (mLines[rowIndex].empty()) return true;  // the empty line closing the block
      KeyStatistics row;
      std::string strWhy;
      if (!readKeyRow(mLines[rowIndex], row, strWhy)) return fail(fault, rowIndex, strWhy);
      if (!seen.insert(row.strKey).second)
        return fail(fault, rowIndex, "key " + shown(row.strKey) + " appears twice in one block");
      record.keys.push_back(std::move(row));
    }
    return true;  // the last block may lack its closing empty line
  }

  // Views into the text passed to the constructor, so a reader must not outlive that text.
  std::vector<std::string_view> mLines;
  bool mbEndsWithLineEnd;
  std::size_t mNext = 0;
};

}  // namespace

const KeyStatistics* ExperimentRecord::find(const std::string& strKey) const {
  // Linear search in file order. The reader has already rejected duplicate keys, so at most one
  // row matches.
  for (const KeyStatistics& row : keys)
    if (row.strKey == strKey) return &row;
  return nullptr;
}

std::string ResultsFileContents::errorText() const {
  if (ok()) return "";
  return "line " + std::to_string(iErrorLine) + ": " + strError;
}

ResultsFileContents readResultsText(const std::string& strText) {
  // The reader's views point into strText, which stays alive for the whole call. The returned
  // contents hold their own strings.
  return ResultsReader(strText).read();
}
