// The coach's life cycle against a scripted server on loopback: the test plays the reception
// thread (it feeds the world model) and the server (it reads what the coach sends).

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CoachTestSupport.h"
#include "coach/BasicCoach.h"
#include "lab/ExperimentReader.h"
#include "lab/ExperimentResult.h"
#include "lab/ProgressFile.h"
#include "link/ActHandler.h"
#include "link/LinkTestSupport.h"
#include "worldmodel/WorldUpdate.h"

namespace {

using linktest::UdpPeer;
using linktest::withZero;

using support::readFile;

// The online coach waits at cycle 0 until teammate 11 is seen, however many views cycle 0
// lasts, and chooses the line-up at the first pass that sees it; once cycle 0 is over without
// it, no line-up comes. Each row: a view in synchronous mode and whether its pass sends the
// ten substitutions.
struct LineupView {
  int cycle, stopped;
  bool bElevenSeen;
  bool bLineup;
};
const std::vector<LineupView> kElevenSeenLate = {{0, 0, false, false},
                                                 {0, 1, false, false},
                                                 {0, 2, true, true},
                                                 {0, 3, true, false},
                                                 {1, 0, true, false}};
const std::vector<LineupView> kElevenSeenAfterCycleZero = {
    {0, 0, false, false}, {0, 1, false, false}, {1, 0, true, false}, {2, 0, true, false}};

class BasicCoachTest : public ::testing::Test {
 protected:
  BasicCoachTest() {
    world.ss.setSimulatorStep(1);
    world.ps.setServerTimeOut(1);
    connection.connect("127.0.0.1", server.port());
    labInfo.ProgressFilename(dir.file("progress"));
    labInfo.OutputFilename(dir.file("results"));
  }
  ~BasicCoachTest() override {
    if (loop.joinable()) loop.join();
  }

  void build(bool bTrainer) {
    coach = std::make_unique<BasicCoach>(&act, &world.wm, &world.ss, 12.0, bTrainer, labInfo);
    coach->getAnalisadorEstatistico().setArquivoEstatisticas(dir.file("estatisticas.tsv"));
  }
  std::vector<std::string> answersToStandingViews(bool bTrainer);
  std::vector<int> substitutionsPerView(const std::vector<LineupView>& views);
  void startLoop() {
    loop = std::thread([this] { coach->mainLoopNormal(); });
  }
  // The next datagram the coach sends, without its zero byte (empty after 5 s of silence).
  std::string next() {
    std::string text = server.receive();
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }
  void synchronousMode() {
    world.wm.getServerSettingsForUpdate()->setSynchMode(true);
    world.wm.publishServerSettings();
    world.wm.refreshView();
  }
  // What the loop sends first: its eye on, and a trainer its ear on (it hears the referee, and
  // so the play mode, only then).
  void expectEyeAndEar(bool bTrainer) {
    EXPECT_EQ("(eye on)", next());
    if (bTrainer) {
      EXPECT_EQ("(ear on)", next());
    }
  }
  // What the shutdown pass sends in synchronous mode: a trainer turns its eye off first (the
  // server refuses a trainer's bye), so that the server sends it no (think) after this (done).
  void expectShutdownPass(bool bTrainer) {
    if (bTrainer) {
      EXPECT_EQ("(eye off)", next());
    }
    EXPECT_EQ("(done)", next());
  }
  // A view of cycle c with every player on the field, and in synchronous mode its think.
  void cycle(int c, bool bThink) {
    world.apply(c, VecPosition(0, 0));
    if (bThink) worldupdate::processRecvThink(world.wm, true);
  }

  coachtest::ScratchDir dir;
  UdpPeer server;
  coachtest::CoachWorld world;
  Connection connection;
  ActHandler act{&connection, &world.ss};
  LabInformation labInfo;
  std::unique_ptr<BasicCoach> coach;
  std::thread loop;
};

TEST_F(BasicCoachTest, TheOnlineCoachAnnouncesItsTeamAndVersion) {
  build(false);
  EXPECT_EQ("(init Vorlaxa (version 12.000000))", next());
  EXPECT_FALSE(coach->isTrainer());
}

TEST_F(BasicCoachTest, TheTrainerAnnouncesOnlyItsVersion) {
  testing::internal::CaptureStdout();
  build(true);
  std::string strOut = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, strOut.find("Coach initialized as off-line coach (trainer)\n"))
      << strOut;
  EXPECT_EQ("(init (version 12.000000))", next());
  EXPECT_TRUE(coach->isTrainer());
}

// In synchronous mode every pass ends with (done): the count of (done) is the count of passes.
TEST_F(BasicCoachTest, TheLoopPassesOncePerNewPieceOfInformation) {
  build(true);
  synchronousMode();
  startLoop();
  EXPECT_EQ("(init (version 12.000000))", next());
  expectEyeAndEar(true);
  constexpr int kCycles = 5;
  for (int c = 1; c <= kCycles; ++c) {
    cycle(c, true);
    EXPECT_EQ("(done)", next()) << "cycle " << c;
    // A message that brings no think between two cycles wakes nobody.
    worldupdate::processRefereeMessage(world.wm, REFC_KICK_IN_LEFT, Time(c, 0));
  }
  worldupdate::setPlayMode(world.wm, PM_TIME_OVER);
  worldupdate::processRecvThink(world.wm, true);
  expectShutdownPass(true);  // the shutdown pass answers too
  loop.join();
  EXPECT_EQ(coach->getNrPasses(), kCycles + 1);
  EXPECT_FALSE(server.hasPending());
  EXPECT_FALSE(coach->isRunning());
}

TEST_F(BasicCoachTest, TheLineUpIsSentOnceAtCycleZeroWhenTeammateElevenIsSeen) {
  build(false);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  startLoop();
  EXPECT_EQ("(init Vorlaxa (version 12.000000))", next());
  EXPECT_EQ("(eye on)", next());
  cycle(0, false);
  std::vector<int> types;
  for (int iPlayer = 2; iPlayer <= 11; ++iPlayer) {
    std::string text = next();
    int iNr = 0, iType = -1;
    ASSERT_EQ(2, std::sscanf(text.c_str(), "(change_player_type %d %d)", &iNr, &iType)) << text;
    EXPECT_EQ(iPlayer, iNr);
    EXPECT_GE(iType, 1);
    EXPECT_LE(iType, 17);
    types.push_back(iType);
  }
  // Cycle 0 lasts several views before the kick-off: nothing more is sent.
  world.apply(0, VecPosition(0, 0));
  worldupdate::setTimeLastSeeGlobalMessage(world.wm, Time(0, 1));
  loop.join();  // the server goes silent: the time-out ends the match
  std::string strOut = testing::internal::GetCapturedStdout();
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(server.hasPending());
  EXPECT_NE(std::string::npos, strOut.find("Begin escalacao\nEnd escalacao\nShutting down coach\n"))
      << strOut;
  for (int iPlayer = 2; iPlayer <= 11; ++iPlayer) {
    std::string strReport = "coachmsg: changed player " + std::to_string(iPlayer) + " to type " +
                            std::to_string(types[static_cast<std::size_t>(iPlayer - 2)]) + "\n";
    EXPECT_NE(std::string::npos, strErr.find(strReport)) << strReport;
  }
  EXPECT_FALSE(coach->wasServerSilent());
}

// The substitutions each view's pass sends.
std::vector<int> BasicCoachTest::substitutionsPerView(const std::vector<LineupView>& views) {
  build(false);
  synchronousMode();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  startLoop();
  next();  // init
  expectEyeAndEar(false);
  std::vector<int> counts;
  for (const LineupView& v : views) {
    std::set<ObjectT> unseen;
    if (!v.bElevenSeen) unseen.insert(OBJECT_TEAMMATE_11);
    world.apply(v.cycle, VecPosition(0, 0), VecPosition(0, 0), {}, unseen);
    worldupdate::setTimeLastSeeGlobalMessage(world.wm, Time(v.cycle, v.stopped));
    worldupdate::processRecvThink(world.wm, true);
    int iSubstitutions = 0;
    for (std::string text = next(); !text.empty() && text != "(done)"; text = next())
      iSubstitutions += text.rfind("(change_player_type ", 0) == 0 ? 1 : 0;
    counts.push_back(iSubstitutions);
  }
  loop.join();  // the time-out ends the match
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return counts;
}

std::vector<int> expectedSubstitutions(const std::vector<LineupView>& views) {
  std::vector<int> counts;
  for (const LineupView& v : views) counts.push_back(v.bLineup ? 10 : 0);
  return counts;
}

TEST_F(BasicCoachTest, TheLineUpWaitsAtCycleZeroUntilTeammateElevenIsSeen) {
  EXPECT_EQ(expectedSubstitutions(kElevenSeenLate), substitutionsPerView(kElevenSeenLate));
}

TEST_F(BasicCoachTest, NoLineUpWhenTeammateElevenIsFirstSeenAfterCycleZero) {
  EXPECT_EQ(expectedSubstitutions(kElevenSeenAfterCycleZero),
            substitutionsPerView(kElevenSeenAfterCycleZero));
}

TEST_F(BasicCoachTest, TheTrainerChoosesNoLineUp) {
  build(true);
  startLoop();
  EXPECT_EQ("(init (version 12.000000))", next());
  expectEyeAndEar(true);
  cycle(0, false);
  loop.join();
  EXPECT_EQ("(eye off)", next());  // at the end
  EXPECT_FALSE(server.hasPending());
}

// The server's half time stops the clock in before_kick_off (global views of one cycle again
// and again) until somebody kicks off, and a sample being placed counts cycles: the trainer
// kicks off, once per standing cycle, but never before the first kick-off (its laboratory
// starts the match), and never when the play mode is another one: a standing clock there is
// not a half time waiting for it.
struct StandingView {
  int cycle, stopped;
  PlayModeT pm;  // as the referee announced it
  bool bStart;   // whether the trainer answers it with (start) before its (done)
};
const StandingView kStandingViews[] = {
    {0, 0, PM_BEFORE_KICK_OFF, false},   {0, 1, PM_BEFORE_KICK_OFF, false},
    {0, 2, PM_BEFORE_KICK_OFF, false},   {1, 0, PM_PLAY_ON, false},
    {150, 0, PM_PLAY_ON, false},         {150, 1, PM_PLAY_ON, false},
    {150, 2, PM_FREE_KICK_LEFT, false},  {300, 0, PM_BEFORE_KICK_OFF, false},
    {300, 1, PM_BEFORE_KICK_OFF, true},  {300, 2, PM_BEFORE_KICK_OFF, false},
    {300, 3, PM_BEFORE_KICK_OFF, false}, {301, 0, PM_KICK_OFF_RIGHT, false},
    {301, 1, PM_BEFORE_KICK_OFF, true},  {302, 0, PM_PLAY_ON, false}};

// The kick-offs and (done)s the coach sends for the views above, in synchronous mode, until the
// server falls silent (the online coach's line-up at cycle 0 is left out).
std::vector<std::string> BasicCoachTest::answersToStandingViews(bool bTrainer) {
  build(bTrainer);
  synchronousMode();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  startLoop();
  next();  // init
  expectEyeAndEar(bTrainer);
  std::vector<std::string> sent;
  for (const StandingView& v : kStandingViews) {
    world.setPlayModeForUpdate(v.pm);
    world.apply(v.cycle, VecPosition(0, 0));
    worldupdate::setTimeLastSeeGlobalMessage(world.wm, Time(v.cycle, v.stopped));
    worldupdate::processRecvThink(world.wm, true);
    for (std::string text = next(); !text.empty(); text = next()) {
      if (text.rfind("(change_player_type ", 0) == 0) continue;
      sent.push_back(text);
      if (text == "(done)") break;
    }
  }
  loop.join();  // the time-out ends the match
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  expectShutdownPass(bTrainer);  // the shutdown pass answers too
  EXPECT_FALSE(server.hasPending());
  return sent;
}

TEST_F(BasicCoachTest, TheTrainerKicksOffAClockThatStandsAfterTheMatchBegan) {
  std::vector<std::string> expected;
  for (const StandingView& v : kStandingViews) {
    if (v.bStart) expected.push_back("(start)");
    expected.push_back("(done)");
  }
  EXPECT_EQ(expected, answersToStandingViews(true));
}

TEST_F(BasicCoachTest, TheOnlineCoachLeavesTheKickOffToOthers) {
  const std::vector<std::string> expected(std::size(kStandingViews), "(done)");
  EXPECT_EQ(expected, answersToStandingViews(false));
}

// The online coach runs no experiment: the progress file is a trainer's, which may share the
// folder and write it while the match runs; the coach's end leaves it as the trainer left it.
TEST_F(BasicCoachTest, TheEndOfTheMatchWritesTheStatisticsAndLeavesTheProgressAlone) {
  { std::ofstream(dir.file("estatisticas.tsv")) << "earlier\n"; }
  { std::ofstream(dir.file("progress")) << "3\n"; }
  labInfo.progress(SeriesProgress(3));
  build(false);
  testing::internal::CaptureStdout();
  startLoop();
  for (int c = 1; c <= 3; ++c) {
    world.setPlayModeForUpdate(PM_PLAY_ON);
    cycle(c, false);
    while (coach->getNrPasses() < c && coach->isRunning()) usleep(1000);
    if (c == 2) std::ofstream(dir.file("progress")) << "ABCD\n";  // the trainer's next record
  }
  world.setPlayModeForUpdate(PM_TIME_OVER);
  cycle(4, false);
  loop.join();
  std::string strOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ("ABCD\n", readFile(dir.file("progress")));
  std::string strLine = coach->getAnalisadorEstatistico().linhaResumo(
      world.wm.getView(),
      AnalisadorEstatistico::settingsOf(world.wm.getView(), world.wm.getQueryContext()));
  EXPECT_EQ("earlier\n" + strLine, readFile(dir.file("estatisticas.tsv")));
  EXPECT_NE(std::string::npos, strOut.find("Shutting down coach\n" + strLine)) << strOut;
  EXPECT_EQ(coach->getAnalisadorEstatistico().getCiclosTotais(), 3);
}

// An experiment that ends at its second step with one value.
class TwoStepExperiment : public IExperiment {
 public:
  ExperimentResult Run() override {
    ExperimentResult result;
    if (++mSteps < 2) return result;
    SampleResult sample;
    sample("Passe", 1);
    result += sample;
    result.Title("two steps");
    return result;
  }
  int getNrSamples() const override { return 1; }
  void setNrSamples(int) override {}
  std::string getName() const override { return "two steps"; }

 private:
  int mSteps = 0;
};

class OneExperimentReader : public ExperimentReader {
 public:
  std::unique_ptr<IExperiment> Read() override {
    mRead = true;
    return std::make_unique<TwoStepExperiment>();
  }
  explicit operator bool() const override { return !mRead; }

 private:
  bool mRead = false;
};

// The series is the trainer's match: when its last experiment ends, the trainer ends the match
// and shuts down, so that it and the simulator stop together even when the clock stands still.
TEST_F(BasicCoachTest, TheTrainerEndsTheMatchWhenItsSeriesHasEnded) {
  build(true);
  OneExperimentReader reader;
  coach->Load(reader);
  synchronousMode();
  testing::internal::CaptureStdout();
  startLoop();
  EXPECT_EQ("(init (version 12.000000))", next());
  expectEyeAndEar(true);
  world.setPlayModeForUpdate(PM_BEFORE_KICK_OFF);
  cycle(1, true);
  EXPECT_EQ("(done)", next());
  cycle(1, true);  // the clock stands: the same cycle again
  EXPECT_EQ("(change_mode time_over)", next());
  expectShutdownPass(true);
  loop.join();
  std::string strOut = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(coach->isRunning());
  EXPECT_FALSE(server.hasPending());
  EXPECT_NE(std::string::npos, strOut.find("Experiments ended\nShutting down coach\n")) << strOut;
  EXPECT_EQ("0\n", readFile(dir.file("progress")));
  EXPECT_NE(std::string::npos, readFile(dir.file("results")).find("two steps\n"));
  EXPECT_EQ(coach->getAnalisadorEstatistico().linhaResumo(
                world.wm.getView(),
                AnalisadorEstatistico::settingsOf(world.wm.getView(), world.wm.getQueryContext())),
            readFile(dir.file("estatisticas.tsv")));
}

// A trainer without experiments leaves the match alone.
TEST_F(BasicCoachTest, ATrainerWithoutASeriesWaitsForTheEndOfTheMatch) {
  build(true);
  synchronousMode();
  testing::internal::CaptureStdout();
  startLoop();
  EXPECT_EQ("(init (version 12.000000))", next());
  expectEyeAndEar(true);
  for (int c = 1; c <= 3; ++c) {
    cycle(c, true);
    EXPECT_EQ("(done)", next());
  }
  EXPECT_TRUE(coach->isRunning());
  worldupdate::setPlayMode(world.wm, PM_TIME_OVER);
  worldupdate::processRecvThink(world.wm, true);
  expectShutdownPass(true);
  loop.join();
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(server.hasPending());
}

TEST_F(BasicCoachTest, AServerThatNeverSendsAViewLeavesEveryFileAsItWas) {
  { std::ofstream(dir.file("progress")) << "4\n"; }
  labInfo.progress(4);
  build(true);
  testing::internal::CaptureStdout();
  startLoop();
  loop.join();
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(coach->wasServerSilent());
  EXPECT_EQ("4\n", readFile(dir.file("progress")));
  EXPECT_FALSE(std::ifstream(dir.file("estatisticas.tsv")).good());
}

TEST_F(BasicCoachTest, AnUnwritableProgressFileIsReportedAndTheStatisticsAreStillWritten) {
  labInfo.ProgressFilename(dir.file("no-such-folder/progress"));
  build(true);
  OneExperimentReader reader;
  coach->Load(reader);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  startLoop();
  cycle(1, false);
  while (coach->getNrPasses() < 1) usleep(1000);
  cycle(2, false);  // the experiment ends, and with it the series and the match
  loop.join();
  testing::internal::GetCapturedStdout();
  // Once as the experiment ends, once more at the end of the match.
  EXPECT_EQ("(LaboratorioManager::Run) Could not write laboratory progress 0 to file \"" +
                dir.file("no-such-folder/progress") +
                "\"\nCould not write laboratory persistent information to file " +
                dir.file("no-such-folder/progress") + "\n",
            testing::internal::GetCapturedStderr());
  EXPECT_FALSE(readFile(dir.file("estatisticas.tsv")).empty());
}

TEST_F(BasicCoachTest, AShutdownRequestEndsTheMatchAtOnceAsItsEndWould) {
  world.ps.setServerTimeOut(60);  // only the request can end the wait after the first view
  build(false);
  testing::internal::CaptureStdout();
  startLoop();
  cycle(1, false);
  while (coach->getNrPasses() < 1) usleep(1000);
  coach->requestShutdown();
  loop.join();
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(std::ifstream(dir.file("progress")).good()) << "no experiment, no progress";
  EXPECT_FALSE(readFile(dir.file("estatisticas.tsv")).empty());
}

// ------------------------------------------------------------------ console

struct ConsoleCase {
  const char* strLine;
  const char* strSent;  // nullptr: nothing
  bool bRunning;
};

class BasicCoachConsoleTest : public BasicCoachTest,
                              public ::testing::WithParamInterface<ConsoleCase> {};

TEST_P(BasicCoachConsoleTest, CarriesOutOneLine) {
  const ConsoleCase& c = GetParam();
  build(false);
  next();  // the init
  char strLine[4096];
  std::snprintf(strLine, sizeof(strLine), "%s", c.strLine);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(coach->executeStringCommand(strLine));
  std::string strOut = testing::internal::GetCapturedStdout();
  if (c.strSent == nullptr) {
    EXPECT_EQ("", strOut);
    EXPECT_FALSE(server.hasPending());
  } else {
    EXPECT_EQ(std::string("send: ") + c.strSent + "\n", strOut);
    EXPECT_EQ(c.strSent, next());
  }
  EXPECT_EQ(c.bRunning, coach->isRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BasicCoachConsoleTest,
    ::testing::Values(ConsoleCase{"m 3 10 -5\n", "(move -5 10.000000 3.000000)", true},
                      ConsoleCase{"move 1.5, -2.25 and 7\n", "(move 7 -2.250000 1.500000)", true},
                      ConsoleCase{"(ear on)\n", "(ear on)\n", true},
                      ConsoleCase{"q\n", nullptr, false},
                      ConsoleCase{"quit now\n", nullptr, false}));

TEST_F(BasicCoachTest, TheConsoleHelpListsItsCommands) {
  build(false);
  std::ostringstream os;
  coach->showStringCommands(os);
  EXPECT_EQ("Basic commands:\n m(ove) a b player_nr (sent as (move player_nr b a))\n q(uit)\n",
            os.str());
}

// Writes the text into a pipe and closes it when bClose; the read end for the console.
int pipeWith(const std::string& strText, bool bClose, int* piWrite) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  EXPECT_EQ(static_cast<ssize_t>(strText.size()), write(fds[1], strText.data(), strText.size()));
  if (bClose) {
    close(fds[1]);
    fds[1] = -1;
  }
  if (piWrite != nullptr) *piWrite = fds[1];
  return fds[0];
}

TEST_F(BasicCoachTest, TheConsoleEndsAtItsQuitCommand) {
  build(false);
  next();
  int iWrite = -1;
  int fd = pipeWith("(ear on)\nq\n(never sent)\n", false, &iWrite);
  testing::internal::CaptureStdout();
  coach->handleInput(fd);
  std::string strOut = testing::internal::GetCapturedStdout();
  close(fd);
  close(iWrite);
  EXPECT_EQ("after fgets: (ear on)\n\nsend: (ear on)\n\nafter fgets: q\n\n", strOut);
  EXPECT_EQ("(ear on)\n", next());
  EXPECT_FALSE(server.hasPending());
  EXPECT_FALSE(coach->isRunning());
}

TEST_F(BasicCoachTest, TheConsoleEndsAtTheEndOfItsInputAndCutsLongLines) {
  build(false);
  next();
  std::string strLong = "(" + std::string(5000, 'x') + ")\n";
  int fd = pipeWith(strLong + "(last line without its end)", true, nullptr);
  testing::internal::CaptureStdout();
  coach->handleInput(fd);
  testing::internal::GetCapturedStdout();
  close(fd);
  EXPECT_EQ(strLong.substr(0, 4095), next());
  EXPECT_EQ(strLong.substr(4095), next());
  EXPECT_EQ("(last line without its end)", next());
  EXPECT_FALSE(coach->isRunning());
}

TEST_F(BasicCoachTest, TheConsoleStopsWhenTheCoachStops) {
  build(false);
  int iWrite = -1;
  int fd = pipeWith("", false, &iWrite);
  std::thread console([this, fd] { coach->handleInput(fd); });
  char strQuit[4096] = "q";
  coach->executeStringCommand(strQuit);  // as a shutdown elsewhere would clear the flag
  console.join();
  close(fd);
  close(iWrite);
  EXPECT_FALSE(coach->isRunning());
}

// The coach's last word: the online coach leaves the server, a trainer (whose bye the server
// refuses) turns its eye off, so that a synchronous server stops waiting for it. Said once.
TEST_F(BasicCoachTest, TheCoachLeavesTheServerOnce) {
  for (bool bTrainer : {false, true}) {
    SCOPED_TRACE(bTrainer ? "trainer" : "online coach");
    testing::internal::CaptureStdout();
    build(bTrainer);
    testing::internal::GetCapturedStdout();
    next();  // the init
    coach->leaveServer();
    coach->leaveServer();
    EXPECT_EQ(bTrainer ? "(eye off)" : "(bye)", next());
    EXPECT_FALSE(server.hasPending());
  }
}

TEST_F(BasicCoachTest, AShutdownRequestBeforeAnyViewWritesNothingAndBlamesNoServer) {
  { std::ofstream(dir.file("progress")) << "2\n"; }
  world.ps.setServerTimeOut(60);
  build(true);
  testing::internal::CaptureStdout();
  startLoop();
  coach->requestShutdown();
  loop.join();
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(coach->wasServerSilent());
  EXPECT_EQ("2\n", readFile(dir.file("progress")));
  EXPECT_FALSE(std::ifstream(dir.file("estatisticas.tsv")).good());
}

// ------------------------------------------------------------------ a resumed series

// An experiment named by its letter that ends at its first step.
class LetterExperiment : public IExperiment {
 public:
  explicit LetterExperiment(char letter) : mName(1, letter) {}
  ExperimentResult Run() override {
    ExperimentResult result;
    result += SampleResult()("Passe", 1);
    result.Title(mName);
    return result;
  }
  int getNrSamples() const override { return 1; }
  void setNrSamples(int) override {}
  std::string getName() const override { return mName; }

 private:
  std::string mName;
};

// The experiments A, B, ... of a series of n.
class LetterSeriesReader : public ExperimentReader {
 public:
  explicit LetterSeriesReader(int n) : mLeft(n) {}
  std::unique_ptr<IExperiment> Read() override {
    return std::make_unique<LetterExperiment>(static_cast<char>('A' + mNext++));
  }
  explicit operator bool() const override { return mNext < mLeft; }

 private:
  int mLeft;
  int mNext = 0;
};

struct ResumedSeriesCase {
  const char* strSaved;  // the progress file before the run
  const char* strRun;    // the experiments the run ends, in order
};

class BasicCoachResumeTest : public BasicCoachTest,
                             public ::testing::WithParamInterface<ResumedSeriesCase> {};

// A trainer with a series of seven resumes from the progress file the entry point read: it runs
// only what the file does not name as finished, and ends with the series.
TEST_P(BasicCoachResumeTest, RunsWhatIsLeftOfTheSeries) {
  { std::ofstream(dir.file("progress")) << GetParam().strSaved << "\n"; }
  testing::internal::CaptureStdout();
  labInfo.progress(retrieve_experiment_progress(dir.file("progress")));
  build(true);
  LetterSeriesReader reader(7);
  coach->Load(reader);
  startLoop();
  for (int c = 1; coach->isRunning() && c < 20; ++c) {
    cycle(c, false);
    while (coach->getNrPasses() < c && coach->isRunning()) usleep(1000);
  }
  loop.join();
  const std::string strOut = testing::internal::GetCapturedStdout();
  std::string ended;
  for (char letter = 'A'; letter <= 'G'; ++letter)
    if (strOut.find("Experiment " + std::string(1, letter) + " ended\n") != std::string::npos)
      ended += letter;
  EXPECT_EQ(GetParam().strRun, ended) << strOut;
  std::string blocks;
  for (char letter : readFile(dir.file("results")))
    if (letter >= 'A' && letter <= 'G') blocks += letter;
  EXPECT_EQ(GetParam().strRun, blocks);
  EXPECT_EQ("0\n", readFile(dir.file("progress")));
}

INSTANTIATE_TEST_SUITE_P(Progress, BasicCoachResumeTest,
                         ::testing::Values(ResumedSeriesCase{"3", "DEFG"},
                                           ResumedSeriesCase{"BDF", "ACEG"},
                                           ResumedSeriesCase{"0", "ABCDEFG"}));

}  // namespace
