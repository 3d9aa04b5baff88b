#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/LabFileOutputPolicy.h"
#include "lab/LaboratorioManager.h"
#include "lab/SeriesSelectionReader.h"
#include "lab/StaticExperimentReader.h"

using labtest::exists;
using labtest::OutputCapture;
using labtest::readFile;
using labtest::writeFile;
using support::ScratchDir;

namespace {

// An experiment that ends in its n-th call with one key (or with an error), counting its
// destruction.
class FakeExperiment : public IExperiment {
 public:
  FakeExperiment(std::string name, int iCallsToEnd, int* piDestroyed, bool bGiveUp = false)
      : m_name(std::move(name)),
        m_iLeft(iCallsToEnd),
        m_piDestroyed(piDestroyed),
        m_bGiveUp(bGiveUp) {}
  ~FakeExperiment() override { ++*m_piDestroyed; }

  ExperimentResult Run() override {
    if (--m_iLeft > 0) return ExperimentResult();
    ExperimentResult r;
    r.Title(m_name);
    if (m_bGiveUp)
      r.setError("WARN: given up");
    else
      r += SampleResult()("Passe", 1);
    return r;
  }
  int getNrSamples() const override { return 1; }
  void setNrSamples(int) override {}
  std::string getName() const override { return m_name; }

 private:
  std::string m_name;
  int m_iLeft;
  int* m_piDestroyed;
  bool m_bGiveUp;
};

std::string blockOf(const std::string& name) {
  return name + "\nvalid samples 1\nkey\tmax\tmin\tavg\n\"Passe\"\t 1\t1\t1\n\n";
}

class LaboratorioManagerTest : public ::testing::Test {
 protected:
  using Manager = LaboratorioManager<LabFileOutputPolicy>;

  // A registry holding experiments named by `names`, each ending in its `iCalls`-th call.
  void fill(StaticExperimentReader& reader, const std::vector<std::string>& names, int iCalls = 1) {
    for (const std::string& name : names)
      reader.Add(std::make_unique<FakeExperiment>(name, iCalls, &iDestroyed));
  }
  std::unique_ptr<Manager> makeManager(const std::vector<std::string>& names, int iCalls = 1) {
    StaticExperimentReader reader;
    fill(reader, names, iCalls);
    OutputCapture out(stdout);
    auto manager = std::make_unique<Manager>(world.wm, world.act, reader);
    manager->Filename(results);
    return manager;
  }
  // One step, with what it printed.
  bool step(Manager& manager, std::string* pOut = nullptr) {
    OutputCapture out(stdout);
    bool b = manager.Run();
    if (pOut != nullptr) *pOut = out.text();
    return b;
  }

  labtest::LabWorld world;
  ScratchDir folder;
  std::string results = folder.file("experiment_results.data");
  std::string progress = folder.file(".experiment_temp");
  int iDestroyed = 0;
};

struct NamesCase {
  const char* strOwn;
  const char* strOpp;
  const char* strExpected;
};

class LaboratorioManagerNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(LaboratorioManagerNamesTest, ConstructorReportsTheTeamNames) {
  labtest::LabWorld world(GetParam().strOwn, GetParam().strOpp);
  OutputCapture out(stdout);
  LaboratorioManager<LabFileOutputPolicy> manager(world.wm, world.act);
  EXPECT_EQ(GetParam().strExpected, out.text());
  EXPECT_FALSE(manager.hasExperiments());
  EXPECT_FALSE(manager.CreateFile());  // appends by default
}

INSTANTIATE_TEST_SUITE_P(
    Names, LaboratorioManagerNamesTest,
    ::testing::Values(NamesCase{"Vorlaxa", "Other",
                                "INFO: Own Team name for lab defined as Vorlaxa\n"
                                "INFO: Opponent team name for lab defined as Other\n"},
                      NamesCase{"", "",
                                "WARNING: Own team name is empty, own team repositioning may not "
                                "work\n"
                                "WARNING: Opponent team name is empty, opponent repositioning "
                                "may not work\n"}));

TEST_F(LaboratorioManagerTest, LoadKeepsTheOrderAndSkipRemovesAtMostWhatIsThere) {
  auto manager = makeManager({"A", "B", "C", "D"});
  EXPECT_EQ(4, manager->GetNrLeft());
  manager->Skip(-1);
  EXPECT_EQ(4, manager->GetNrLeft());
  manager->Skip(1);
  EXPECT_EQ(1, iDestroyed);
  EXPECT_EQ(0, manager->GetNrFinished());
  std::string out;
  step(*manager, &out);
  EXPECT_EQ("Experiment B ended\n", out);
  manager->Skip(10);
  EXPECT_FALSE(manager->hasExperiments());
  EXPECT_EQ(4, iDestroyed);
}

TEST_F(LaboratorioManagerTest, ClearAndDestructorDestroyTheRest) {
  auto manager = makeManager({"A", "B", "C"});
  manager->Clear();
  EXPECT_EQ(3, iDestroyed);
  manager = makeManager({"D", "E"});
  manager.reset();
  EXPECT_EQ(5, iDestroyed);
}

TEST_F(LaboratorioManagerTest, EachEndedExperimentIsAnnouncedWrittenAndCounted) {
  auto manager = makeManager({"A", "B"}, 2);
  std::string out;
  EXPECT_TRUE(step(*manager, &out));  // still running: nothing printed or written
  EXPECT_EQ("", out);
  EXPECT_FALSE(exists(results));
  EXPECT_TRUE(step(*manager, &out));
  EXPECT_EQ("Experiment A ended\n", out);
  EXPECT_EQ(blockOf("A"), readFile(results));
  EXPECT_EQ(1, manager->GetNrFinished());
  EXPECT_EQ(1, iDestroyed);
  EXPECT_TRUE(step(*manager));
  EXPECT_FALSE(step(*manager, &out));
  EXPECT_EQ("Experiment B ended\n", out);
  EXPECT_EQ(blockOf("A") + blockOf("B"), readFile(results));
  EXPECT_EQ(2, manager->GetNrFinished());
}

TEST_F(LaboratorioManagerTest, AGivenUpExperimentIsWrittenAndTheSeriesGoesOn) {
  StaticExperimentReader reader;
  reader.Add(std::make_unique<FakeExperiment>("A", 1, &iDestroyed, true));
  fill(reader, {"B"});
  OutputCapture quiet(stdout);
  Manager manager(world.wm, world.act, reader);
  manager.Filename(results);
  bool bFirst = manager.Run();
  bool bSecond = manager.Run();
  quiet.text();
  EXPECT_TRUE(bFirst);
  EXPECT_FALSE(bSecond);
  EXPECT_EQ("A\tWARN: given up\n" + blockOf("B"), readFile(results));
}

// A resumed run and a fresh one both append to what the results file holds; only an explicit
// CreateFile(true) starts a new file.
struct AppendCase {
  int iSkip;
  bool bSetCreateFile;
  bool bKeepsOldBlock;
};

class LaboratorioManagerAppendTest : public LaboratorioManagerTest,
                                     public ::testing::WithParamInterface<AppendCase> {};

TEST_P(LaboratorioManagerAppendTest, ResultsFileKeepsEarlierBlocksUnlessToldToStartANewOne) {
  writeFile(results, blockOf("A"));
  auto manager = makeManager({"A", "B", "C"});
  manager->Skip(GetParam().iSkip);
  if (GetParam().bSetCreateFile) manager->CreateFile(true);
  while (step(*manager)) {
  }
  std::string expected = GetParam().bKeepsOldBlock ? blockOf("A") : "";
  for (char c = static_cast<char>('A' + GetParam().iSkip); c <= 'C'; ++c)
    expected += blockOf(std::string(1, c));
  EXPECT_EQ(expected, readFile(results));
}

INSTANTIATE_TEST_SUITE_P(Runs, LaboratorioManagerAppendTest,
                         ::testing::Values(AppendCase{1, false, true},    // resumed
                                           AppendCase{0, false, true},    // fresh
                                           AppendCase{0, true, false}));  // told to start anew

TEST_F(LaboratorioManagerTest, UnopenableResultsFileIsReportedAndTheSeriesGoesOn) {
  auto manager = makeManager({"A", "B"});
  manager->Filename(folder.file("missing-folder/results.data"));
  manager->setProgressRecord(progress);
  OutputCapture err(stderr);
  EXPECT_TRUE(step(*manager));
  EXPECT_FALSE(step(*manager));
  std::string text = err.text();
  EXPECT_EQ(2, linktest::countOccurrences(text, "\n")) << text;
  EXPECT_EQ(2, linktest::countOccurrences(text, "missing-folder/results.data\"")) << text;
  EXPECT_EQ(1, linktest::countOccurrences(text, "'A'")) << text;
  EXPECT_EQ(1, linktest::countOccurrences(text, "'B'")) << text;
  EXPECT_EQ(2, manager->GetNrFinished());
  EXPECT_EQ("0\n", readFile(progress));
}

TEST_F(LaboratorioManagerTest, ProgressIsWrittenAfterEachEndedExperiment) {
  auto manager = makeManager({"A", "B", "C", "D", "E"});
  std::ostringstream out;
  EXPECT_EQ(2, manager->Resume(SeriesProgress(2), out));  // a count, as older files hold
  manager->setProgressRecord(progress);
  EXPECT_TRUE(step(*manager));
  EXPECT_EQ("ABC\n", readFile(progress));
  EXPECT_EQ("ABC", manager->ProgressText());
  EXPECT_TRUE(step(*manager));
  EXPECT_EQ("ABCD\n", readFile(progress));
  EXPECT_FALSE(step(*manager));
  EXPECT_EQ("0\n", readFile(progress));  // every experiment done
  EXPECT_EQ("0", manager->ProgressText());
}

TEST_F(LaboratorioManagerTest, ResumeDropsEveryNamedExperimentAndSaysSo) {
  auto manager = makeManager({"A", "B", "C", "D", "E"});
  SeriesProgress saved;
  ASSERT_TRUE(SeriesProgress::fromLetters("DB", &saved));
  std::ostringstream out;
  EXPECT_EQ(2, manager->Resume(saved, out));
  EXPECT_EQ(
      "INFO: Experiment B (B) is finished already, skipped\n"
      "INFO: Experiment D (D) is finished already, skipped\n",
      out.str());
  EXPECT_EQ(2, iDestroyed);
  manager->setProgressRecord(progress);
  std::string ended;
  for (std::string line; step(*manager, &line);) ended += line;
  EXPECT_EQ("Experiment A ended\nExperiment C ended\n", ended);
  EXPECT_EQ(blockOf("A") + blockOf("C") + blockOf("E"), readFile(results));
  EXPECT_EQ("0\n", readFile(progress));
}

// Runs of parts of one series (-x) and of the whole of it, one after the other in one folder,
// each resuming from the progress file the run before left: whatever the parts and their order,
// no experiment is run twice and none is left out.
struct SeriesRun {
  const char* strPart;  // the letters of the run's experiments; nullptr: the whole series
  int iToFinish;        // experiments the run finishes before it is stopped (-1: all)
  const char* strProgress;
};

struct ResumeCase {
  const char* strName;
  const char* strProgressBefore;  // nullptr: no progress file
  const char* strBlocksBefore;    // blocks the results file holds before the first run
  std::vector<SeriesRun> runs;
  const char* strBlocksAfter;  // the blocks of the results file at the end, in file order
};

// A row is listed by its name (not by its bytes, which hold addresses).
void PrintTo(const ResumeCase& c, std::ostream* os) {
  *os << c.strName;
}

class LaboratorioManagerResumeTest : public LaboratorioManagerTest,
                                     public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(LaboratorioManagerResumeTest, EveryExperimentOfTheSeriesEndsOnce) {
  const std::string kSeries = "ABCDEFGHI";
  if (GetParam().strProgressBefore != nullptr) writeFile(progress, GetParam().strProgressBefore);
  std::string before;
  for (const char* p = GetParam().strBlocksBefore; *p != '\0'; ++p) before += blockOf({*p});
  writeFile(results, before);
  for (const SeriesRun& run : GetParam().runs) {
    const std::string part = run.strPart == nullptr ? kSeries : run.strPart;
    SCOPED_TRACE(part);
    // The whole series is built and the part chosen from it, as the coach does: each
    // experiment's letter comes with it from the registry.
    StaticExperimentReader registry;
    std::vector<std::string> names;
    for (char letter : kSeries) names.push_back(std::string(1, letter));
    fill(registry, names);
    SeriesSelectionReader selection(registry, part);
    OutputCapture quiet(stdout);
    auto manager = std::make_unique<Manager>(world.wm, world.act, selection);
    manager->Filename(results);
    manager->setSeriesKeys(selection.SeriesKeys());
    manager->Resume(retrieve_experiment_progress(progress), std::cout);
    manager->setProgressRecord(progress);
    for (int k = 0; manager->hasExperiments() && k != run.iToFinish; ++k) manager->Run();
    quiet.text();
    EXPECT_EQ(std::string(run.strProgress) + "\n", readFile(progress));
  }
  std::string expected;
  for (const char* p = GetParam().strBlocksAfter; *p != '\0'; ++p) expected += blockOf({*p});
  EXPECT_EQ(expected, readFile(results));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LaboratorioManagerResumeTest,
    ::testing::Values(
        // -x BC stopped after B, then the whole series.
        ResumeCase{"PartThenWhole", nullptr, "", {{"BC", 1, "B"}, {nullptr, -1, "0"}}, "BACDEFGHI"},
        // The whole series stopped after C, then -x DB, then the whole series again.
        ResumeCase{"WholeThenPart",
                   nullptr,
                   "",
                   {{nullptr, 3, "ABC"}, {"BD", -1, "ABCD"}, {nullptr, -1, "0"}},
                   "ABCDEFGHI"},
        // An older progress file of a whole run (a count), then parts of the series.
        ResumeCase{"OlderCountThenParts",
                   "3\n",
                   "ABC",
                   {{"BEH", -1, "ABCEH"}, {"DFGI", 2, "ABCDEFH"}, {nullptr, -1, "0"}},
                   "ABCEHDFGI"},
        // A part wholly finished already runs nothing and leaves the progress as it was: the
        // rest of the series is still to do, and what is done is not done twice.
        ResumeCase{"FinishedPart", nullptr, "", {{"CE", -1, "CE"}, {"EC", -1, "CE"}}, "CE"},
        // A progress naming the whole series (an older count that covers it, or every letter)
        // starts the series anew, as a progress of 0 does, for the whole series or a part.
        ResumeCase{"CompleteCount", "9\n", "", {{nullptr, 2, "AB"}}, "AB"},
        ResumeCase{"CompleteLetters", "ABCDEFGHI\n", "", {{"AI", -1, "AI"}}, "AI"}),
    [](const ::testing::TestParamInfo<ResumeCase>& info) { return info.param.strName; });

// Scenarios run in a folder where a direct-pass series left its progress: the series' letters
// stay in the file whatever the scenarios' run does, also when it starts them anew.
TEST_F(LaboratorioManagerTest, WhatTheProgressNamesOutsideTheSeriesStaysInTheFile) {
  struct Case {
    const char* strSaved;
    const char* strAfterFirst;  // the progress once the first experiment of the run ended
    const char* strAfterAll;
  };
  const Case cases[] = {
      {"ABD", "ABD,shot", "ABD"},            // nothing of the scenarios done yet
      {"ABD,shot", "ABD", "ABD"},            // shot done: skipped, pass runs and ends it
      {"ABD,shot,pass", "ABD,shot", "ABD"},  // both done: they start anew, the letters stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strSaved);
    StaticExperimentReader reader;
    reader.AddNamed(std::make_unique<FakeExperiment>("Scenario: shot", 1, &iDestroyed), "shot");
    reader.AddNamed(std::make_unique<FakeExperiment>("Scenario: pass", 1, &iDestroyed), "pass");
    std::unique_ptr<Manager> built;
    {
      OutputCapture quiet(stdout);
      built = std::make_unique<Manager>(world.wm, world.act, reader);
    }
    Manager& manager = *built;
    manager.Filename(results);
    SeriesProgress saved;
    ASSERT_TRUE(SeriesProgress::fromKeys(c.strSaved, &saved));
    std::ostringstream said;
    manager.Resume(saved, said);
    manager.setProgressRecord(progress);
    step(manager);
    EXPECT_EQ(std::string(c.strAfterFirst) + "\n", readFile(progress));
    while (manager.hasExperiments()) step(manager);
    EXPECT_EQ(std::string(c.strAfterAll) + "\n", readFile(progress));
  }
}

TEST_F(LaboratorioManagerTest, AnExperimentWhoseBlockIsLostIsNotNamedFinished) {
  auto manager = makeManager({"A", "B", "C"});
  manager->setProgressRecord(progress);
  manager->Filename(folder.file("missing-folder/results.data"));
  OutputCapture err(stderr);
  EXPECT_TRUE(step(*manager));
  EXPECT_EQ("0\n", readFile(progress));  // A's block is lost: A is still to do
  manager->Filename(results);
  EXPECT_TRUE(step(*manager));
  EXPECT_EQ("B\n", readFile(progress));
  EXPECT_FALSE(step(*manager));
  err.text();
  EXPECT_EQ("BC\n", readFile(progress));  // not the whole series: a rerun does A
  EXPECT_EQ(3, manager->GetNrFinished());
}

TEST_F(LaboratorioManagerTest, WithoutAProgressRecordNoProgressFileIsWritten) {
  auto manager = makeManager({"A"});
  step(*manager);
  EXPECT_FALSE(exists(progress));
}

TEST_F(LaboratorioManagerTest, AProgressFileThatCannotBeWrittenIsReported) {
  auto manager = makeManager({"A", "B"});
  manager->setProgressRecord(folder.file("missing-folder/progress"));
  OutputCapture err(stderr);
  EXPECT_TRUE(step(*manager));
  std::string text = err.text();
  EXPECT_EQ(0u, text.find("(LaboratorioManager::Run) Could not write laboratory progress A to "
                          "file \""))
      << text;
  EXPECT_EQ(1, manager->GetNrFinished());
}

// Checks, at the moment the manager writes the block, that the progress file still holds the
// old value, and right after, that the block is on the disk for any other reader.
struct ProgressWatcher : LabFileOutputPolicy {
  bool Print(const ExperimentResult& r) {
    progressBefore.push_back(readFile(strProgress));
    bool b = LabFileOutputPolicy::Print(r);
    resultsAfter.push_back(readFile(Filename()));
    progressAfterPrint.push_back(readFile(strProgress));
    return b;
  }
  std::string strProgress;
  std::vector<std::string> progressBefore, progressAfterPrint, resultsAfter;
};

TEST_F(LaboratorioManagerTest, BlockIsOnDiskBeforeTheProgressIsReplaced) {
  StaticExperimentReader reader;
  fill(reader, {"A", "B", "C"});
  OutputCapture quiet(stdout);
  LaboratorioManager<ProgressWatcher> manager(world.wm, world.act, reader);
  manager.Filename(results);
  manager.strProgress = progress;
  writeFile(progress, "A\n");
  std::ostringstream skipped;
  manager.Resume(SeriesProgress(1), skipped);
  manager.setProgressRecord(progress);
  manager.Run();
  std::string progressBetween = readFile(progress);
  manager.Run();
  quiet.text();
  EXPECT_EQ("AB\n", progressBetween);
  EXPECT_EQ((std::vector<std::string>{"A\n", "AB\n"}), manager.progressBefore);
  EXPECT_EQ(manager.progressBefore, manager.progressAfterPrint);
  EXPECT_EQ((std::vector<std::string>{blockOf("B"), blockOf("B") + blockOf("C")}),
            manager.resultsAfter);
  EXPECT_EQ("0\n", readFile(progress));
}

using LaboratorioManagerDeathTest = LaboratorioManagerTest;

TEST_F(LaboratorioManagerDeathTest, ASeriesWithoutTheKeyOfAListedExperimentStopsTheProgram) {
  auto manager = makeManager({"B", "C"});  // loaded as A and B
  EXPECT_DEATH(manager->setSeriesKeys({"A", "C"}), "LaboratorioManager::setSeriesKeys");
}

TEST_F(LaboratorioManagerDeathTest, RunningAnEmptyListStopsTheProgram) {
  auto manager = makeManager({});
  EXPECT_DEATH(manager->Run(), "LaboratorioManager::Run");
}

}  // namespace
