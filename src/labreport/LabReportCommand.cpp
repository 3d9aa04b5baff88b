/*
 * Implements the lab_report command: read a results file, parse it, and write its chart as an SVG
 * file. Each step stops at the first failure with one message on err. The exit code is 2 for a
 * wrong argument count, 1 for a read, parse, same-file or write failure, and 0 on success. Parsing
 * comes before the same-file check, so a results file that does not parse is reported before the
 * output name is examined.
 */
#include "labreport/LabReportCommand.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "labreport/ResultsFile.h"
#include "labreport/SeriesChart.h"

namespace {

const char* const PROGRAM = "lab_report";

// Reading to the end of the file sets eof and fail, so only bad signals a real read error.
bool readWholeFile(const std::string& strName, std::string& strText) {
  std::ifstream in(strName, std::ios::binary);
  if (!in) return false;
  strText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// True when both names lead to one existing file (a typo such as "lab_report r.data r.data"
// would otherwise overwrite the results with the picture).
bool sameFile(const std::string& strA, const std::string& strB) {
  struct stat a {
  }, b{};
  // Equal device and inode identify one file even when it is reached through different paths or
  // links. A missing output file fails stat, so it counts as different.
  return stat(strA.c_str(), &a) == 0 && stat(strB.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool writeWholeFile(const std::string& strName, const std::string& strText) {
  std::ofstream out(strName, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << strText;
  out.close();
  // close() flushes the stream, so a failed final write shows up in fail().
  return !out.fail();
}

}  // namespace

int runLabReport(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  if (argc != 3) {
    err << "usage: " << PROGRAM << " RESULTS_FILE OUTPUT.svg\n"
        << "  reads a laboratory results file and draws the direct-pass series as an SVG picture\n";
    return 2;
  }
  const std::string strResults = argv[1];
  const std::string strOutput = argv[2];

  std::string strText;
  if (!readWholeFile(strResults, strText)) {
    err << PROGRAM << ": " << strResults << ": cannot be read\n";
    return 1;
  }
  const ResultsFileContents contents = readResultsText(strText);
  if (!contents.ok()) {
    err << PROGRAM << ": " << strResults << ": " << contents.errorText() << "\n";
    return 1;
  }
  if (sameFile(strResults, strOutput)) {
    err << PROGRAM << ": " << strOutput << ": is the results file itself; name another output\n";
    return 1;
  }
  if (!writeWholeFile(strOutput, seriesChartSvg(contents.records, strResults))) {
    err << PROGRAM << ": " << strOutput << ": cannot be written\n";
    return 1;
  }
  // Uses the singular word for exactly one record.
  out << PROGRAM << ": wrote " << strOutput << " (" << contents.records.size()
      << (contents.records.size() == 1 ? " experiment" : " experiments") << ")\n";
  return 0;
}
