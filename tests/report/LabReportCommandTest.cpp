/*
 * Runs the lab_report command in process through runLabReport, with an argv built from the given
 * arguments and two string streams standing in for standard output and standard error, and checks
 * the exit status, the messages and the SVG it writes. Each test gets its own scratch folder from
 * the fixture, and file arguments are paths inside it or the shared series fixture. The status is
 * 0 for a drawn picture, 2 for wrong usage and 1 for inputs or outputs that fail.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "labreport/LabReportCommand.h"
#include "report/ReportTestSupport.h"

namespace {

// Exit status and both captured streams of one run; strErr is streamed after a failed status check
// so the command's own complaint shows.
struct CommandRun {
  int iStatus;
  std::string strOut;
  std::string strErr;
};

// The program name goes first so argc counts it: two file arguments give argc 3. The pointers in
// argv point into args, which lives until runWith returns.
CommandRun runWith(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"lab_report"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  int iStatus = runLabReport(static_cast<int>(argv.size()), argv.data(), out, err);
  return {iStatus, out.str(), err.str()};
}

class LabReportCommand : public testing::Test {
 protected:
  // Asserting here stops the test before any file name is built from an empty folder path.
  void SetUp() override { ASSERT_FALSE(mFolder.path().empty()); }
  std::string path(const std::string& strName) const { return mFolder.file(strName); }
  std::string write(const std::string& strName, const std::string& strText) const {
    return mFolder.write(strName, strText);
  }
  support::ScratchDir mFolder{"lab_report"};
};

TEST_F(LabReportCommand, WritesThePictureOfAWellFormedFile) {
  const std::string strOutput = path("series.svg");
  CommandRun run = runWith({seriesFixturePath(), strOutput});
  EXPECT_EQ(run.iStatus, 0) << run.strErr;
  EXPECT_EQ(run.strErr, "");
  EXPECT_NE(run.strOut.find("10 experiments"), std::string::npos);
  const std::string strSvg = readFile(strOutput);
  EXPECT_EQ(xmlFault(strSvg), "");
  // The interval is the Wilson interval of share 0.634 over the 1000 samples of the fixture's
  // first block.
  EXPECT_NE(strSvg.find("share 0.634 [0.604, 0.663]"), std::string::npos);
}

TEST_F(LabReportCommand, WrongUsagePrintsTheUsageAndExitsTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"only.data"}, {"a.data", "b.svg", "extra"}}) {
    CommandRun run = runWith(args);
    EXPECT_EQ(run.iStatus, 2);
    // rfind with position 0 only matches at the start, so this checks that the error text begins
    // with the usage line.
    EXPECT_EQ(run.strErr.rfind("usage: lab_report RESULTS_FILE OUTPUT.svg\n", 0), 0u);
  }
}

TEST_F(LabReportCommand, MalformedFileNamesFileAndLineAndWritesNothing) {
  const std::string strInput = write("broken.data", "Title\nvalid samples 10\nkey max min avg\n");
  CommandRun run = runWith({strInput, path("out.svg")});
  EXPECT_EQ(run.iStatus, 1);
  EXPECT_EQ(run.strErr.rfind("lab_report: " + strInput + ": line 3: expected the header", 0), 0u)
      << run.strErr;
  // Nothing may be written when reading fails, so the output must read back empty.
  EXPECT_TRUE(readFile(path("out.svg")).empty());
}

TEST_F(LabReportCommand, RefusesToWriteThePictureOverTheResultsFile) {
  const std::string strText = readFile(seriesFixturePath());
  const std::string strInput = write("results.data", strText);
  // The "/./" spelling names the same file as strInput with a different string, so comparing the
  // two argument strings alone would not catch it.
  CommandRun run = runWith({strInput, mFolder.path() + "/./results.data"});
  EXPECT_EQ(run.iStatus, 1);
  EXPECT_NE(run.strErr.find("is the results file itself"), std::string::npos) << run.strErr;
  // The results file must be left byte for byte as it was.
  EXPECT_EQ(readFile(strInput), strText);
}

TEST_F(LabReportCommand, UnreadableInputAndUnwritableOutputAreNamed) {
  CommandRun missing = runWith({path("absent.data"), path("out.svg")});
  EXPECT_EQ(missing.iStatus, 1);
  EXPECT_EQ(missing.strErr, "lab_report: " + path("absent.data") + ": cannot be read\n");

  // The folders above the output do not exist, so opening it for writing fails.
  const std::string strOutput = path("no/such/folder/out.svg");
  CommandRun unwritable = runWith({seriesFixturePath(), strOutput});
  EXPECT_EQ(unwritable.iStatus, 1);
  EXPECT_EQ(unwritable.strErr, "lab_report: " + strOutput + ": cannot be written\n");

  // A folder given as the output must also fail; only the status is checked here.
  CommandRun folderAsOutput = runWith({seriesFixturePath(), mFolder.path()});
  EXPECT_EQ(folderAsOutput.iStatus, 1);
}

}  // namespace
