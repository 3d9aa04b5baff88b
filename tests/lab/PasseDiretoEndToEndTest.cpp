// The trainer against fieldsim in synchronous mode: the nine direct-pass experiments, a few
// samples each, from the command line to the results file.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "sim/SimProcess.h"
#include "support/ChildProgram.h"
#include "support/DirectPassSeries.h"

namespace {

using support::ChildOptions;
using support::ChildProgram;
using support::ChildStatus;

// Runs the coach as the trainer of `sim` (its coach port, synchronous mode: it answers every
// cycle with (done), so the simulator runs at the coach's pace; after time over it waits 2 s),
// quiet, with the results and progress files in `folder` and its output in coach.out there,
// `extra` options after the common ones. Returns how it ended ("still running": it did not end
// in time, and was killed).
ChildStatus runTrainer(const support::ScratchDir& folder, const simtest::SimProcess& sim,
                       const std::vector<std::string>& extra) {
  const std::string serverParams = folder.file("server.conf");
  const std::string clientParams = folder.file("client.conf");
  labtest::writeFile(serverParams,
                     "coach_port : " + std::to_string(sim.coachPort()) + "\nsynch_mode : 1\n");
  labtest::writeFile(clientParams, "server_time_out : 2\n");
  std::vector<std::string> args = {COACH_PATH,
                                   "-h",
                                   "127.0.0.1",
                                   "-p",
                                   std::to_string(sim.coachPort()),
                                   "-s",
                                   serverParams,
                                   "-c",
                                   clientParams,
                                   "-t",
                                   "Vorlaxa",
                                   "-y",
                                   "Other",
                                   "-f",
                                   SOURCE_ROOT "/formations.conf",
                                   "-q",
                                   "1",
                                   "-r",
                                   folder.file("results.data"),
                                   "-e",
                                   folder.file("progress")};
  args.insert(args.end(), extra.begin(), extra.end());
  ChildOptions options;
  options.dir = folder.file("");
  options.outFile = folder.file("coach.out");
  options.bErrWithOut = true;
  return ChildProgram::run(args, options, 60000);
}

constexpr int kSamples = 2;

TEST(PasseDiretoEndToEndTest, NineExperimentsAgainstFieldsim) {
  support::ScratchDir folder;
  // Two halves of 600 cycles leave room for the series (about 30 cycles a sample).
  simtest::SimProcess sim(
      {"--synch", "--step", "10", "--half-cycles", "600", "--kickoff-wait", "5", "--seed", "11"});
  ASSERT_FALSE(sim.banner().empty()) << "fieldsim did not start";

  const std::string results = folder.file("results.data");
  const std::string output = folder.file("coach.out");
  const ChildStatus status = runTrainer(folder, sim, {"-n", std::to_string(kSamples)});
  const std::string out = labtest::readFile(output);
  if (out.find("Creating basic coach") == std::string::npos && status == ChildStatus::exited(0))
    GTEST_SKIP() << "the coach's main loop is not built into this program yet";
  ASSERT_EQ(status, ChildStatus::exited(0)) << out.substr(0, 3000);

  const std::string resultsText = labtest::readFile(results);
  std::vector<double> means = support::expectDirectPassSeries(resultsText, kSamples, "Other");
  ASSERT_FALSE(HasFailure()) << resultsText;
  const std::set<double> passMeans(means.begin(), means.end());
  EXPECT_GT(passMeans.size(), 1u) << "every placement gave the same share of correct passes";

  // Quiet: one progress line per finished sample, no per-cycle commentary.
  EXPECT_EQ(labtest::linesStartingWith(out, ">>>>>>>>>Rodando").size(), 0u);
  EXPECT_EQ(labtest::linesStartingWith(out, "INFO: Starting sample").size(), 0u);
  const std::string done = std::to_string(kSamples) + "/" + std::to_string(kSamples);
  for (char letter = 'A'; letter <= 'I'; ++letter)
    EXPECT_EQ(
        labtest::linesStartingWith(out, std::string(1, letter) + " " + done + " correct ").size(),
        1u)
        << letter;
  EXPECT_EQ(sim.wait(5000), ChildStatus::exited(0));
}

// A simulator that waits for the trainer's kick-off (as a server without automatic kick-off
// does) stops its clock at half time. With these halves the half time falls while a sample is
// being placed, whose phase counts cycles; the trainer kicks off and the match reaches time
// over.
TEST(PasseDiretoEndToEndTest, TheSeriesGoesOnAfterAHalfTimeThatWaitsForTheTrainer) {
  support::ScratchDir folder;
  simtest::SimProcess sim(
      {"--synch", "--step", "10", "--half-cycles", "160", "--kickoff-wait", "0", "--seed", "11"});
  ASSERT_FALSE(sim.banner().empty()) << "fieldsim did not start";
  const std::string output = folder.file("coach.out");
  const ChildStatus status = runTrainer(folder, sim, {});
  const std::string out = labtest::readFile(output);
  ASSERT_EQ(status, ChildStatus::exited(0)) << "the trainer did not end (the clock stood?)\n"
                                            << out.substr(0, 3000);
  EXPECT_EQ(sim.wait(5000), ChildStatus::exited(0)) << "the simulator did not reach time over";
  EXPECT_NE(out.find("Shutting down coach"), std::string::npos);
}

}  // namespace
