/*
 * Tests StaticExperimentReader both as a registry of builder functions and as a queue of
 * experiments, along with process-wide registration and LabInformation. Functions registered with
 * RegisterFunction run only when Configure is called, and each one receives the same world model,
 * action handler and formations. The experiments they add come back from Read in insertion order.
 * CountedExperiment and the global counters record destructions and builder calls, so ownership
 * and call order can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/ExperimentRegistration.h"
#include "lab/LabInformation.h"
#include "lab/StaticExperimentReader.h"
#include "lab/debug/DebugSample.h"
#include "runtime/RandomSequence.h"
#include "worldmodel/Formations.h"

using labtest::OutputCapture;

namespace {

// Incremented by every CountedExperiment destructor and reset by the test that reads it.
int g_iDestroyed = 0;

class CountedExperiment : public IExperiment {
 public:
  explicit CountedExperiment(std::string name) : m_name(std::move(name)) {}
  ~CountedExperiment() override { ++g_iDestroyed; }
  ExperimentResult Run() override { return ExperimentResult(); }
  int getNrSamples() const override { return 1; }
  void setNrSamples(int) override {}
  std::string getName() const override { return m_name; }

 private:
  std::string m_name;
};

// What the building functions were called with, in call order.
struct BuilderCall {
  std::string strWhich;
  WorldModel* wm;
  ActHandler* act;
  Formations* formations;
};
// Cleared in the fixture constructor, so each test sees only its own calls.
std::vector<BuilderCall> g_calls;

void buildFirst(StaticExperimentReader& reader, WorldModel* wm, ActHandler* act,
                Formations& formations) {
  g_calls.push_back({"first", wm, act, &formations});
  reader.Add(std::make_unique<CountedExperiment>("first 1"));
  reader.Add(std::make_unique<CountedExperiment>("first 2"));
}

void buildSecond(StaticExperimentReader& reader, WorldModel* wm, ActHandler* act,
                 Formations& formations) {
  g_calls.push_back({"second", wm, act, &formations});
  reader.Add(std::make_unique<CountedExperiment>("second"));
}

void buildThrowing(StaticExperimentReader&, WorldModel*, ActHandler*, Formations&) {
  throw std::runtime_error("cannot build");
}

class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() { g_calls.clear(); }

  std::vector<std::string> drain(StaticExperimentReader& reader) {
    std::vector<std::string> names;
    while (reader) names.push_back(reader.Read()->getName());
    return names;
  }

  labtest::LabWorld world;
  Formations formations{nullptr, FT_INITIAL, 0};
};

TEST_F(RegistryTest, ConfigureCallsTheFunctionsInOrderWithTheSameArguments) {
  StaticExperimentReader reader;
  reader.RegisterFunction(buildSecond);
  reader.RegisterFunction(buildFirst);
  // Registering functions adds no experiments; the reader stays false until Configure runs them.
  EXPECT_FALSE(reader);
  OutputCapture out(stdout);
  reader.Configure(&world.wm, &world.act, formations);
  // Configure prints the total that all builders added, with a space before the newline.
  EXPECT_EQ("Experiment Loader retrieved 3 experiments \n", out.text());
  ASSERT_EQ(2u, g_calls.size());
  EXPECT_EQ("second", g_calls[0].strWhich);
  EXPECT_EQ("first", g_calls[1].strWhich);
  for (const BuilderCall& call : g_calls) {
    EXPECT_EQ(&world.wm, call.wm);
    EXPECT_EQ(&world.act, call.act);
    EXPECT_EQ(&formations, call.formations);
  }
  // buildSecond was registered first, so its experiment leads the queue, followed by first 1 and
  // first 2 in the order buildFirst added them.
  EXPECT_EQ((std::vector<std::string>{"second", "first 1", "first 2"}), drain(reader));
  EXPECT_FALSE(reader);
}

TEST_F(RegistryTest, WithoutFunctionsNothingIsRetrieved) {
  StaticExperimentReader reader;
  OutputCapture out(stdout);
  reader.Configure(&world.wm, &world.act, formations);
  EXPECT_EQ("Experiment Loader retrieved 0 experiments \n", out.text());
  EXPECT_FALSE(reader);
}

TEST_F(RegistryTest, AThrowingBuilderStopsConfigure) {
  StaticExperimentReader reader;
  reader.RegisterFunction(buildThrowing);
  reader.RegisterFunction(buildSecond);
  EXPECT_THROW(reader.Configure(&world.wm, &world.act, formations), std::runtime_error);
  // The throwing builder is registered first, so the exception leaves Configure before buildSecond
  // runs, and nothing is recorded.
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(RegistryTest, DestroyingTheRegistryDestroysEachUnreadExperimentOnce) {
  g_iDestroyed = 0;
  {
    StaticExperimentReader reader;
    reader.Add(std::make_unique<CountedExperiment>("a"));
    reader.Add(std::make_unique<CountedExperiment>("b"));
    reader.Add(std::make_unique<CountedExperiment>("c"));
    // The read experiment is owned by read until the block ends, so no destructor runs while the
    // other two remain in the reader.
    std::unique_ptr<IExperiment> read = reader.Read();
    EXPECT_EQ(0, g_iDestroyed);
  }
  // Three destructions: the two left in the reader when it is destroyed, plus the one owned by
  // read.
  EXPECT_EQ(3, g_iDestroyed);
}

TEST_F(RegistryTest, AddEmptiesTheCallersPointer) {
  StaticExperimentReader reader;
  auto experiment = std::make_unique<CountedExperiment>("a");
  // Add takes the caller's unique_ptr by reference and leaves it null.
  reader.Add(experiment);
  EXPECT_EQ(nullptr, experiment);
  EXPECT_TRUE(reader);
}

TEST_F(RegistryTest, DebugExperimentIsTenSamplesUnderItsName) {
  StaticExperimentReader reader;
  reader.RegisterFunction(experimento_debug);
  OutputCapture out(stdout);
  reader.Configure(&world.wm, &world.act, formations);
  EXPECT_EQ("Experiment Loader retrieved 1 experiments \n", out.text());
  std::unique_ptr<IExperiment> experiment = reader.Read();
  EXPECT_EQ("Debug Normal Case", experiment->getName());
  EXPECT_EQ(10, experiment->getNrSamples());
}

using RegistryDeathTest = RegistryTest;

TEST_F(RegistryDeathTest, NullAddAndEmptyReadStopTheProgram) {
  StaticExperimentReader reader;
  std::unique_ptr<IExperiment> none;
  // Adding a null pointer and reading from an empty reader each end the process with a message
  // naming the method.
  EXPECT_DEATH(reader.Add(none), "StaticExperimentReader::Add");
  EXPECT_DEATH(reader.Read(), "StaticExperimentReader::Read");
}

TEST(ExperimentRegistrationTest, RegistersTheRegisteredSetOnTheProcessRegistryWithoutRand) {
  const std::vector<ExperimentBuilder>& builders = registeredExperimentBuilders();
  // The debug builder is not in the registered set.
  EXPECT_EQ(builders.end(), std::find(builders.begin(), builders.end(), &experimento_debug));
  std::size_t nBefore = StaticExperimentReader::Instance().Functions().size();
  programRandom().seed(77);
  int iExpected = programRandom().next();
  programRandom().seed(77);
  // The first draw after registering must equal the first value for seed 77, which shows
  // registration takes no random draws.
  registerLaboratoryExperiments();
  EXPECT_EQ(iExpected, programRandom().next());
  const std::vector<ExperimentBuilder>& registered = StaticExperimentReader::Instance().Functions();
  ASSERT_EQ(nBefore + builders.size(), registered.size());
  // The registered builders are appended, in order, after whatever the process-wide reader already
  // held.
  EXPECT_TRUE(std::equal(builders.begin(), builders.end(), registered.begin() + nBefore));
  EXPECT_EQ(&StaticExperimentReader::Instance(), &StaticExperimentReader::Instance());
}

TEST(LabInformationTest, DefaultIsEmptyAndSettersSet) {
  LabInformation info;
  EXPECT_EQ("", info.ProgressFilename());
  EXPECT_EQ("", info.OutputFilename());
  EXPECT_TRUE(info.progress().empty());
  EXPECT_TRUE(info.SeriesKeys().empty());
  info.ProgressFilename(".experiment_temp");
  info.OutputFilename("experiment_results.data");
  info.progress(SeriesProgress(4));
  info.SeriesKeys({"A", "B", "shot-on-goal"});
  LabInformation copy = info;
  EXPECT_EQ(".experiment_temp", copy.ProgressFilename());
  EXPECT_EQ("experiment_results.data", copy.OutputFilename());
  // A count of 4 prints as ABCD against a series of nine.
  EXPECT_EQ("ABCD", copy.progress().text(9));
  EXPECT_EQ((std::vector<std::string>{"A", "B", "shot-on-goal"}), copy.SeriesKeys());
}

}  // namespace
