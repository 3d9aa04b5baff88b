#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/StaticExperimentReader.h"
#include "lab/debug/DebugSample.h"
#include "sim/SimProcess.h"
#include "worldmodel/Formations.h"

namespace {

// The bundled simulator, as trainer's peer, answers every text the debug experiment sends in
// one whole sample with "(ok ...)": the move texts with their bracketed tail, the play-mode
// changes and the stamina recovery. The command sender writes to a loopback peer and the test
// passes each datagram's text on to the simulator unchanged.
TEST(TrainerPeerTest, SimulatorAcceptsEveryTextOfADebugSample) {
  simtest::SimProcess sim({"--step", "10", "--left", "Vorlaxa", "--right", "Other"});
  ASSERT_FALSE(sim.banner().empty()) << "fieldsim did not start";
  simtest::UdpPeer trainer;
  trainer.sendTo(sim.coachPort(), "(init (version 12))");
  std::string text;
  ASSERT_TRUE(trainer.receive(text));
  ASSERT_EQ("(init ok)", text);

  labtest::LabWorld world;
  Formations formations(nullptr, FT_INITIAL, 0);
  StaticExperimentReader reader;
  reader.RegisterFunction(experimento_debug);
  labtest::OutputCapture out(stdout);
  reader.Configure(&world.wm, &world.act, formations);
  std::unique_ptr<IExperiment> experiment = reader.Read();

  std::vector<std::string> refused;
  int iAnswered = 0;
  for (int iCall = 0; iCall < 1 + 42 + 52 + 1; ++iCall) {
    world.nextCycle();
    experiment->Run();
    for (const std::string& command : world.sent()) {
      trainer.reply(command);
      std::string answer;
      while (trainer.receive(answer) && answer.rfind("(ok ", 0) != 0 &&
             answer.rfind("(error", 0) != 0) {
      }
      if (answer.rfind("(ok ", 0) == 0)
        ++iAnswered;
      else
        refused.push_back(command + " -> " + answer);
    }
  }
  out.text();
  EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front());
  EXPECT_GE(iAnswered, 2 + 2 + 3);  // reset, two preparation moves, preparation end
}

}  // namespace
