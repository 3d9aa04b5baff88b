// A server that refuses the coach's init: the answer read, the refusal named with its cure and
// the run ended with status 3; an online coach refused for want of its team retries first.
// Against the bundled simulator made to refuse as the real server does (the real server itself
// in RealServerTest).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoachRun.h"
#include "CoachTestSupport.h"
#include "coach/ServerGreeting.h"
#include "sim/SimProcess.h"

namespace {

using coachtest::coachCommand;
using coachtest::inFolder;
using coachtest::ScratchDir;
using support::ChildProgram;
using support::ChildStatus;

const char* const kTrainerCure =
    "(main) the server refused the trainer (error connected_offline_coach_without_coach_mode): "
    "start the server with server::coach_w_referee=1 (or in its coach mode, server::coach=true)\n";
const char* const kRetrying =
    "(main) the server has no player of team Vorlaxa yet (error no_such_team): retrying the init "
    "for 5 seconds\n";
const char* const kOnlineCoachCure =
    "(main) the server refused the online coach (error no_such_team): no player of team Vorlaxa "
    "has connected; start the coach after a player of its team connects\n";

TEST(ServerRefusal, TheAnswerToTheInitIsReadByItsText) {
  const struct {
    const char* answer;
    InitAnswerT kind;
  } cases[] = {
      {"(init ok)", INIT_ACCEPTED},
      {"(init l ok)", INIT_ACCEPTED},
      {"(init r ok)", INIT_ACCEPTED},
      {"(server_param (coach_port 6001))", INIT_ACCEPTED},
      {"(error connected_offline_coach_without_coach_mode)", INIT_NO_COACH_MODE},
      {"(error no_such_team)", INIT_NO_SUCH_TEAM},
      {"(error illegal_command_form)", INIT_REFUSED},
      {"(error no_such_team_at_all)", INIT_REFUSED},
      {"(error", INIT_REFUSED},
  };
  for (const auto& c : cases) EXPECT_EQ(c.kind, readInitAnswer(c.answer)) << c.answer;
  EXPECT_EQ("", refusalLine(INIT_ACCEPTED, "(init ok)", "Vorlaxa"));
  EXPECT_EQ("(main) the server refused the init: (error illegal_command_form)",
            refusalLine(INIT_REFUSED, "(error illegal_command_form)", "Vorlaxa"));
}

TEST(ServerRefusal, EachRefusalIsNamedWithItsCureAndEndsTheRun) {
  const struct {
    const char* name;
    std::vector<std::string> refusal;  // fieldsim's options
    bool bTrainer;
    int iExit;
    std::vector<const char*> errLines;  // in this order on the error stream
  } cases[] = {
      {"a trainer without the server's coach mode", {"--refuse-trainer"}, true, 3, {kTrainerCure}},
      {"an online coach whose team never comes",
       {"--refuse-coach-inits", "1000000"},
       false,
       3,
       {kRetrying, kOnlineCoachCure}},
      {"an online coach a moment before its team",
       {"--refuse-coach-inits", "2"},
       false,
       0,
       {kRetrying}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/formations.conf",
                               dir.file("formations.conf"));
    std::ofstream(dir.file("client.conf")) << "server_time_out : 3\n";
    std::vector<std::string> simArgs = {"--synch", "--step",         "10", "--half-cycles",
                                        "50",      "--kickoff-wait", "300"};
    simArgs.insert(simArgs.end(), c.refusal.begin(), c.refusal.end());
    simtest::SimProcess sim(simArgs);
    ASSERT_FALSE(sim.banner().empty()) << "simulator did not start";
    std::ofstream(dir.file("server.conf")) << "coach_port : " << sim.coachPort() << "\n";
    const int iPort = c.bTrainer ? sim.coachPort() : sim.olcoachPort();
    ChildProgram coach(coachCommand({"-h", "127.0.0.1", "-p", std::to_string(iPort), "-s",
                                     "server.conf", "-c", "client.conf", "-y", "Other"}),
                       inFolder(dir.path()));
    ASSERT_EQ(ChildStatus::exited(c.iExit), coach.wait(30000)) << coach.err();
    const std::string strErr = coach.err();
    std::size_t iAt = 0;
    for (const char* line : c.errLines) {
      iAt = strErr.find(line, iAt);
      ASSERT_NE(std::string::npos, iAt) << line << "\nnot in order in:\n" << strErr;
    }
    EXPECT_EQ(std::string::npos, strErr.find("no answer from the server")) << strErr;
    if (c.iExit == 0) {
      EXPECT_EQ(std::string::npos, strErr.find(kOnlineCoachCure)) << strErr;
      EXPECT_NE(std::string::npos, coach.out().find("End escalacao\n")) << coach.out();
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir.file("estatisticas.tsv")));
    }
  }
}

}  // namespace
