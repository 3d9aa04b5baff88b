/*
 * Runs match_report in-process on scratch files and checks its table, error stream, exit status
 * and the SVG picture it writes. The helpers build season files of one tab-separated line per
 * match, where consecutive lines form a pair, and provenance sidecars of one JSON object per
 * match. Sidecars sit beside a season under its name plus ".validity" or ".provenance.jsonl". The
 * CompareCommand fixture owns a scratch folder, turns "@NAME" arguments into paths inside it, and
 * clears the captured streams before each run. The cases cover a full comparison, pairs left out
 * for invalid matches, provenance agreement and warnings, rejected input that must leave an
 * earlier output untouched, and help with the single-season report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "matchreport/SeasonReport.h"
#include "support/ScratchDir.h"
#include "support/TextFiles.h"
#include "support/XmlCheck.h"

namespace {

// Builds one match line of sixteen fields: the opponent, "S", eleven fixed figures, then goals
// for, goals against and their difference, so statisticsLine(1, 0) ends in "1\t0\t1\n".
std::string statisticsLine(int gf, int ga, const std::string& opp = "Opp") {
  std::ostringstream os;
  os << opp << "\tS\t5999\t5842\t0.2\t0.5\t0.2\t0.04\t0.03\t0.03\t0.5\t0.1\t0.4\t" << gf << "\t"
     << ga << "\t" << gf - ga << "\n";
  return os.str();
}

// "WL DD": matches won 1:0, drawn 0:0, lost 0:1.
std::string seasonText(const std::string& results, const std::string& opp = "Opp") {
  // Spaces in `results` only group pairs for the reader; "WL DD" yields four lines, 1:0, 0:1, 0:0,
  // 0:0.
  std::string s;
  // The comparisons turn into 0 or 1, so 'W' scores a goal for, 'L' a goal against, and 'D' or any
  // other character neither.
  for (char c : results)
    if (c != ' ') s += statisticsLine(c == 'W', c == 'L', opp);
  return s;
}

// `extra` is spliced in before the closing brace, so it must start with ", " to keep the object
// valid JSON.
std::string provenanceLine(const std::string& params, const std::string& types,
                           const std::string& extra = "") {
  return "{\"server_params_hash\": \"" + params + "\", \"player_types_hash\": \"" + types +
         "\", \"server_version\": \"19.0.0\", \"coach_version\": \"c1\"" + extra + "}\n";
}

std::string lastLine(const std::string& text) {
  std::string s = text;
  // Only one trailing newline is dropped, so the line before it is the one taken.
  if (!s.empty() && s.back() == '\n') s.pop_back();
  // With no newline left, rfind gives npos and npos + 1 wraps to 0, so the whole text comes back;
  // "a\nb\n" gives "b".
  return s.substr(s.rfind('\n') + 1);
}

// "verdict: H1 accepted", "verdict: H0 accepted" or "verdict: continue", alone or followed by
// a space and more words.
bool isVerdictLine(const std::string& line) {
  // rfind(prefix, 0) == 0 is a starts-with test, so "verdict: continue after 12 pairs" passes but
  // "verdict: continued" does not.
  for (const char* verdict : {"verdict: H1 accepted", "verdict: H0 accepted", "verdict: continue"})
    if (line == verdict || line.rfind(std::string(verdict) + " ", 0) == 0) return true;
  return false;
}

// A scratch folder with the files of one run; match_report runs in-process on them.
class CompareCommand : public ::testing::Test {
 protected:
  // An empty scratch path would make path() build names at the filesystem root, and a later
  // remove_all would act on that.
  void SetUp() override { ASSERT_FALSE(mDir.empty()); }

  std::string path(const std::string& name) const { return mDir + "/" + name; }
  void write(const std::map<std::string, std::string>& files) const {
    for (const auto& [name, text] : files) support::writeFile(path(name), text);
  }
  // Runs match_report with `args`, in which "@NAME" stands for the scratch file NAME.
  int run(const std::vector<std::string>& args) {
    std::vector<std::string> expanded{"match_report"};
    // "@out.svg" becomes the scratch path of out.svg; any other argument passes through unchanged.
    for (const std::string& a : args) expanded.push_back(a[0] == '@' ? path(a.substr(1)) : a);
    std::vector<const char*> argv;
    // The char pointers point into `expanded`, which is not touched again before runMatchReport
    // returns, so they stay valid for the call.
    for (const std::string& a : expanded) argv.push_back(a.c_str());
    // Both streams are emptied so that each run is checked on its own output alone.
    out.str("");
    err.str("");
    return runMatchReport(static_cast<int>(argv.size()), argv.data(), out, err);
  }

  // mScratch must be declared before mDir, because members are initialized in declaration order
  // and mDir copies mScratch's path.
  support::ScratchDir mScratch{"compare"};
  const std::string mDir = mScratch.path();
  std::ostringstream out, err;
};

TEST_F(CompareCommand, PrintsTheTableEndingInTheVerdictAndDrawsAWellFormedPicture) {
  write(
      {{"a.tsv", seasonText("WL DD LL WD LW DD")}, {"b.tsv", seasonText("WW WD LW WW DW WD WL")}});
  // A has six pairs and B has seven; --elo1 sets the H1 shift that the GSPRT line reports.
  ASSERT_EQ(run({"--compare", "@a.tsv", "@b.tsv", "@out.svg", "--elo1", "100"}), 0) << err.str();
  const std::string table = out.str();
  // A's season "WL DD LL WD LW DD" holds 3 wins in 12 matches, which is the 25.0% shown.
  EXPECT_NE(table.find("A: " + path("a.tsv") +
                       " against Opp: 6 pairs, 12 matches\n"
                       "  wins        3  25.0% [8.9, 53.2]\n"),
            std::string::npos)
      << table;
  // B's seventh pair waits for A's: the common prefix is compared, and the table says so.
  EXPECT_NE(table.find("pairs: 6 in " + path("a.tsv") + ", 7 in " + path("b.tsv") +
                       ": the first 6 compared, the 1 after them in " + path("b.tsv") +
                       " wait for their partners; 6 used, 0 left out\n"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("provenance: not recorded\n"), std::string::npos);
  EXPECT_NE(table.find("GSPRT on d = score(B) - score(A) per pair: H0 +0.0 Elo, H1 +100.0 Elo"),
            std::string::npos);
  EXPECT_TRUE(isVerdictLine(lastLine(table))) << lastLine(table);
  EXPECT_EQ(err.str(), "");
  const std::string picture = support::readFile(path("out.svg"));
  EXPECT_EQ(support::xmlFault(picture, "svg"), "");
  EXPECT_NE(picture.find("<polyline class=\"walk\""), std::string::npos);
  // No scratch file is left beside the picture.
  int iFiles = 0;
  // Only a.tsv, b.tsv and out.svg may be left, so a temporary file left beside the picture would
  // raise the count above three.
  for (const auto& entry : std::filesystem::directory_iterator(mDir))
    iFiles += !entry.is_directory();
  EXPECT_EQ(iFiles, 3);
  // Without a picture the table alone; the same table.
  ASSERT_EQ(run({"--compare", "@a.tsv", "@b.tsv", "--elo1", "100"}), 0) << err.str();
  EXPECT_EQ(out.str(), table);
}

TEST_F(CompareCommand, LeavesOutEveryMatchOfAPairWithAnInvalidMatchAndListsThem) {
  write(
      {{"a.tsv", seasonText("WW LL DD")},
       {"a.tsv.validity",
        "valid\nvalid\nvalid\ninvalid\tplayer 7 of the left side gone for "
        "412 cycles\nvalid\nvalid\n"},
       {"b.tsv", seasonText("WL WL WL")},
       {"b.tsv.validity", "valid\nvalid\nvalid\nvalid\nvalid\ninvalid\tlog cut at cycle 2811\n"}});
  ASSERT_EQ(run({"--compare", "@a.tsv", "@b.tsv"}), 0) << err.str();
  const std::string table = out.str();
  const std::string a = path("a.tsv"), b = path("b.tsv");
  // Every match of a dropped pair is listed, valid ones included, pair by pair and A before B.
  EXPECT_NE(table.find("; 1 used, 2 left out\n"
                       "  left out: pair 2: " +
                       a +
                       " line 3: valid, but its pair holds an "
                       "invalid match\n"
                       "  left out: pair 2: " +
                       a +
                       " line 4: invalid: player 7 of the left side "
                       "gone for 412 cycles\n"
                       "  left out: pair 2: " +
                       b +
                       " line 3: valid, but its pair holds an "
                       "invalid match\n"
                       "  left out: pair 2: " +
                       b +
                       " line 4: valid, but its pair holds an "
                       "invalid match\n"
                       "  left out: pair 3: " +
                       a +
                       " line 5: valid, but its pair holds an "
                       "invalid match\n"),
            std::string::npos)
      << table;
  // B's own invalid match in pair 3 is listed with its reason from the sidecar.
  EXPECT_NE(table.find("line 6: invalid: log cut at cycle 2811\n"), std::string::npos);
  // Only pair 1 is counted: A won both, B one.
  EXPECT_NE(table.find("A: " + a + " against Opp: 1 pair, 2 matches\n  wins        2  100.0%"),
            std::string::npos)
      << table;
}

// Each season here has four matches, so a provenance sidecar needs four records.
TEST_F(CompareCommand, SaysWhetherBothRanUnderTheSameConditionsAndWarnsLoudlyWhenNot) {
  const std::string seasonA = seasonText("WL DD"), seasonB = seasonText("WW DL");
  struct Case {
    const char* strName;
    std::string provenanceA, provenanceB;  // empty: no sidecar
    std::vector<std::string> expected;     // lines the table holds
    std::string strWarnings;               // the error stream
  };
  // Four records for the four matches, all under server parameters "p1" with a different
  // player-types hash per match.
  const std::string same = provenanceLine("p1", "t1") + provenanceLine("p1", "t2") +
                           provenanceLine("p1", "t3") + provenanceLine("p1", "t4");
  const Case cases[] = {
      {"none recorded", "", "", {"provenance: not recorded"}, ""},
      {"only A's",
       same,
       "",
       {"provenance: not recorded for @b.tsv: whether A and B ran under "
        "the same server parameters and player types is unknown"},
       ""},
      {"the same, match by match, with fields the comparison does not read",
       same,
       provenanceLine("p1", "t1", ", \"host\": \"h\", \"seed\": 7") +
           provenanceLine("p1", "t2", ", \"nested\": {\"a\": [1, 2]}") +
           provenanceLine("p1", "t3") + provenanceLine("p1", "t4"),
       {"provenance: A and B ran under the same server parameters and player types in every "
        "match compared",
        "  @a.tsv: server 19.0.0, coach c1"},
       ""},
      {"other player types in match 3",
       same,
       provenanceLine("p1", "t1") + provenanceLine("p1", "t2") + provenanceLine("p1", "x3") +
           provenanceLine("p1", "t4"),
       {"WARNING: @a.tsv and @b.tsv ran under different player types in 1 of 4 matches "
        "compared (first: line 3): the comparison may not be like with like"},
       "WARNING: @a.tsv and @b.tsv ran under different player types in 1 of 4 matches "
       "compared (first: line 3): the comparison may not be like with like\n"},
      {"other server parameters throughout",
       same,
       provenanceLine("q", "t1") + provenanceLine("q", "t2") + provenanceLine("q", "t3") +
           provenanceLine("q", "t4"),
       {"WARNING: @a.tsv and @b.tsv ran under different server parameters in 4 of 4 matches "
        "compared (first: line 1): the comparison may not be like with like"},
       "WARNING: @a.tsv and @b.tsv ran under different server parameters in 4 of 4 matches "
       "compared (first: line 1): the comparison may not be like with like\n"},
  };
  // The replace length of 6 is the length of "@a.tsv" and of "@b.tsv"; the search restarts from
  // the start after each replacement.
  auto expand = [this](std::string s) {
    for (const char* name : {"a.tsv", "b.tsv"})
      for (std::size_t at; (at = s.find(std::string("@") + name)) != std::string::npos;)
        s.replace(at, 6, path(name));
    return s;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.strName);
    // The sidecars written by the previous case are removed so that an empty provenance string
    // really means no sidecar; removing a file that is not there is not an error.
    std::filesystem::remove(path("a.tsv.provenance.jsonl"));
    std::filesystem::remove(path("b.tsv.provenance.jsonl"));
    write({{"a.tsv", seasonA}, {"b.tsv", seasonB}});
    if (!k.provenanceA.empty()) write({{"a.tsv.provenance.jsonl", k.provenanceA}});
    if (!k.provenanceB.empty()) write({{"b.tsv.provenance.jsonl", k.provenanceB}});
    ASSERT_EQ(run({"--compare", "@a.tsv", "@b.tsv"}), 0) << err.str();
    for (const std::string& line : k.expected)
      EXPECT_NE(out.str().find("\n" + expand(line) + "\n"), std::string::npos) << out.str();
    // A mismatch warning must appear both in the table and, exactly, as the whole error stream.
    EXPECT_EQ(err.str(), expand(k.strWarnings));
    EXPECT_TRUE(isVerdictLine(lastLine(out.str()))) << out.str();
  }
}

// One rejected invocation together with the full scratch contents it runs against.
struct BadInput {
  const char* strName;
  std::map<std::string, std::string> files;
  std::vector<std::string> args;  // after --compare; @NAME a scratch file
  // 1 for bad data or a bad output, 2 for bad command-line usage.
  int iStatus;
  std::string strError;  // the first line of the error stream; @NAME expanded
};

TEST_F(CompareCommand, RefusesBadInputNamingFileAndLineAndWritesNothing) {
  const std::string two = seasonText("WL DD"), one = seasonText("WL");
  const std::vector<std::string> plain{"@a.tsv", "@b.tsv", "@out.svg"};
  const BadInput cases[] = {
      {"a line of fifteen fields",
       {{"a.tsv", two + "Opp\tS\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"}, {"b.tsv", two}},
       plain,
       1,
       "match_report: @a.tsv: line 5: expected sixteen tab-separated fields, found 15"},
      {"a pair with one match",
       {{"a.tsv", two}, {"b.tsv", two + statisticsLine(1, 0)}},
       plain,
       1,
       "match_report: @b.tsv: line 5: pair 3 has one match; its second, line 6, is missing"},
      {"an empty season",
       {{"a.tsv", ""}, {"b.tsv", two}},
       plain,
       1,
       "match_report: @a.tsv: the file holds no match"},
      {"a season that is not there",
       {{"b.tsv", two}},
       plain,
       1,
       "match_report: @a.tsv: cannot be read"},
      {"two opponents in one season",
       {{"a.tsv", one + seasonText("DD", "Other")}, {"b.tsv", two}},
       plain,
       1,
       "match_report: @a.tsv: line 3: the opponent is \"Other\", line 1's \"Opp\": a season "
       "holds the matches against one opponent"},
      {"another opponent for B",
       {{"a.tsv", two}, {"b.tsv", seasonText("WL DD", "Other")}},
       plain,
       1,
       "match_report: @b.tsv: line 1: the opponent is \"Other\", @a.tsv's \"Opp\": both "
       "configurations must play the same opponent"},
      {"no valid pair in A",
       {{"a.tsv", one},
        {"a.tsv.validity", "valid\ninvalid\tclock stopped at 5400\n"},
        {"b.tsv", one}},
       plain,
       1,
       "match_report: @a.tsv: no valid pair: every pair compared holds an invalid match"},
      {"no pair valid in both",
       {{"a.tsv", two},
        {"a.tsv.validity", "invalid\tx\nvalid\nvalid\nvalid\n"},
        {"b.tsv", two},
        {"b.tsv.validity", "valid\nvalid\nvalid\ninvalid\ty\n"}},
       plain,
       1,
       "match_report: @a.tsv, @b.tsv: no pair is valid in both: every pair compared holds an "
       "invalid match"},
      {"a verdict that is neither word",
       {{"a.tsv", two}, {"a.tsv.validity", "valid\nok\nvalid\nvalid\n"}, {"b.tsv", two}},
       plain,
       1,
       "match_report: @a.tsv.validity: line 2: expected \"valid\" or \"invalid<TAB>reason\""},
      {"an invalid match without its reason",
       {{"a.tsv", two}, {"a.tsv.validity", "valid\nvalid\ninvalid\t\nvalid\n"}, {"b.tsv", two}},
       plain,
       1,
       "match_report: @a.tsv.validity: line 3: expected \"valid\" or \"invalid<TAB>reason\""},
      {"a verdict missing",
       {{"a.tsv", two}, {"b.tsv", two}, {"b.tsv.validity", "valid\nvalid\nvalid\n"}},
       plain,
       1,
       "match_report: @b.tsv.validity: line 4: missing: the statistics file has 4 lines"},
      {"a verdict too many",
       {{"a.tsv", two}, {"a.tsv.validity", "valid\nvalid\nvalid\nvalid\nvalid\n"}, {"b.tsv", two}},
       plain,
       1,
       "match_report: @a.tsv.validity: line 5: one line more than the 4 statistics lines"},
      {"a provenance line that is not JSON",
       {{"a.tsv", two},
        {"b.tsv", two},
        {"b.tsv.provenance.jsonl", provenanceLine("p", "t") + "{\"server_params_hash\": \n" +
                                       provenanceLine("p", "t") + provenanceLine("p", "t")}},
       plain,
       1,
       "match_report: @b.tsv.provenance.jsonl: line 2: expected one JSON object"},
      {"a provenance line that is an array",
       {{"a.tsv", two}, {"b.tsv", two}, {"b.tsv.provenance.jsonl", "[1, 2]\n"}},
       plain,
       1,
       "match_report: @b.tsv.provenance.jsonl: line 1: expected one JSON object"},
      {"a provenance field that is not a string",
       {{"a.tsv", one},
        {"a.tsv.provenance.jsonl",
         provenanceLine("p", "t") +
             "{\"server_params_hash\": 7, \"player_types_hash\": \"t\", \"server_version\": "
             "\"v\", \"coach_version\": \"c\"}\n"},
        {"b.tsv", one}},
       plain,
       1,
       "match_report: @a.tsv.provenance.jsonl: line 2: expected the string field "
       "\"server_params_hash\""},
      {"a provenance field missing",
       {{"a.tsv", one},
        {"a.tsv.provenance.jsonl",
         "{\"server_params_hash\": \"p\", \"player_types_hash\": \"t\", \"server_version\": "
         "\"v\"}\n" +
             provenanceLine("p", "t")},
        {"b.tsv", one}},
       plain,
       1,
       "match_report: @a.tsv.provenance.jsonl: line 1: expected the string field "
       "\"coach_version\""},
      {"a provenance record missing",
       {{"a.tsv", one}, {"a.tsv.provenance.jsonl", provenanceLine("p", "t")}, {"b.tsv", one}},
       plain,
       1,
       "match_report: @a.tsv.provenance.jsonl: line 2: missing: the statistics file has 2 lines"},
      {"the picture over a season",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "@b.tsv"},
       1,
       "match_report: @b.tsv: is one of the inputs or their sidecars; name another output"},
      {"the picture over a sidecar",
       {{"a.tsv", two}, {"b.tsv", two}, {"a.tsv.validity", "valid\nvalid\nvalid\nvalid\n"}},
       {"@a.tsv", "@b.tsv", "@a.tsv.validity"},
       1,
       "match_report: @a.tsv.validity: is one of the inputs or their sidecars; name another "
       "output"},
      {"the picture where a sidecar would be",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "@b.tsv.provenance.jsonl"},
       1,
       "match_report: @b.tsv.provenance.jsonl: is one of the inputs or their sidecars; name "
       "another output"},
      {"a picture in a folder that is not there",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "@none/out.svg"},
       1,
       "match_report: @none/out.svg: cannot write beside it: No such file or directory"},
      {"one season only", {{"a.tsv", two}}, {"@a.tsv"}, 2, "usage: match_report STATS.tsv OUT.svg"},
      {"four files",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "@c", "@d"},
       2,
       "usage: match_report STATS.tsv OUT.svg"},
      {"an unknown option",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "--elo", "5"},
       2,
       "match_report: unknown option --elo"},
      {"an option without its number",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "--elo1"},
       2,
       "match_report: --elo1 expects a number"},
      {"an option with a word",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "--alpha", "0.05x"},
       2,
       "match_report: --alpha expects a number"},
      {"alpha of 0",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "--alpha", "0"},
       2,
       "match_report: alpha must lie strictly between 0 and 1"},
      {"alpha and beta adding up to 1",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "--alpha", "0.5", "--beta", "0.5"},
       2,
       "match_report: alpha and beta must add up to less than 1"},
      {"elo1 not above elo0",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "--elo0", "5", "--elo1", "5"},
       2,
       "match_report: elo0 must lie below elo1"},
      {"a plan for no difference",
       {{"a.tsv", two}, {"b.tsv", two}},
       {"@a.tsv", "@b.tsv", "--plan-elo", "0"},
       2,
       "match_report: the planned difference must be a number other than 0"},
  };
  for (const BadInput& k : cases) {
    SCOPED_TRACE(k.strName);
    // Each case starts from an empty folder, so files written for earlier cases, such as sidecars,
    // cannot leak in.
    std::filesystem::remove_all(mDir);
    std::filesystem::create_directory(mDir);
    write(k.files);
    // Written after the case files, so even cases that name no picture find an out.svg that a
    // failure must leave alone.
    write({{"out.svg", "the earlier picture"}});
    std::vector<std::string> args{"--compare"};
    args.insert(args.end(), k.args.begin(), k.args.end());
    EXPECT_EQ(run(args), k.iStatus);
    std::string strExpected = k.strError;
    // Each "@" plus name in the expected text is replaced by that file's scratch path.
    for (const auto& name : {"none/out.svg", "a.tsv.validity", "a.tsv.provenance.jsonl",
                             "b.tsv.validity", "b.tsv.provenance.jsonl", "a.tsv", "b.tsv"})
      for (std::size_t at; (at = strExpected.find(std::string("@") + name)) != std::string::npos;)
        strExpected.replace(at, std::string(name).size() + 1, path(name));
    // Only the first line of the error stream is compared; anything after it is not checked.
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')), strExpected);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(support::readFile(path("out.svg")), "the earlier picture");
    // A ".tmp-" name left in the folder would be a temporary output that a failed run did not
    // remove.
    for (const auto& entry : std::filesystem::directory_iterator(mDir))
      EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// Without --compare, two arguments are one season and its picture, and the report opens with the
// opponent and the match count, here the 3 lines of "WL D".
TEST_F(CompareCommand, HelpNamesTheKindOfEloAndTheSeasonReportKeepsItsForm) {
  ASSERT_EQ(run({"--help"}), 0);
  EXPECT_NE(out.str().find("plain (logistic) Elo"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("match_report --compare A.tsv B.tsv [OUT.svg]"), std::string::npos);
  write({{"s.tsv", seasonText("WL D")}});
  ASSERT_EQ(run({"@s.tsv", "@s.svg"}), 0) << err.str();
  EXPECT_EQ(out.str().rfind("Opp: 3 matches\n", 0), 0u) << out.str();
}

}  // namespace
