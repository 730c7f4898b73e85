/*
 * Checks how a journal line decides the line breaks after it and how it is written out. A line
 * carries a kind, a break count and a spacer count; linking it to the kind that follows may
 * replace the breaks, and appending turns all of it into text.
 */
#include "screens/journal/journal_line.h"

#include <gtest/gtest.h>

namespace {

TEST(JournalLine, LinkSetsBreaksFromOwnAndNextKind) {
  struct Row {
    int own;
    int next;
    int start;
    int expected;
  };
  // Starting at 9, which no rule here produces, shows when breaks were left alone: 5 before 6
  // becomes 1, while 5 before 3 stays at 9.
  const Row rows[] = {
      {5, 6, 9, 1}, {7, 6, 9, 1}, {5, 8, 9, 2}, {7, 12, 9, 2}, {5, 3, 9, 9},  {6, 6, 9, 9},
      {6, 0, 9, 3}, {6, 8, 9, 3}, {12, 6, 9, 1}, {12, 8, 9, 9}, {14, 6, 9, 1}, {14, 8, 9, 2},
      {14, 3, 9, 9}, {8, 6, 9, 9}, {3, 0, 2, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.own << " before " << row.next);
    JournalLine line(u"text", row.own, row.start, 0);
    line.LinkTo(0, row.next);
    EXPECT_EQ(line.get_Breaks(), row.expected);
  }
}

TEST(JournalLine, KindOneMatchesEverything) {
  EXPECT_TRUE(JournalLine(u"a", 1, 0, 0).MatchesKind(9));
  EXPECT_TRUE(JournalLine(u"a", 9, 0, 0).MatchesKind(1));
  EXPECT_TRUE(JournalLine(u"a", 9, 0, 0).MatchesKind(9));
  EXPECT_FALSE(JournalLine(u"a", 9, 0, 0).MatchesKind(8));
  EXPECT_FALSE(JournalLine().MatchesKind(8));
}

std::u16string Spacers(int count) {
  std::u16string out;
  for (int i = 0; i < count; ++i) out += JournalLine::kSpacer;
  return out;
}

// An empty text drops its own newline too, so only spacers and breaks remain.
TEST(JournalLine, AppendWritesTextNewlineSpacersThenBreaks) {
  std::u16string out;
  JournalLine(u"Soup", 6, 2, 3).AppendTo(out);
  EXPECT_EQ(out, u"Soup\n" + Spacers(3) + u"\n\n");
  std::u16string empty;
  JournalLine(u"", 6, 1, 2).AppendTo(empty);
  EXPECT_EQ(empty, Spacers(2) + u"\n");
  JournalLine cleared(u"x", 3, 2, 2);
  cleared.Clear();
  EXPECT_TRUE(cleared.IsEmpty());
  EXPECT_EQ(cleared.get_Kind(), 0);
}

// The helpers act on one line in turn and replace the count instead of adding to it: 0, then 2,
// then 1.
TEST(JournalLine, BreakHelpersAnswerWhetherTheyApplied) {
  JournalLine line(u"a", 8, 0, 0);
  EXPECT_FALSE(line.ApplyBreakForNext8(8));  // an 8 before an 8 keeps its breaks
  EXPECT_EQ(line.get_Breaks(), 0);
  EXPECT_TRUE(line.ApplyBreakForNext12(12));
  EXPECT_EQ(line.get_Breaks(), 2);
  EXPECT_TRUE(line.ApplyBreakForNext6(6));
  EXPECT_EQ(line.get_Breaks(), 1);
  EXPECT_FALSE(line.ApplyBreakForNext6(7));
}

}  // namespace
