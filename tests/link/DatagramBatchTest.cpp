/*
 * Tests that DatagramBatch returns added texts in order, counts each text's terminating zero in
 * its length, can be reused after clear, and refuses a text that would pass either the count limit
 * or the byte room without changing what it already holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/DatagramBatch.h"

namespace {

TEST(DatagramBatchTest, KeepsTextsInOrderWithTheirZeros) {
  DatagramBatch batch;
  EXPECT_TRUE(batch.empty());
  ASSERT_TRUE(batch.add("(move (ball) 10.000000 0.000000 [0 [0.0 0.0]])"));
  ASSERT_TRUE(batch.add(""));
  ASSERT_TRUE(batch.add("(done)"));
  ASSERT_EQ(3, batch.size());
  EXPECT_STREQ("(move (ball) 10.000000 0.000000 [0 [0.0 0.0]])", batch.text(0));
  // A text of n characters reports length n + 1 because of its zero, so "(done)" gives 7 and the
  // empty text gives 1.
  EXPECT_EQ(std::string("(move (ball) 10.000000 0.000000 [0 [0.0 0.0]])").size() + 1,
            batch.length(0));
  EXPECT_STREQ("", batch.text(1));
  EXPECT_EQ(1u, batch.length(1));
  EXPECT_STREQ("(done)", batch.text(2));
  EXPECT_EQ(7u, batch.length(2));
  batch.clear();
  EXPECT_TRUE(batch.empty());
  EXPECT_TRUE(batch.add("(done)"));
  EXPECT_STREQ("(done)", batch.text(0));
}

// A refused text leaves what is held untouched, whichever limit refused it.
TEST(DatagramBatchTest, RefusesWhatDoesNotFitAndKeepsTheRest) {
  struct Case {
    const char* name;
    int iFill;  // texts of iFillLength characters added first
    std::size_t iFillLength;
    std::size_t iNextLength;  // the text that must be refused
  };
  const std::size_t room = DatagramBatch::kRoom;
  // In "bytes full", the first text takes room - 9 bytes with its zero and leaves 9 bytes free, so
  // a 9-character text needing 10 bytes is refused.
  const Case cases[] = {
      {"count full", DatagramBatch::kMaxDatagrams, 5, 5},
      {"bytes full", 1, room - 10, 9},
      {"longer than the whole room", 0, 0, room},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DatagramBatch batch;
    const std::string fill(c.iFillLength, 'a');
    for (int i = 0; i < c.iFill; ++i) ASSERT_TRUE(batch.add(fill.c_str()));
    EXPECT_FALSE(batch.add(std::string(c.iNextLength, 'b').c_str()));
    ASSERT_EQ(c.iFill, batch.size());
    if (c.iFill > 0) {
      EXPECT_EQ(fill, batch.text(c.iFill - 1));
    }
  }
  // Exactly the room left fits.
  DatagramBatch batch;
  // This leaves 9 bytes free, which 8 characters plus the zero fill exactly.
  ASSERT_TRUE(batch.add(std::string(room - 10, 'a').c_str()));
  EXPECT_TRUE(batch.add(std::string(8, 'b').c_str()));
}

}  // namespace
