/*
 * Checks the parameter messages the simulator sends a new client against online-coach.txt, a
 * recorded transcript from a real server. They must have the same keys in the same order, no blank
 * between pairs, values taken from the SimConfig, and a length a client can read. It also checks
 * makePlayerTypes, which builds 18 player types from a Random generator. Type 0 holds the
 * defaults, and each other type keeps the relations between its fields that the test recomputes.
 * The fixture loads the transcript before each test, and transcript() picks its first line with a
 * given head.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ParamMessages.h"
#include "PlayerTypes.h"
#include "SimTestUtil.h"

using namespace fieldsim;
using simtest::paramPairs;

namespace {

class ParamMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lines_ = simtest::fixtureLines("online-coach.txt");
    ASSERT_FALSE(lines_.empty()) << "transcript missing";
  }
  // Returns the first transcript line starting with "(head ", or an empty string when none does;
  // keys() of that is empty, so the comparison fails instead of crashing.
  std::string transcript(const std::string& head) const {
    auto found = simtest::linesStartingWith(lines_, "(" + head + " ");
    return found.empty() ? std::string() : found.front();
  }
  // Only keys are compared, since values change with the configuration and the seed.
  static std::vector<std::string> keys(const std::string& msg) {
    std::vector<std::string> out;
    for (const auto& kv : paramPairs(msg)) out.push_back(kv.first);
    return out;
  }
  std::vector<std::string> lines_;
};

TEST_F(ParamMessagesTest, SameKeysInSameOrderAsTheServer) {
  SimConfig cfg;
  const std::string server = paramMessage("server_param", serverParams(cfg));
  const std::string player = paramMessage("player_param", playerParams(HeteroRanges{}, 42));
  Random rng(3);
  // Index 5 is one of the drawn types, not the default type 0.
  const std::string type = playerTypeMessage(makePlayerTypes(HeteroRanges{}, rng)[5]);

  EXPECT_EQ(keys(server), keys(transcript("server_param")));
  EXPECT_EQ(keys(player), keys(transcript("player_param")));
  EXPECT_EQ(keys(type), keys(transcript("player_type")));
  auto k = keys(server);
  // Equal to the transcript's keys and sorted, so the server_param keys must stay in alphabetical
  // order when one is added.
  EXPECT_TRUE(std::is_sorted(k.begin(), k.end()));
}

TEST_F(ParamMessagesTest, PairsFollowEachOtherWithoutBlanks) {
  SimConfig cfg;
  for (const std::string& msg : {paramMessage("server_param", serverParams(cfg)),
                                 paramMessage("player_param", playerParams(HeteroRanges{}, 1))}) {
    // A close, a blank and an open in a row would mean a space between pairs; the expected form
    // has them touching, as in (a 1)(b 2).
    EXPECT_EQ(msg.find(") ("), std::string::npos);
    EXPECT_EQ(msg.back(), ')');
    EXPECT_LT(msg.size(), 4096u) << "a client reads at most 4095 characters";
  }
  // rfind with start position 0 can only match at the beginning, so this is a prefix check of the
  // head and the first two pairs.
  EXPECT_EQ(paramMessage("server_param", serverParams(cfg))
                .rfind("(server_param (audio_cut_dist 50)(auto_mode 0)", 0),
            0u);
}

TEST_F(ParamMessagesTest, CommandLineValuesAreAnnounced) {
  SimConfig cfg;
  cfg.coachPort = 7001;
  cfg.olcoachPort = 7002;
  cfg.synch = true;
  cfg.stepMs = 20;
  cfg.halfCycles = 500;
  auto list = serverParams(cfg);
  auto value = [&](const std::string& key) {
    for (const auto& kv : list)
      if (kv.first == key) return kv.second;
    return std::string("missing");
  };
  EXPECT_EQ(value("coach_port"), "7001");
  EXPECT_EQ(value("olcoach_port"), "7002");
  EXPECT_EQ(value("synch_mode"), "1");
  EXPECT_EQ(value("simulator_step"), "20");
  // 500 cycles of 20 ms make 10 seconds, the value expected here.
  EXPECT_EQ(value("half_time"), "10");
  // Keys not set from the command line keep fixed values.
  EXPECT_EQ(value("stamina_max"), "8000");
  EXPECT_EQ(value("player_speed_max"), "1.05");
  EXPECT_EQ(value("ball_decay"), "0.94");

  // The second argument of playerParams is announced as random_seed.
  auto player = playerParams(HeteroRanges{}, 12345);
  EXPECT_NE(std::find(player.begin(), player.end(),
                      std::make_pair(std::string("random_seed"), std::string("12345"))),
            player.end());
  EXPECT_NE(std::find(player.begin(), player.end(),
                      std::make_pair(std::string("pt_max"), std::string("1"))),
            player.end());
}

TEST(PlayerTypesTest, TypeZeroIsDefaultAndOthersFollowTheRanges) {
  Random rng(2024);
  auto types = makePlayerTypes(HeteroRanges{}, rng);
  // Eighteen entries: the default type 0 and seventeen drawn ones.
  ASSERT_EQ(types.size(), 18u);
  EXPECT_EQ(playerTypeMessage(types[0]),
            "(player_type (id 0)(player_speed_max 1.05)(stamina_inc_max 45)(player_decay "
            "0.4)(inertia_moment 5)"
            "(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.7)(kick_rand "
            "0.1)(extra_stamina 50)"
            "(effort_max 1)(effort_min 0.6))");
  for (std::size_t i = 1; i < types.size(); ++i) {
    const PlayerType& t = types[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(t.id, static_cast<int>(i));
    EXPECT_GE(t.playerDecay, 0.3);
    EXPECT_LE(t.playerDecay, 0.5);
    // Inertia moment grows by 25 per unit of decay above 0.4, so decay 0.5 gives 7.5 and decay 0.3
    // gives 2.5.
    EXPECT_NEAR(t.inertiaMoment, 5 + (t.playerDecay - 0.4) * 25, 1e-4);
    EXPECT_GE(t.kickableMargin, 0.6);
    EXPECT_LE(t.kickableMargin, 0.8);
    EXPECT_NEAR(t.kickRand, 0.1 + (t.kickableMargin - 0.7), 1e-5);
    // Stamina increase falls by 6000 per unit of dash power rate above 0.006; a rate of 0.007
    // gives 45 - 6 = 39.
    EXPECT_NEAR(t.staminaIncMax, 45 - 6000 * (t.dashPowerRate - 0.006), 1e-3);
    // Extra stamina lowers both effort bounds by 0.004 per unit above 50; 60 gives an effort max
    // of 0.96 and a min of 0.56.
    EXPECT_NEAR(t.effortMax, 1 - 0.004 * (t.extraStamina - 50), 1e-5);
    EXPECT_NEAR(t.effortMin, 0.6 - 0.004 * (t.extraStamina - 50), 1e-5);
    // What the engine uses is exactly what a client reads from the message.
    auto pairs = paramPairs(playerTypeMessage(t));
    // Pair 7 is kickable_margin (id is pair 0). Exact equality, rather than a tolerance, requires
    // the printed text to parse back to the very double the engine stores, and the next line
    // forbids exponent notation.
    EXPECT_EQ(std::strtod(pairs[7].second.c_str(), nullptr), t.kickableMargin);
    EXPECT_EQ(pairs[7].second.find('e'), std::string::npos);
  }
  Random other(2025);
  // A different seed must give a different first drawn type, so the types really come from the
  // generator.
  EXPECT_NE(playerTypeMessage(makePlayerTypes(HeteroRanges{}, other)[1]),
            playerTypeMessage(types[1]));
}

}  // namespace
