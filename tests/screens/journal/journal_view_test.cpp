/*
 * Checks JournalView from its line records to its saved block. AddLine and InsertLineBetween fill
 * records that carry a text, a kind, breaks and spacers. LinkLines then sets the breaks between
 * neighbours, and RebuildText composes the records into the raw and formatted texts.
 * ApplyPageLayout works on the composed body, so the layout tests call RebuildText first.
 * ResetLines lowers the count in use but keeps the records, so the tests read the list through
 * that count. The remaining tests cover key lookup, status bars, decorations, pausing and the
 * order of the saved fields.
 */
#include "screens/journal/journal_view.h"

#include <gtest/gtest.h>

#include "engine/binary_stream.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/resources.h"
#include "framework/localization_table.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "ui/controls/df_sprite.h"
#include "ui/text/controls/df_label.h"

namespace {

// Composes straight from the records in use, so a test can look at the body without RebuildText
// touching the view's stored texts.
std::u16string Body(const JournalView& view) {
  std::u16string out;
  view.ComposeBody(out);
  return out;
}

// Stops at the count in use, because get_Lines() also holds the records that ResetLines left
// behind.
std::vector<std::u16string> Texts(const JournalView& view) {
  std::vector<std::u16string> out;
  for (int i = 0; i < view.get_LinesInUse(); ++i) out.push_back(view.get_Lines()[static_cast<std::size_t>(i)].get_Text());
  return out;
}

TEST(JournalView, EmptyLinesNeedForce) {
  JournalView view;
  view.AddLine(u"", 3, 1, 0, false);
  EXPECT_EQ(view.get_LinesInUse(), 0);
  view.AddLine(u"", 3, 1, 2, true);
  EXPECT_EQ(view.get_LinesInUse(), 1);
  // The fourth argument, 2, shows as two spacers before the newline. Without force the same empty
  // text left no record at all.
  EXPECT_EQ(Body(view), std::u16string(JournalLine::kSpacer) + std::u16string(JournalLine::kSpacer) + u"\n");
}

// The spacers of a list line come after its newline: the lines after the first must
// not start with them, or every outcome after the first stands indented.
TEST(JournalView, TheLinesOfAListAllStartAtTheMargin) {
  JournalView view;
  view.AddLine(u"The storm passed.", 5, 0, 0, false);
  for (const char16_t* outcome : {u"+2 Water", u"-1 Soup", u"-1 Radio"}) view.AddLine(outcome, 6, 0, 2, false);
  view.AddLine(u"Ted slept.", 8, 1, 0, false);
  view.LinkLines();
  const std::u16string body = Body(view);
  std::vector<std::u16string> lines;
  // The condition is <= so that the piece after the last newline is taken too. There find returns
  // npos, min brings it back to the size, and start becomes size + 1, which ends the loop.
  for (std::size_t start = 0; start <= body.size();) {
    const std::size_t end = std::min(body.find(u'\n', start), body.size());
    lines.push_back(body.substr(start, end - start));
    start = end + 1;
  }
  // Empty pieces are dropped because this test is not about how many blank lines stand between
  // entries. A stray spacer would still be caught: it makes a piece non-empty and different from
  // the expected text.
  std::vector<std::u16string> shown;
  for (const auto& line : lines)
    if (!line.empty()) shown.push_back(line);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"The storm passed.", u"+2 Water", u"-1 Soup", u"-1 Radio", u"Ted slept."}));
}

// Ten records are made and three are used again, so seven lie unused behind them. The size stays
// 10, and the body must hold just the three lines in use.
TEST(JournalView, RecordsAreReusedAndTheListNeverShrinks) {
  JournalView view;
  for (int i = 0; i < 10; ++i) view.AddLine(u"day one", 8, 1, 0, false);
  view.ResetLines();
  for (int i = 0; i < 3; ++i) view.AddLine(u"two", 3, 0, 0, false);
  EXPECT_EQ(view.get_Lines().size(), 10u);
  EXPECT_EQ(view.get_LinesInUse(), 3);
  EXPECT_EQ(Body(view), u"two\ntwo\ntwo\n");
}

TEST(JournalView, InsertBetweenKinds) {
  struct Row {
    const char* name;
    int afterKind;
    int beforeKind;
    std::vector<std::u16string> expected;
  };
  // The list holds the kinds 3, 8, 11 and 6 in that order. A before kind of 1 matches none of
  // them, yet the first two rows still insert right after the place given by the after kind, so 1
  // does not ask for a neighbour of that kind. Where an after kind is absent, as with 12, the line
  // goes to the end instead of being lost.
  const Row rows[] = {
      {"top of the list", 0, 1, {u"new", u"a3", u"b8", u"c11", u"d6"}},
      {"after the first 11", 11, 1, {u"a3", u"b8", u"c11", u"new", u"d6"}},
      {"after a kind that is missing appends", 12, 1, {u"a3", u"b8", u"c11", u"d6", u"new"}},
      {"between 8 and 11", 8, 11, {u"a3", u"b8", u"new", u"c11", u"d6"}},
      {"at the end when the last line fits", 6, 0, {u"a3", u"b8", u"c11", u"d6", u"new"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    JournalView view;
    view.AddLine(u"a3", 3, 0, 0, false);
    view.AddLine(u"b8", 8, 0, 0, false);
    view.AddLine(u"c11", 11, 0, 0, false);
    view.AddLine(u"d6", 6, 0, 0, false);
    // The new line has kind 13, which no row searches for, so its own kind cannot influence where
    // it lands.
    view.InsertLineBetween(u"new", 13, 1, 0, row.afterKind, row.beforeKind, false);
    EXPECT_EQ(Texts(view), row.expected);
  }
}

// After the reset one record is in use and three cleared ones lie behind it. The insertion has to
// take index 1 and raise the count to 2. A line appended behind the cleared records, at index 4,
// would not show up in Texts.
TEST(JournalView, InsertDoesNotLandAmongClearedRecords) {
  JournalView view;
  for (int i = 0; i < 4; ++i) view.AddLine(u"old", 11, 0, 0, false);
  view.ResetLines();
  view.AddLine(u"a", 8, 0, 0, false);
  view.InsertLineBetween(u"new", 6, 0, 0, 8, 1, false);
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"a", u"new"}));
}

TEST(JournalView, LinkingEndsTheLastRecordWithoutBreaks) {
  JournalView view;
  view.AddLine(u"item", 6, 0, 0, false);
  view.AddLine(u"member", 8, 1, 0, false);
  view.LinkLines();
  // The kind 6 record was added with 0 breaks and linking raises it to 3. The kind 8 record was
  // added with 1 and drops to 0 because it is the last of several.
  EXPECT_EQ(view.get_Lines()[0].get_Breaks(), 3);
  EXPECT_EQ(view.get_Lines()[1].get_Breaks(), 0);

  JournalView lone;
  lone.AddLine(u"item", 6, 0, 0, false);
  lone.LinkLines();
  EXPECT_EQ(lone.get_Lines()[0].get_Breaks(), 3);  // a single record keeps what linking gave it
}

TEST(JournalView, SetLastLineBreaksTouchesOnlyTheLastRecordInUse) {
  JournalView view;
  view.SetLastLineBreaks(2);  // nothing in use: nothing happens
  view.AddLine(u"a", 8, 1, 0, false);
  view.AddLine(u"b", 8, 1, 0, false);
  view.SetLastLineBreaks(2);
  EXPECT_EQ(view.get_Lines()[0].get_Breaks(), 1);
  EXPECT_EQ(view.get_Lines()[1].get_Breaks(), 2);
}

// The second argument is the kind looked for and the third the kind that has to stand before it.
// Kind 8 after kind 3 is found at 1, while kind 8 after kind 6 does not exist and gives -1.
TEST(JournalView, FindLineChecksBothNeighbours) {
  JournalView view;
  view.AddLine(u"a", 3, 0, 0, false);
  view.AddLine(u"b", 8, 0, 0, false);
  view.AddLine(u"c", 3, 0, 0, false);
  EXPECT_EQ(view.FindLine(0, 8, 3, 0), 1);
  EXPECT_EQ(view.FindLine(0, 8, 6, 0), -1);
  // Index 0 also has kind 3 and is followed by kind 8, yet the answer is 2, where the kind 8
  // record stands before. A match on the following record alone is not enough.
  EXPECT_EQ(view.FindLine(0, 3, 8, 0), 2);   // at the end mode 0 accepts
  EXPECT_EQ(view.FindLine(0, 3, 8, 2), -1);  // mode 2 needs a following record
}

// Covers the awkward places for a marker: an empty text, a key before a full stop, a lone @ at the
// end and two keys that touch. With no row to find, each text has to come back unchanged, marker
// included.
TEST(JournalView, EmbeddedKeysWithoutATableStayAsTheyAre) {
  for (const auto& text : {std::u16string(u""), std::u16string(u"plain text"), std::u16string(u"@key_1 and @key2."),
                           std::u16string(u"ends in @"), std::u16string(u"@a@b")}) {
    // Narrowing char by char is enough for the trace, since these texts are plain ASCII.
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(JournalView::LocalizeEmbeddedKeys(text), text);
  }
}

// The game's managers with a small English table of their own, so lookups find texts.
class JournalKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The managers have to exist before the next line asks SettingsManager for its table.
    CreatePersistentManagers();
    LocalizationTable& table = SettingsManager::Instance()->get_Localization();
    table.set_DataFile(std::make_shared<engine::TextAsset>(
        "table",
        "KEY,EN\n@jl_low_a,Low.\n@jl_low_a_warning,Warned.\n@ev_trader_text,A trader knocks.\n"
        "plain_key,Plain.\n@word,Word.\n"));
    // Picks the EN column of the table set above. A failed assertion in SetUp keeps the test body
    // from running, so no test goes on to compare against an empty table.
    ASSERT_TRUE(table.ApplyLanguage(u"EN"));
  }

  // Built together with the fixture, so it already exists when SetUp creates the managers.
  engine::Player player;
};

TEST_F(JournalKeysTest, EachKeyIsLocalizedInPlaceAndOldBareKeysReadAsTheirMarkedRows) {
  struct Row {
    const char* name;
    std::u16string text;
    std::u16string expected;
  };
  const Row rows[] = {
      // A key that heads a longer one leaves the longer one whole, in either order.
      {"shorter first", u"@jl_low_a then @jl_low_a_warning", u"Low. then Warned."},
      {"longer first", u"@jl_low_a_warning then @jl_low_a", u"Warned. then Low."},
      {"missing key", u"@ev_missing stays", u"@ev_missing stays"},
      // Saves made before the marker hold bare keys; they read as the marked rows.
      {"bare keys", u"ev_trader_text\n\njl_low_a_warning", u"A trader knocks.\n\nWarned."},
      {"bare and marked", u"ev_trader_text,@ev_trader_text", u"A trader knocks.,A trader knocks."},
      {"bare key ends the text", u"so: jl_low_a", u"so: Low."},
      // Only words with an underscore whose marked form is a row: unmarked rows, plain
      // words and unknown names stay as written.
      {"unmarked row", u"plain_key", u"plain_key"},
      {"word without underscore", u"word", u"word"},
      {"unknown name", u"snake_case text", u"snake_case text"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Replacing @jl_low_a by plain search would turn the longer key into "Low._warning", so a key
    // has to be matched to its full length. Among the bare words, "word" stays although @word is a
    // row, because it has no underscore, and plain_key stays because its row has no marker.
    EXPECT_EQ(JournalView::LocalizeEmbeddedKeys(row.text), row.expected);
  }
}

TEST_F(JournalKeysTest, AnOldSavedBodyWithBareKeysShowsItsTexts) {
  // The block as saves wrote it before the texts carried the key marker.
  engine::BinaryWriter writer;
  // The fields stand in the order LoadState reads them: open flag, child count, raw body, second
  // decoration name and page, first decoration name and page, hint key.
  writer.WriteBool(true);
  writer.WriteInt32(0);
  writer.WriteText(u"ev_trader_text\njl_low_a");
  writer.WriteText(u"");
  writer.WriteInt32(0);
  writer.WriteText(u"");
  writer.WriteInt32(0);
  writer.WriteText(u"");
  JournalView view;
  engine::BinaryReader reader(writer.data());
  ASSERT_TRUE(view.LoadState(reader));
  // An empty text adds nothing of its own. The call makes the view produce its formatted text from
  // the body that was loaded.
  view.SetBodyText({});
  EXPECT_EQ(view.get_FormattedText(), u"A trader knocks.\nLow.");
  EXPECT_EQ(view.get_RawText(), u"ev_trader_text\njl_low_a");  // kept as stored, for the next save
}

TEST(JournalView, RebuildComposesTheBodyAndKeepsTheSource) {
  JournalView view;
  view.AddLine(u"first", 3, 2, 0, false);
  view.AddLine(u"second", 8, 1, 0, false);
  view.RebuildText();
  // The kind 3 record with two breaks ends in three newlines, while the kind 8 record with one
  // break ends in one. The number of newlines is therefore not the break count alone.
  EXPECT_EQ(view.get_FormattedText(), u"first\n\n\nsecond\n");
  EXPECT_EQ(view.get_RawText(), view.get_FormattedText());
}

TEST(JournalView, PageLayoutCountsPagesAndPadsTheLast) {
  struct Row {
    const char* name;
    float content, label, font;
    std::u16string text;
    int pages, trailing;
    bool padded;
    float gap;
    int paddingBreaks;
  };
  // Pages are the content height over the label height, rounded up: 1000 / 400 gives 3, which
  // leaves 1200 - 1000 = 200 blank, or 8 lines of 25. With a font of 20, 170 / 20 = 8.5 rounds to
  // 8. Trailing breaks, at most three, come off first: 1075 - 75 = 1000 gives the same layout, and
  // 875 - 75 = 800 fills two pages exactly, yet still counts as padded with a gap of 0.
  const Row rows[] = {
      {"two and a half pages", 1000, 400, 25, u"body", 3, 0, true, 200, 8},
      {"half a line rounds to even", 1030, 400, 20, u"body", 3, 0, true, 170, 8},
      {"an exact multiple is not padded", 800, 400, 25, u"body", 2, 0, false, 0, 0},
      {"capped at 101 pages, unpadded", 50000, 400, 25, u"body", 101, 0, false, 0, 0},
      {"three trailing breaks are not text", 1075, 400, 25, u"body\n\n\n", 3, 3, true, 200, 8},
      {"a fourth trailing break still counts as text", 1075, 400, 25, u"body\n\n\n\n", 3, 3, true, 200, 8},
      {"breaks that lift the text off a page", 875, 400, 25, u"body\n\n\n", 2, 3, true, 0, 0},
      {"a text of only three breaks counts none", 1000, 400, 25, u"\n\n\n", 3, 0, true, 200, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto layout = JournalView::ComputePageLayout({row.content, row.label, row.font}, row.text);
    EXPECT_EQ(layout.pages, row.pages);
    EXPECT_EQ(layout.trailingBreaks, row.trailing);
    EXPECT_EQ(layout.padded, row.padded);
    // Gap and padding breaks are compared for padded rows only, so the zeros in the other rows are
    // placeholders and not expectations.
    if (row.padded) {
      EXPECT_FLOAT_EQ(layout.gap, row.gap);
      EXPECT_EQ(layout.paddingBreaks, row.paddingBreaks);
    }
  }
}

TEST(JournalView, ApplyingALayoutPadsTheBodyAndKeepsTheGapOfAnUnpaddedText) {
  JournalView view;
  // The composed body ends in one break: a blank line, not text.
  view.AddLine(u"day one", 3, 0, 0, false);
  view.RebuildText();
  ASSERT_EQ(view.get_FormattedText(), u"day one\n");
  // Page and side are moved off zero so that the reset done by ApplyPageLayout can be seen below.
  view.set_CurrentPage(2);
  view.set_PageSide(1);
  // 1000 - 25 of text on pages of 400: three pages, 225 blank, nine lines of padding.
  EXPECT_EQ(view.ApplyPageLayout({1000, 400, 25}, u"", 0, false), u"day one" + std::u16string(10, u'\n'));
  EXPECT_EQ(view.get_PageCount(), 3);
  EXPECT_EQ(view.get_CurrentPage(), 0);
  EXPECT_EQ(view.get_PageSide(), 0);
  EXPECT_FLOAT_EQ(view.get_PageGap(), 225);
  // An exact multiple leaves the gap of the layout before; extra text and pages add on.
  view.ClearBodyText();
  view.AddLine(u"day two", 3, 0, 0, false);
  view.RebuildText();
  EXPECT_EQ(view.ApplyPageLayout({800, 400, 25}, u"end", 2, false), u"day two\nend");
  // 800 / 400 gives two pages, and the two extra pages passed in make four.
  EXPECT_EQ(view.get_PageCount(), 4);
  EXPECT_FLOAT_EQ(view.get_PageGap(), 225);
  EXPECT_EQ(view.get_BodyBuilder(), u"day two\nend");
  // In a language that wraps by character the labels get no newlines; the body keeps them.
  EXPECT_EQ(view.ApplyPageLayout({1000, 400, 25}, u"", 0, true), u"day twoend");
  // This layout works on the body the previous one left, so "end" is still there although no extra
  // text was passed. The first newline follows the seven characters of "day two".
  EXPECT_EQ(view.get_BodyBuilder().find(u'\n'), 7u);
}

TEST(JournalView, FillBarShowsWholeAndPartSegmentsAndTheOverflow) {
  engine::Player player;
  std::vector<engine::Ref<dfSprite>> sprites;
  for (int i = 0; i < 5; ++i) sprites.emplace_back(engine::GameObject::Create("segment")->AddComponent<dfSprite>());
  dfLabel* overflow = engine::GameObject::Create("overflow")->AddComponent<dfLabel>();
  struct Row {
    const char* name;
    float value;
    std::vector<float> shown;  // fill of each visible sprite; 0 for hidden
    bool overflowShown;
    std::u16string overflowText;
  };
  const Row rows[] = {
      {"two and a half", 2.5f, {1, 1, 0.5f, 0, 0}, false, u""},
      {"full bar", 5.0f, {1, 1, 1, 1, 1}, false, u""},
      {"one past the bar", 6.0f, {1, 1, 1, 1, 1}, true, u"+1"},
      // Only whole units beyond the bar are counted: less than one shows the prefix alone.
      {"a fraction past the bar", 5.5f, {1, 1, 1, 1, 1}, true, u"+"},
      {"one and three quarters past the bar", 6.75f, {1, 1, 1, 1, 1}, true, u"+1"},
      {"empty", 0.0f, {0, 0, 0, 0, 0}, false, u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared for each row, so a matching text has to come from this call and not from the row
    // before.
    overflow->set_Text(u"");
    JournalView::FillBar(sprites, overflow, row.value);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      SCOPED_TRACE(i);
      // A value of 2.5 gives two full segments, one at half and two hidden. The fill amount of a
      // hidden segment is left unchecked, as it may hold anything.
      EXPECT_EQ(sprites[i]->get_IsVisible(), row.shown[i] > 0);
      if (row.shown[i] > 0) {
        EXPECT_FLOAT_EQ(sprites[i]->get_FillAmount(), row.shown[i]);
      }
    }
    EXPECT_EQ(overflow->get_IsVisible(), row.overflowShown);
    if (row.overflowShown) {
      EXPECT_EQ(overflow->get_Text(), row.overflowText);
    }
  }
  // Missing sprites and a missing label are skipped.
  std::vector<engine::Ref<dfSprite>> gaps(3);
  // Nothing is compared here: the call passes by returning. With 2.5 all three empty entries lie
  // within the filled part of the bar.
  JournalView::FillBar(gaps, nullptr, 2.5f);
}

TEST(JournalView, StatusBarsFillBarBWithTheFirstValueAndBarAWithTheSecond) {
  engine::Player player;
  JournalView view;
  auto* panel = engine::GameObject::Create("status")->AddComponent<dfSprite>();
  view.statusPanel = panel;
  for (int i = 0; i < 3; ++i) {
    view.barSegmentsA.emplace_back(engine::GameObject::Create("a")->AddComponent<dfSprite>());
    view.barSegmentsB.emplace_back(engine::GameObject::Create("b")->AddComponent<dfSprite>());
  }
  // The value 1 lights one segment of bar B and the value 3 all three of bar A, so swapped
  // arguments would fail the checks below.
  view.ShowStatusBars(true, 1.0f, 3.0f);
  EXPECT_TRUE(panel->get_IsVisible());
  EXPECT_TRUE(view.barSegmentsB[0]->get_IsVisible());
  EXPECT_FALSE(view.barSegmentsB[1]->get_IsVisible());
  EXPECT_TRUE(view.barSegmentsA[2]->get_IsVisible());
  // Hiding only hides the panel; the bars keep their state.
  view.ShowStatusBars(false, 0.0f, 0.0f);
  EXPECT_FALSE(panel->get_IsVisible());
  EXPECT_TRUE(view.barSegmentsA[2]->get_IsVisible());
}

TEST(JournalView, LineBreakHelpers) {
  std::u16string empty;
  // An empty text gets no breaks, which keeps a body without content from starting with blank
  // lines.
  JournalView::AppendLineBreaks(empty, 2, true, true, 0);
  EXPECT_EQ(empty, u"");
  std::u16string text = u"ab\u2063c";
  JournalView::AppendLineBreaks(text, 2, true, true, 0);
  EXPECT_EQ(text, u"abc\n\n");  // the padding marker goes in every case
  std::u16string inserted = u"xy";
  // With both flags false the break goes in at the index given last, between x and y. With both
  // true, as above, the breaks go to the end although the index is 0.
  JournalView::AppendLineBreaks(inserted, 1, false, false, 1);
  EXPECT_EQ(inserted, u"x\ny");

  std::u16string trailing = u"text\n\n\n";
  JournalView::TrimTrailingBreaks(trailing, 2);
  EXPECT_EQ(trailing, u"text\n");
}

TEST(JournalView, DecorationsWithZeroChanceOnlyClear) {
  JournalView view;
  // One name in each list makes the picked name predictable, and a chance of 100 makes sure that
  // something is picked.
  view.set_DecorationNames({u"stain"}, {u"sketch"});
  view.set_PageCount(3);
  view.PickFirstDecoration(100);
  view.PickSecondDecoration(100);
  EXPECT_EQ(view.get_FirstDecorationName(), u"stain");
  // Only the range is checked, since the first decoration may land on any of the three pages.
  EXPECT_GE(view.get_FirstDecorationPage(), 0);
  EXPECT_LT(view.get_FirstDecorationPage(), 3);
  EXPECT_EQ(view.get_SecondDecorationPage(), 2);  // always the last page
  // The names from the picks above are still set here, so a chance of 0 has to clear them and not
  // merely skip the pick.
  view.PickFirstDecoration(0);
  view.PickSecondDecoration(0);
  EXPECT_EQ(view.get_FirstDecorationName(), u"");
  EXPECT_EQ(view.get_FirstDecorationPage(), -1);
  EXPECT_EQ(view.get_SecondDecorationName(), u"");

  view.set_PageCount(1);
  view.PickSecondDecoration(100);  // one page: the second kind never shows
  EXPECT_EQ(view.get_SecondDecorationName(), u"");
}

TEST(JournalView, PauseChangesAreRefusedWhileBusyOrRepeated) {
  JournalView view;
  EXPECT_TRUE(view.get_IsRunning());
  // The view starts out running, so asking for that state again is no change and returns false.
  EXPECT_FALSE(view.SetPaused(false));
  EXPECT_TRUE(view.SetPaused(true));
  EXPECT_FALSE(view.get_IsRunning());
  view.set_Busy(true);
  // This would be a real change, since the view is paused. It is refused because of the busy flag
  // alone, and the same call succeeds once the flag is cleared.
  EXPECT_FALSE(view.SetPaused(false));
  view.set_Busy(false);
  EXPECT_TRUE(view.SetPaused(false));
}

TEST(JournalView, SideControlStaysHiddenWhileLocked) {
  JournalView view;
  view.SetSideControlVisible(true, true, false);
  EXPECT_TRUE(view.get_SideControlVisible());
  // The second argument says whether the wish is remembered. It is false here, so the wanted state
  // stays true from the call before.
  view.SetSideControlVisible(false, false, false);
  EXPECT_TRUE(view.get_SideWanted());  // not remembered
  // The third argument is the lock, and it wins over a request to show the control.
  view.SetSideControlVisible(true, true, true);
  EXPECT_FALSE(view.get_SideControlVisible());
}

TEST(JournalView, SavedBlockRoundTripsInItsOrder) {
  JournalView view;
  view.set_IsOpen(true);
  view.AddLine(u"saved body", 3, 0, 0, false);
  view.RebuildText();
  view.set_HintKey(u"hint_key");
  view.set_DecorationNames({u"first"}, {u"second"});
  view.set_PageCount(2);
  view.PickFirstDecoration(100);
  view.PickSecondDecoration(100);

  engine::BinaryWriter writer;
  view.SaveState(writer);
  {
    engine::BinaryReader reader(writer.data());
    // Reads the block field by field in the order in which it is stored. The second decoration
    // comes before the first, so moving a write in SaveState breaks these checks, and with them
    // the saves that already exist.
    EXPECT_TRUE(*reader.ReadBool());
    EXPECT_EQ(*reader.ReadInt32(), 0);  // no main panel: no children
    EXPECT_EQ(*reader.ReadText(100), u"saved body\n");
    EXPECT_EQ(*reader.ReadText(100), u"second");
    // The second decoration sits on the last page, which is index 1 of two.
    EXPECT_EQ(*reader.ReadInt32(), 1);
    EXPECT_EQ(*reader.ReadText(100), u"first");
    EXPECT_EQ(*reader.ReadInt32(), view.get_FirstDecorationPage());
    EXPECT_EQ(*reader.ReadText(100), u"hint_key");
    EXPECT_TRUE(reader.AtEnd());
  }

  JournalView loaded;
  loaded.get_BodyBuilder() = u"before ";
  engine::BinaryReader reader(writer.data());
  ASSERT_TRUE(loaded.LoadState(reader));
  EXPECT_TRUE(loaded.get_IsOpen());
  EXPECT_EQ(loaded.get_RawText(), u"saved body\n");
  EXPECT_EQ(loaded.get_BodyBuilder(), u"before saved body\n");  // appended, not replaced
  EXPECT_EQ(loaded.get_SecondDecorationPage(), 1);
  EXPECT_EQ(loaded.get_HintKey(), u"hint_key");
}

TEST(JournalView, ABlockThatDoesNotReadChangesNothing) {
  JournalView view;
  view.set_IsOpen(true);
  view.set_HintKey(u"k");
  engine::BinaryWriter writer;
  view.SaveState(writer);
  const auto& bytes = writer.data();
  // Tries each length short of the full block. The open flag is the first field, so a loader that
  // assigned values while reading would already fail at the early cuts. LoadState has to read
  // everything before it changes the view.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    JournalView loaded;
    engine::BinaryReader reader(std::span<const std::uint8_t>(bytes.data(), cut));
    EXPECT_FALSE(loaded.LoadState(reader));
    EXPECT_FALSE(loaded.get_IsOpen());
    EXPECT_EQ(loaded.get_HintKey(), u"");
  }
}

}  // namespace
