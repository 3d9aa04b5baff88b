#include <gtest/gtest.h>

#include <string>

#include "SExpr.h"

using namespace fieldsim;

namespace {

struct ReadCase {
  std::string text;
  bool ok;
  const char* head;
  std::size_t items;
};

TEST(SExprTest, ReadsOneListOrRefuses) {
  // items counts every element, the head included, so (eye on) has 2.
  const ReadCase cases[] = {
      {"(eye on)", true, "eye", 2},
      {std::string("  (eye on)\0", 11), true, "eye", 2},
      {"(init Vorlaxa (version 12))", true, "init", 3},
      {"(move (player \"Other\" 3) 1 2 [0 [0.0 0.0]])", true, "move", 5},
      {"(done)", true, "done", 1},
      {"()", true, "", 0},
      {"", false, "", 0},
      {"eye on", false, "", 0},
      {"(eye on", false, "", 0},
      {"(eye on))", false, "", 0},
      {"(eye on) (ear on)", false, "", 0},
      {"(move [0 (1 2]))", false, "", 0},
      {"(init \"Vorlaxa)", false, "", 0},
      {"(a ])", false, "", 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    SNode n;
    ASSERT_EQ(readSExpr(c.text, n), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(n.head(), c.head);
    EXPECT_EQ(n.items.size(), c.items);
  }
}

TEST(SExprTest, KeepsKindsOfElements) {
  SNode n;
  ASSERT_TRUE(readSExpr("(move (player \"Other\" 3) 1.5 -2 [0 [0.0 0.0]])", n));
  EXPECT_TRUE(n.items[1].isList());
  EXPECT_EQ(n.items[1].items[1].kind, SNode::Quoted);
  EXPECT_EQ(n.items[1].items[1].text, "Other");
  EXPECT_EQ(n.items[4].kind, SNode::Bracket);
  EXPECT_EQ(n.items[4].items[1].kind, SNode::Bracket);
}

TEST(SExprTest, DeepOrHugeInputIsRefusedNotCrashed) {
  // Nesting 20000 deep and a list of 5001 elements must both be refused with false, so the reader
  // enforces limits on depth and width.
  std::string deep(20000, '(');
  deep += std::string(20000, ')');
  SNode n;
  EXPECT_FALSE(readSExpr(deep, n));

  std::string wide = "(a";
  for (int i = 0; i < 5000; ++i) wide += " x";
  wide += ")";
  EXPECT_FALSE(readSExpr(wide, n));
}

TEST(SExprTest, NumbersAreReadStrictly) {
  struct NumCase {
    const char* word;
    bool isDouble;
    bool isInt;
  };
  const NumCase cases[] = {
      {"12", true, true},      {"-3.5", true, false},  {"1e-05", true, false},
      {"nan", false, false},   {"inf", false, false},  {"0x10", false, false},
      {"1e999", false, false}, {"3abc", false, false}, {"99999999999", true, false},
  };
  for (const NumCase& c : cases) {
    SCOPED_TRACE(c.word);
    SNode w;
    w.text = c.word;
    double d;
    int i;
    EXPECT_EQ(toDouble(w, d), c.isDouble);
    EXPECT_EQ(toInt(w, i), c.isInt);
  }
}

}  // namespace
