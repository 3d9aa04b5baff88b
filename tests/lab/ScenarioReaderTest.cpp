// The scenario file: what it reads, and everything it refuses with its line and reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/scenario/ScenarioReader.h"

using namespace scenario;

namespace {

// A small sound scenario; the malformed cases below each change one thing of it.
const char* const kSound = R"(name = "pass-test"
samples = 10

[[role]]
name = "kicker"
team = "own"
shirt = 7
at = [10.0, 0.0]
body = 0.0

[[role]]
name = "receiver"
team = "own"
nearest = [20.0, 5.0]
relative = { role = "kicker", offset = [10.0, 5.0] }

[ball]
at_role = "kicker"

[end]
time_limit = 30
success = ["received"]

[[end.outcome]]
label = "received"
kickable_by = "receiver"
)";

// Builds a malformed case by copying kSound and replacing only the first occurrence of `from` with
// `to`. If `from` is missing, a failure naming it is recorded and kSound comes back unchanged.
std::string replaced(const std::string& from, const std::string& to) {
  std::string text = kSound;
  const std::string::size_type at = text.find(from);
  // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
  // returning void, and this one returns the text.
  EXPECT_NE(std::string::npos, at) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A single text that uses every key of the format, checked field by field after one read.
TEST(ScenarioReaderTest, ReadsEveryKey) {
  const std::string text = R"(# every key of the format
name = "all-keys"
samples = 250
others = "keep"
clear_radius = 8.5

[[role]]
name = "a"
team = "own"
shirt = 9
box = { min = [30.0, -5.0], max = [35.0, 5.0] }
body = 15.0

[[role]]
name = "b"
team = "opponent"
nearest = [40.0, 0.0]
circle = { center = [45.0, 0.0], radius = 3.0 }

[[role]]
name = "c"
team = "opponent"
shirt = 1
relative = { role = "b", offset = [4.0, -1.0] }

[ball]
box = { min = [31.0, -1.0], max = [32.0, 1.0] }
velocity = [1.5, -0.5]

[start]
play_mode = "free_kick_l"

[end]
time_limit = 90
success = ["in-box", "goal"]

[[end.outcome]]
label = "goal"
ball_in_goal = "right"
play_mode = ["goal_l", "play_on"]

[[end.outcome]]
label = "in-box"
ball_in = { min = [36.0, -20.0], max = [52.5, 20.0] }
kickable_by_team = "own"
after = 3

[[end.outcome]]
label = "near-c"
ball_in = { center = [49.0, -1.0], radius = 2.0 }
kickable_by = "c"

[[end.outcome]]
label = "dead"
ball_slower_than = 0.1
ball_out = true

[[end.outcome]]
label = "late"
time_limit = true
)";
  const ScenarioReadResult read = readScenarioText(text);
  // errorText is given a file name only so that a refusal prints as a located message.
  ASSERT_TRUE(read.ok()) << read.errorText("all-keys.toml");
  const Scenario& s = *read.scenario;
  EXPECT_EQ("all-keys", s.name);
  EXPECT_EQ(250, s.samples);
  // others = "keep" reads as clearOthers false.
  EXPECT_FALSE(s.clearOthers);
  EXPECT_DOUBLE_EQ(8.5, s.clearRadius);
  ASSERT_EQ(3u, s.roles.size());
  EXPECT_EQ(TeamT::Own, s.roles[0].team);
  // shirt is an optional: present for role a, which gives one, and empty for role b, which uses
  // nearest instead.
  EXPECT_EQ(9, *s.roles[0].shirt);
  EXPECT_EQ(Placement::Kind::Box, s.roles[0].placement.kind);
  EXPECT_DOUBLE_EQ(35.0, s.roles[0].placement.max.x);
  EXPECT_DOUBLE_EQ(15.0, *s.roles[0].body);
  EXPECT_EQ(7, s.roles[0].line);  // its [[role]] line
  EXPECT_FALSE(s.roles[1].shirt.has_value());
  EXPECT_DOUBLE_EQ(40.0, s.roles[1].nearest->x);
  EXPECT_EQ(Placement::Kind::Circle, s.roles[1].placement.kind);
  EXPECT_DOUBLE_EQ(3.0, s.roles[1].placement.radius);
  EXPECT_FALSE(s.roles[1].body.has_value());
  EXPECT_EQ(Placement::Kind::Relative, s.roles[2].placement.kind);
  EXPECT_EQ("b", s.roles[2].placement.role);
  EXPECT_DOUBLE_EQ(-1.0, s.roles[2].placement.offset.y);
  // Role c is placed relative to b, so the expected order puts b (index 1) before c (index 2).
  EXPECT_EQ((std::vector<int>{0, 1, 2}), s.placementOrder);
  EXPECT_EQ(Placement::Kind::Box, s.ball.placement.kind);
  EXPECT_DOUBLE_EQ(-0.5, s.ball.velocity.y);
  EXPECT_EQ("free_kick_l", s.startPlayMode);
  EXPECT_EQ(90, s.timeLimit);
  EXPECT_EQ((std::vector<std::string>{"in-box", "goal"}), s.successLabels);
  // Outcomes keep the order of their [[end.outcome]] tables in the text.
  ASSERT_EQ(5u, s.outcomes.size());
  EXPECT_EQ(GoalT::Right, *s.outcomes[0].ballInGoal);
  EXPECT_EQ((std::vector<std::string>{"goal_l", "play_on"}), s.outcomes[0].playModes);
  EXPECT_FALSE(s.outcomes[1].ballIn->isCircle);
  EXPECT_EQ(AnyTeamT::Own, *s.outcomes[1].kickableByTeam);
  EXPECT_EQ(3, s.outcomes[1].after);
  EXPECT_TRUE(s.outcomes[2].ballIn->isCircle);
  EXPECT_EQ("c", *s.outcomes[2].kickableByRole);
  EXPECT_DOUBLE_EQ(0.1, *s.outcomes[3].ballSlowerThan);
  EXPECT_TRUE(s.outcomes[3].ballOut);
  EXPECT_TRUE(s.outcomes[4].timeLimit);
  // labels() lists the outcome labels in text order and then "time_limit", even though outcome
  // "late" already sets time_limit = true.
  EXPECT_EQ((std::vector<std::string>{"goal", "in-box", "near-c", "dead", "late", "time_limit"}),
            s.labels());
}

// Each example scenario under SOURCE_ROOT/scenarios must read cleanly, match its name and role
// count, place the ball relative to a role, and name at least one success label.
TEST(ScenarioReaderTest, ReadsTheShippedExamples) {
  struct Case {
    const char* file;
    const char* name;
    std::size_t nRoles;
  };
  for (const Case& c :
       {Case{"shot-on-goal.toml", "shot-on-goal", 2}, Case{"one-on-one.toml", "one-on-one", 2},
        Case{"through-pass.toml", "through-pass", 3}}) {
    // The trace tags every failure with its file. The ASSERT below ends the whole test at the
    // first unreadable file.
    SCOPED_TRACE(c.file);
    const ScenarioReadResult read =
        readScenarioFile(std::string(SOURCE_ROOT) + "/scenarios/" + c.file);
    ASSERT_TRUE(read.ok()) << read.errorText(c.file);
    EXPECT_EQ(c.name, read.scenario->name);
    EXPECT_EQ(c.nRoles, read.scenario->roles.size());
    EXPECT_EQ(Placement::Kind::Relative, read.scenario->ball.placement.kind);
    EXPECT_FALSE(read.scenario->successLabels.empty());
  }
}

// Each malformed text is refused with the line (and, for a text that does not parse, the
// column) of the fault and a reason that names it.
TEST(ScenarioReaderTest, RefusesWhatItCannotRunWithLineAndReason) {
  struct Case {
    const char* what;
    std::string text;
    int line;
    int column;  // 0: not a parse error
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"does not parse", replaced("samples = 10", "samples = = 10"), 2, 11, "does not parse"},
      {"unclosed table", replaced("[ball]", "[ball"), 17, 6, "does not parse"},
      {"a key twice", replaced("samples = 10", "samples = 10\nsamples = 11"), 3, 11,
       "does not parse"},
      {"not UTF-8", replaced("samples = 10", "samples = 10 # \xff\xfa"), 2, 16,
       "does not parse: the text is not UTF-8"},
      {"a surrogate", replaced("samples = 10", "# \xed\xa0\x80\nsamples = 10"), 2, 3, "not UTF-8"},
      {"non-ASCII outside strings", replaced("samples = 10", "samples\xcb\x84= 10"), 2, 8,
       "does not parse: a control character, or one that is not ASCII outside comments"},
      {"non-ASCII in a string", replaced("\"pass-test\"", "\"pass-t\xc3\xa9st\""), 1, 15,
       "not ASCII outside comments"},
      {"a control character", replaced("samples = 10", "samples = 10\n# \x01"), 3, 3,
       "does not parse: a control character"},
      {"unknown top key", replaced("samples = 10", "samples = 10\nsampels = 3"), 3, 0,
       "unknown key \"sampels\" in the scenario"},
      {"unknown role key", replaced("body = 0.0", "bdy = 0.0"), 9, 0,
       "unknown key \"bdy\" in role 1"},
      {"unknown outcome key", replaced("kickable_by = ", "kickable = "), 26, 0,
       "unknown key \"kickable\" in outcome 1"},
      {"role named twice", replaced("name = \"receiver\"", "name = \"kicker\""), 11, 0,
       "the role \"kicker\" is named twice"},
      {"one player twice", replaced("nearest = [20.0, 5.0]", "shirt = 7"), 11, 0,
       "the roles \"kicker\" and \"receiver\" name the same player (shirt 7)"},
      {"position outside", replaced("at = [10.0, 0.0]", "at = [60.0, 0.0]"), 8, 0,
       "role \"kicker\"'s position [60, 0] lies outside the field"},
      {"relative outside", replaced("offset = [10.0, 5.0]", "offset = [10.0, 40.0]"), 11, 0,
       "role \"receiver\" can be placed at [20, 40], which"},
      {"box min above max",
       replaced("at = [10.0, 0.0]", "box = { min = [5.0, 2.0], max = [4.0, 3.0] }"), 8, 0,
       "role \"kicker\"'s box's min [5, 2] lies above its max [4, 3]"},
      {"outcome without condition", replaced("kickable_by = \"receiver\"", ""), 24, 0,
       "outcome \"received\" has no condition"},
      {"no success label", replaced("success = [\"received\"]", "success = []"), 22, 0,
       "end has no success label"},
      {"success label of no outcome",
       replaced("success = [\"received\"]", "success = [\"scored\"]"), 22, 0,
       "the success label \"scored\" is no outcome's label"},
      {"relative to unknown role",
       replaced("role = \"kicker\", offset", "role = \"striker\", offset"), 11, 0,
       "placed relative to \"striker\", which no role is named"},
      {"cycle of roles",
       replaced("at = [10.0, 0.0]", "relative = { role = \"receiver\", offset = [1.0, 0.0] }"), 4,
       0, "role \"kicker\" is placed relative to a cycle of roles"},
      {"placed relative to itself",
       replaced("at = [10.0, 0.0]", "relative = { role = \"kicker\" }"), 4, 0,
       "role \"kicker\" is placed relative to a cycle of roles"},
      {"two positions", replaced("body = 0.0", "box = { min = [1.0, 1.0], max = [2.0, 2.0] }"), 4,
       0, "role \"kicker\" needs exactly one position"},
      {"no player", replaced("shirt = 7", ""), 4, 0,
       "role \"kicker\" needs exactly one of shirt (a number) or nearest (a point)"},
      {"shirt out of range", replaced("shirt = 7", "shirt = 12"), 7, 0,
       "role \"kicker\"'s shirt must be from 1 to 11, not 12"},
      {"bad team", replaced("team = \"own\"", "team = \"ours\""), 6, 0,
       "role \"kicker\"'s team must be \"own\" or \"opponent\""},
      {"bad name", replaced("name = \"pass-test\"", "name = \"Pass Test\""), 1, 0,
       "the scenario's name \"Pass Test\" must be 1 to 64 characters"},
      {"ball at unknown role", replaced("at_role = \"kicker\"", "at_role = \"keeper\""), 18, 0,
       "the ball is at the feet of \"keeper\", which no role is named"},
      {"no ball", replaced("[ball]\nat_role = \"kicker\"", ""), 1, 0,
       "the scenario has no [ball] table"},
      {"no time limit", replaced("time_limit = 30", ""), 20, 0, "end has no time_limit"},
      {"bad start mode", replaced("[end]", "[start]\nplay_mode = \"goal_l\"\n\n[end]"), 21, 0,
       "start's play_mode \"goal_l\" is neither play_on nor a set piece"},
      {"bad play mode", replaced("kickable_by = \"receiver\"", "play_mode = [\"offsides\"]"), 26, 0,
       "outcome \"received\"'s play_mode \"offsides\" is no play mode"},
      {"ball_out false", replaced("kickable_by = \"receiver\"", "ball_out = false"), 26, 0,
       "outcome \"received\"'s ball_out must be true"},
      {"samples zero", replaced("samples = 10", "samples = 0"), 2, 0,
       "samples must be from 1 to 1000000, not 0"},
      {"kickable by unknown role", replaced("kickable_by = \"receiver\"", "kickable_by = \"x\""),
       26, 0, "outcome \"received\"'s kickable_by names \"x\", which no role is named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScenarioReadResult read = readScenarioText(c.text);
    // An ASSERT inside the loop ends the test at the first case that is wrongly accepted, so later
    // cases are not checked.
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(c.line, read.iLine) << read.strError;
    EXPECT_EQ(c.column, read.iColumn) << read.strError;
    // The reason only has to appear somewhere in strError. That is why some cases give just a part
    // of it, such as "relative outside", which stops at "which".
    EXPECT_NE(std::string::npos, read.strError.find(c.reason)) << read.strError;
    // The column is appended only when positive. For "does not parse" the expected prefix is
    // "f.toml:2:11"; for "samples zero" it is "f.toml:2".
    const std::string where =
        "f.toml:" + std::to_string(c.line) + (c.column > 0 ? ":" + std::to_string(c.column) : "");
    // A find result of 0 means errorText starts with the location followed by ": ".
    EXPECT_EQ(0u, read.errorText("f.toml").find(where + ": ")) << read.errorText("f.toml");
  }
  // A file that cannot be opened has no line to point at, so errorText is just the path and the
  // reason.
  const ScenarioReadResult missing = readScenarioFile("/nonexistent/folder/s.toml");
  EXPECT_EQ("/nonexistent/folder/s.toml: cannot be read",
            missing.errorText("/nonexistent/folder/s.toml"));
  // kSound itself must be accepted, so that each refusal above comes from its one change.
  EXPECT_TRUE(readScenarioText(kSound).ok());
  // A comment may hold any UTF-8, and a '#' in a string starts none.
  const ScenarioReadResult commented = readScenarioText(
      replaced("samples = 10",
               "samples = 10 # passe \xc3\xa0 gauche, \"\xcb\x84\"\nx = 'a # \"'  # \xc3\xa9"));
  EXPECT_FALSE(commented.ok());  // x is no key of the format: the text itself was read
  // The refusal names x, which shows that the comment bytes and the quoted '#' were read past and
  // the reader reached its key checks.
  EXPECT_NE(std::string::npos, commented.strError.find("unknown key \"x\"")) << commented.strError;
}

}  // namespace
