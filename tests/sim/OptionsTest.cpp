/*
 * Checks parseOptions, which fills a SimConfig from command-line words, writes a reason into the
 * message string and returns Run, Error or Help; its fourth argument supplies the seed used when
 * --seed is absent. One test passes a full set of long options, mostly as separate words and one
 * in the --name=value form, then an empty list to pin the defaults. The other feeds a dozen
 * malformed lists, each of which must give Error with a non-empty reason, and checks that --help
 * gives Help.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"

using namespace fieldsim;

TEST(OptionsTest, LongOptionsSetTheConfiguration) {
  SimConfig cfg;
  std::string msg;
  // Flags such as --synch, --quiet and --rate take no value, so the word after each is read as the
  // next option; --olcoach-port=7002 checks the joined form.
  std::vector<std::string> args = {"--coach-port",
                                   "7001",
                                   "--olcoach-port=7002",
                                   "--left",
                                   "Blue",
                                   "--right",
                                   "Red",
                                   "--seed",
                                   "4000000000",
                                   "--synch",
                                   "--step",
                                   "20",
                                   "--half-cycles",
                                   "50",
                                   "--kickoff-wait",
                                   "0",
                                   "--log",
                                   "match.log",
                                   "--quiet",
                                   "--rate",
                                   "--refuse-trainer",
                                   "--refuse-coach-inits",
                                   "3"};
  ASSERT_EQ(parseOptions(args, cfg, msg, 5), OptionsResult::Run) << msg;
  EXPECT_EQ(cfg.coachPort, 7001);
  EXPECT_EQ(cfg.olcoachPort, 7002);
  EXPECT_EQ(cfg.leftName, "Blue");
  EXPECT_EQ(cfg.rightName, "Red");
  // 4000000000 exceeds the largest signed 32-bit int, so this fails if the seed is parsed as a
  // signed int.
  EXPECT_EQ(cfg.seed, 4000000000u);
  EXPECT_TRUE(cfg.synch);
  EXPECT_EQ(cfg.stepMs, 20);
  EXPECT_EQ(cfg.halfCycles, 50);
  EXPECT_EQ(cfg.kickoffWait, 0);
  EXPECT_EQ(cfg.logFile, "match.log");
  EXPECT_TRUE(cfg.quiet);
  EXPECT_TRUE(cfg.reportRate);
  EXPECT_TRUE(cfg.refuseTrainer);
  EXPECT_EQ(cfg.refuseCoachInits, 3);

  SimConfig defaults;
  // With no arguments the seed comes from the fourth parameter, 77 here, rather than from a fixed
  // default.
  ASSERT_EQ(parseOptions({}, defaults, msg, 77), OptionsResult::Run);
  EXPECT_EQ(defaults.seed, 77u);
  EXPECT_EQ(defaults.coachPort, 6001);
  EXPECT_EQ(defaults.olcoachPort, 6002);
  EXPECT_EQ(defaults.leftName, "Vorlaxa");
  EXPECT_EQ(defaults.rightName, "Other");
  EXPECT_EQ(defaults.stepMs, 100);
  EXPECT_EQ(defaults.halfCycles, 3000);
  EXPECT_FALSE(defaults.reportRate);
  EXPECT_FALSE(defaults.refuseTrainer);
  EXPECT_EQ(defaults.refuseCoachInits, 0);
}

TEST(OptionsTest, WrongValuesAreRefusedWithAReason) {
  // Each list fails for one reason: a missing, zero, non-numeric or out-of-range value, a team
  // name with a blank or an opening parenthesis, equal team names, a coach port equal to the
  // default olcoach port 6002, an unknown option, or a negative refusal count.
  const std::vector<std::vector<std::string>> bad = {
      {"--step"},
      {"--step", "0"},
      {"--step", "12x"},
      {"--coach-port", "70000"},
      {"--half-cycles", "-5"},
      {"--seed", "99999999999"},
      {"--left", "Two words"},
      {"--left", "(init"},
      {"--left", "Same", "--right", "Same"},
      {"--coach-port", "6002"},
      {"--wat"},
      {"--refuse-coach-inits", "-1"},
  };
  for (const auto& args : bad) {
    SimConfig cfg;
    std::string msg;
    // args.front() names the failing case in the assertion output.
    EXPECT_EQ(parseOptions(args, cfg, msg, 1), OptionsResult::Error) << args.front();
    EXPECT_FALSE(msg.empty());
  }
  SimConfig cfg;
  std::string msg;
  EXPECT_EQ(parseOptions({"--help"}, cfg, msg, 1), OptionsResult::Help);
}
