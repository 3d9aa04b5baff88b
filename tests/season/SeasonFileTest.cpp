// The season file's reader: the ready examples read whole, every setting lands where it
// belongs, and each malformed file is refused with its line and reason before anything runs.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "season/SeasonFile.h"

namespace {

// Reads the whole file. A path that cannot be opened gives an empty text.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The [server] program makes this a real-server season, and each table holds values the second
// test checks. [A] gives no command, so it takes [team]'s, while [B] brings its own.
const char* const kRealServerSeason = R"([server]
program = "{env:RCSSSERVER}"
args = ["server::synch_mode=true", "player::random_seed={seed}"]
[team]
name = "Ours"
coach = "coach"
command = ["scripted_team", "--host", "{host}", "--port", "{port}", "--team", "{team}"]
[A]
coach = ["-d", "1"]
[B]
coach = []
command = ["{season}/other_team", "{side}"]
[opponent]
name = "Theirs"
command = ["scripted_team", "--port", "{port}", "--team", "{team}"]
[pairs]
max = 12
batch = 3
seed = 77
tries = 2
match_timeout = 90
team_start_wait = 0.5
check_tolerance = 12
compress_logs = true
[test]
elo0 = -5
elo1 = 10.5
alpha = 0.1
beta = 0.2
[engine]
kind = "ssh"
jobs = 3
ssh_config = "/etc/season/ssh_config"
hosts = [{ login = "root@node1", port = 2222, jobs = 2 }, { login = "node2" }]
)";

// Reads the shipped examples under SOURCE_ROOT. A refusal reports the path together with
// errorText.
TEST(SeasonFile, TheReadyExamplesReadWhole) {
  for (const char* name : {"lineup-vs-default", "real-server"}) {
    const std::string path = std::string(SOURCE_ROOT) + "/seasons/" + name + "/season.toml";
    // readSeasonText takes the text, not a path, so the test reads the file itself.
    const SeasonFileResult result = readSeasonText(readFile(path));
    EXPECT_TRUE(result.ok()) << path << ": " << result.errorText();
  }
}

TEST(SeasonFile, EverySettingIsRead) {
  const SeasonFileResult result = readSeasonText(kRealServerSeason);
  ASSERT_TRUE(result.ok()) << result.errorText();
  const SeasonSpec& s = *result.season;
  // The [server] program decides the kind; the least season below has none and reads as fieldsim.
  EXPECT_EQ(ServerKind::kRealServer, s.server);
  // Placeholders stay as written in the spec, unexpanded.
  EXPECT_EQ("{env:RCSSSERVER}", s.strServerProgram);
  EXPECT_EQ((std::vector<std::string>{"server::synch_mode=true", "player::random_seed={seed}"}),
            s.serverArgs);
  EXPECT_EQ("Ours", s.strTeamName);
  EXPECT_EQ("Theirs", s.strOpponentName);
  EXPECT_EQ((std::vector<std::string>{"-d", "1"}), s.a.coachArgs);
  EXPECT_TRUE(s.b.coachArgs.empty());
  EXPECT_EQ("scripted_team", s.a.teamCommand.at(0));  // [team]'s command, A has none of its own
  EXPECT_EQ((std::vector<std::string>{"{season}/other_team", "{side}"}), s.b.teamCommand);
  // The opponent's command keeps its five words as listed.
  EXPECT_EQ(5u, s.opponentCommand.size());
  EXPECT_EQ(12, s.iMaxPairs);
  EXPECT_EQ(3, s.iBatchPairs);
  EXPECT_EQ(77, s.lSeed);
  EXPECT_EQ(2, s.iTries);
  EXPECT_EQ(90, s.iMatchTimeoutS);
  // team_start_wait takes a fraction.
  EXPECT_DOUBLE_EQ(0.5, s.dTeamStartWaitS);
  EXPECT_EQ(12, s.iCheckTolerance);
  EXPECT_TRUE(s.bCompressLogs);
  EXPECT_DOUBLE_EQ(-5, s.dElo0);
  EXPECT_DOUBLE_EQ(10.5, s.dElo1);
  EXPECT_DOUBLE_EQ(0.1, s.dAlpha);
  EXPECT_DOUBLE_EQ(0.2, s.dBeta);
  EXPECT_EQ(EngineKind::kSsh, s.engine);
  EXPECT_EQ(3, s.iJobs);
  ASSERT_EQ(2u, s.hosts.size());
  EXPECT_EQ("root@node1", s.hosts[0].strLogin);
  // A login may carry a user before @, and a host may give its own ssh port.
  EXPECT_EQ(2222, s.hosts[0].iPort);
  EXPECT_EQ(2, s.hosts[0].iJobs);
  EXPECT_EQ(0, s.hosts[1].iJobs);  // as many as the host has cores

  // The least a fieldsim season needs: two configurations; everything else has its default.
  const SeasonFileResult least = readSeasonText("[A]\ncoach = [\"-d\", \"1\"]\n[B]\ncoach = []\n");
  ASSERT_TRUE(least.ok()) << least.errorText();
  EXPECT_EQ(ServerKind::kFieldsim, least.season->server);
  EXPECT_EQ(EngineKind::kLocal, least.season->engine);
  EXPECT_FALSE(least.season->bCompressLogs);
  EXPECT_EQ("Vorlaxa", least.season->strTeamName);
  EXPECT_EQ("Other", least.season->strOpponentName);
}

TEST(SeasonFile, AMalformedFileIsRefusedWithItsLineAndReason) {
  const std::string ab = "[A]\ncoach = []\n[B]\ncoach = []\n";  // lines 1 to 4
  struct Case {
    std::string text;
    int line;
    std::string reason;  // a part of the reason
  };
  const std::vector<Case> cases = {
      {ab + "[pairs]\nmax = 0\n", 6, "pairs.max must be from 1"},
      {ab + "[pairs]\nmax = \"ten\"\n", 6, "pairs.max must be a whole number"},
      {ab + "[pairs]\nmaxx = 10\n", 6, "unknown key maxx in [pairs]"},
      {ab + "[pair]\nmax = 10\n", 5, "unknown table or key pair"},
      {ab + "[test]\nelo0 = 5\nelo1 = 5\n", 7, "test.elo1 must be above test.elo0"},
      {ab + "[test]\nalpha = 0.05\nelo0 = 400\n", 7, "test.elo1 must be above test.elo0"},
      {ab + "[test]\nalpha = 0.5\n", 6, "test.alpha must be between 0 and 0.5"},
      {ab + "[test]\nbeta = 0\n", 6, "test.beta must be between 0 and 0.5"},
      {ab + "[team]\nname = \"two words\"\n", 6, "team.name must be 1 to 15"},
      {ab + "[opponent]\nname = \"Vorlaxa\"\n", 5, "opponent.name must differ"},
      {"[A]\ncoach = [\"-f\", \"{seasn}/f.conf\"]\n[B]\ncoach = []\n", 2,
       "A.coach: unknown placeholder {seasn}"},
      {"[A]\ncoach = [\"{env:}\"]\n[B]\n", 2, "unknown placeholder {env:}"},
      {"[A]\ncoach = [\"a{b\"]\n[B]\n", 2, "a '{' without its '}'"},
      {"[A]\ncoach = \"-d 1\"\n[B]\n", 2, "A.coach must be a list of words"},
      {"[A]\ncoach = [1]\n[B]\n", 2, "every word must be a text in quotes"},
      {"[A]\ncoach = []\n", 0, "both configurations, [A] and [B]"},
      {ab + "[opponent]\ncommand = [\"x\"]\n", 6, "the bundled simulator plays the teams itself"},
      {"[server]\nprogram = \"/opt/rcssserver\"\n[A]\n[B]\n[opponent]\ncommand = [\"x\"]\n", 0,
       "the start command of the team under test"},
      {"[server]\nprogram = \"/opt/rcssserver\"\n[team]\ncommand = [\"x\"]\n[A]\n[B]\n", 0,
       "a real server needs opponent.command"},
      {ab + "[engine]\nkind = \"cloud\"\n", 6, "engine.kind must be \"local\", \"ssh\" or"},
      {ab + "[engine]\nkind = \"ssh\"\n", 5, "engine.kind \"ssh\" needs engine.hosts"},
      {ab + "[engine]\nkind = \"ssh\"\nhosts = [{ login = \"-oProxyCommand=x\" }]\n", 7,
       "engine.hosts.login must be a host"},
      {ab + "[engine]\nkind = \"ssh\"\nhosts = [{ login = \"a;b\" }]\n", 7,
       "engine.hosts.login must be a host"},
      {ab + "[engine]\nhosts = [{ login = \"a\", user = \"b\" }]\n", 6,
       "unknown key user in [engine.hosts]"},
      {ab + "[engine]\nssh_config = \"/tmp/$(x)\"\n", 6, "engine.ssh_config must be a path"},
      {ab + "[pairs\nmax = 3\n", 5, ""},  // TOML's own syntax error, on its line
      {ab + "[pairs]\nmax = 3\nmax = 4\n", 7, ""},
      {ab + "[pairs]\ncompress_logs = 1\n", 6, "pairs.compress_logs must be true or false"},
  };
  // Each refusal must give a reason holding the fragment. find with an empty fragment always gives
  // 0, so for TOML's own errors only the nonempty check tests the reason.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SeasonFileResult result = readSeasonText(c.text);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(std::string::npos, result.strReason.find(c.reason)) << result.errorText();
    EXPECT_FALSE(result.strReason.empty());
    if (c.line > 0) {
      EXPECT_EQ(c.line, result.iLine) << result.errorText();
      EXPECT_EQ(0u, result.errorText().find("line " + std::to_string(c.line) + ": "));
    }
  }
}

}  // namespace
