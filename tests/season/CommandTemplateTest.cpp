// Start commands as templates: each placeholder filled inside its word, a word never split or
// joined whatever it holds, faults named.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/CommandTemplate.h"

namespace {

// Fresh values for every placeholder the cases use. The match value holds a space, so a case can
// show that the space stays inside its word.
PlaceholderValues sampleValues() {
  PlaceholderValues v;
  v[PH_HOST] = "127.0.0.1";
  v[PH_PORT] = "6000";
  v[PH_TEAM] = "Ours";
  v[PH_SIDE] = "l";
  v[PH_OPPONENT] = "Theirs";
  v[PH_SEED] = "77";
  v[PH_MATCH] = "/out/m 1";
  v[PH_BUILD] = "/b";
  v[PH_SEASON] = "/s";
  return v;
}

// Answers {env:NAME}. Two names have values and any other gets nullptr, which expands to nothing,
// so {env:UNSET_ONE}x gives just x.
const char* lookup(const std::string& name) {
  if (name == "SERVER") return "/opt/rcss server";
  if (name == "EVIL") return "a; rm -rf / $(x)";
  return nullptr;
}

TEST(CommandTemplate, PlaceholdersAreFilledWordByWord) {
  struct Case {
    std::string word;
    std::string expanded;
  };
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"", ""},
      {"{host}:{port}", "127.0.0.1:6000"},
      {"--team={team}", "--team=Ours"},
      {"{side}{opponent}{seed}", "lTheirs77"},
      {"{match}/log", "/out/m 1/log"},  // a space stays inside its word
      {"{build}/coach", "/b/coach"},
      {"{season}", "/s"},
      {"{env:SERVER}", "/opt/rcss server"},
      {"{env:EVIL}", "a; rm -rf / $(x)"},  // one word, never a command
      {"{env:UNSET_ONE}x", "x"},
      {"{{team}}", "{team}"},
      {"a}}b{{", "a}b{"},
  };
  // Each word must first be judged fault-free, with an empty fault text, before its expansion is
  // compared. A doubled brace expands to one literal brace.
  for (const Case& c : cases) {
    EXPECT_EQ("", templateFault(c.word)) << c.word;
    EXPECT_EQ(c.expanded, expandWord(c.word, sampleValues(), lookup)) << c.word;
  }
  // Four words go in and four come out, in order. A value holding spaces or shell signs is still
  // one element.
  const std::vector<std::string> words =
      expandWords({"{build}/team", "--name", "{team}", "{env:EVIL}"}, sampleValues(), lookup);
  EXPECT_EQ((std::vector<std::string>{"/b/team", "--name", "Ours", "a; rm -rf / $(x)"}), words);
}

TEST(CommandTemplate, FaultsAreNamed) {
  struct Case {
    std::string word;
    std::string fault;
  };
  // An env name must not be empty, hold a hyphen or begin with a digit. In {{team} the doubled
  // brace is a literal, which leaves the last brace without its partner.
  const std::vector<Case> cases = {
      {"{hots}", "unknown placeholder {hots}"},
      {"{}", "unknown placeholder {}"},
      {"{env:}", "unknown placeholder {env:}"},
      {"{env:A-B}", "unknown placeholder {env:A-B}"},
      {"{env:1A}", "unknown placeholder {env:1A}"},
      {"{team", "a '{' without its '}' (write {{ for a brace)"},
      {"team}", "a '}' without its '{' (write }} for a brace)"},
      {"{{team}", "a '}' without its '{' (write }} for a brace)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fault, templateFault(c.word)) << c.word;
}

}  // namespace
