// fieldsim's game log: the option that asks for it and the lines a match writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GameLogWriter.h"
#include "Options.h"

namespace fieldsim {
namespace {

// Reads the whole file from its start, one string per newline; a last line with no newline is
// dropped.
std::vector<std::string> linesOf(std::FILE* file) {
  std::rewind(file);
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  return lines;
}

TEST(GameLogOption, NamesTheFileAndNeedsAValue) {
  SimConfig cfg;
  std::string msg;
  // The separate-value and the = forms both set gameLogFile.
  ASSERT_EQ(parseOptions({"--game-log", "m.rcg"}, cfg, msg, 1), OptionsResult::Run) << msg;
  EXPECT_EQ(cfg.gameLogFile, "m.rcg");
  ASSERT_EQ(parseOptions({"--game-log=x.rcg"}, cfg, msg, 1), OptionsResult::Run) << msg;
  EXPECT_EQ(cfg.gameLogFile, "x.rcg");
  // With no value the result is Error, and msg carries the exact text checked next.
  EXPECT_EQ(parseOptions({"--game-log"}, cfg, msg, 1), OptionsResult::Error);
  EXPECT_EQ(msg, "option --game-log needs a value");
  EXPECT_NE(usageText().find("--game-log FILE"), std::string::npos);
}

TEST(GameLogWriter, WritesTheHeaderThenModeTeamAndShowLinesWhenTheyChange) {
  SimConfig cfg;
  Engine engine(cfg);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  GameLogWriter writer(file, cfg, engine);
  // Two steps before kick-off, then start and one tick before the third step.
  writer.writeStep(engine);
  writer.writeStep(engine);  // nothing changed: a show alone
  engine.start();            // the kick-off: a new play mode
  engine.tick();
  writer.writeStep(engine);
  const std::vector<std::string> lines = linesOf(file);
  std::fclose(file);

  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "ULG6");
  EXPECT_EQ(lines[1].rfind("(server_param (", 0), 0u);
  EXPECT_NE(lines[1].find("(player_size 0.3)"), std::string::npos);
  EXPECT_EQ(lines[2].rfind("(player_param (", 0), 0u);
  std::size_t i = 3;
  while (i < lines.size() && lines[i].rfind("(player_type ", 0) == 0) ++i;
  ASSERT_EQ(lines.size(), i + 6) << lines.back();
  // The playmode and team lines come once, before the first show; the unchanged second step adds
  // only a show, while the kick-off adds a playmode line at time 1.
  EXPECT_EQ(lines[i], "(playmode 0 before_kick_off)");
  EXPECT_EQ(lines[i + 1], "(team 0 Vorlaxa Other 0 0)");
  EXPECT_EQ(lines[i + 2].rfind("(show 0 ((b) 0 0 0 0) ((l 1) 0 0x9 ", 0), 0u) << lines[i + 2];
  EXPECT_EQ(lines[i + 3], lines[i + 2]);
  EXPECT_EQ(lines[i + 4], "(playmode 1 kick_off_l)");
  EXPECT_EQ(lines[i + 5].rfind("(show 1 ", 0), 0u);
  // Every player of both teams, each with the constant monitor fields.
  const std::string& show = lines[i + 5];
  int players = 0;
  // Each " ((" opens one object of the show line, so counting them counts the ball and players.
  for (std::size_t at = show.find(" ((", 0); at != std::string::npos; at = show.find(" ((", at + 1))
    ++players;
  EXPECT_EQ(players, 23);  // the ball and 22 players
  EXPECT_NE(show.find("((r 11) "), std::string::npos);
  EXPECT_NE(show.find(" (v h 90) (fp 0 0) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0 0))"),
            std::string::npos);
}

}  // namespace
}  // namespace fieldsim
