#include <gtest/gtest.h>

#include "framework/localization_table.h"
#include "framework/settings_manager.h"
#include "session_fixture.h"
#include "simulation/event_manager.h"

namespace session_test {
namespace {

std::u16string Text(std::u16string_view key) { return SettingsManager::Instance()->get_Localization().GetText(key); }

class EventManagerTextsTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    NewRun(FamilyKit());
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
  }
  EventManager& events() { return session->get_Events(); }
};

TEST_F(EventManagerTextsTest, SupplyLinesUseTheirOwnLimitOfThree) {
  struct Row {
    const char* name;
    float a;
    float b;
    std::u16string expected;
  };
  const Row rows[] = {
      {"low A and empty B", 0.5f, 0.0f, Text(u"sp_supply_a_low") + u"\n" + Text(u"sp_supply_b_empty") + u"\n"},
      {"both plenty", 3.0f, 5.0f, u""},
      {"empty A", 0.0f, 4.0f, Text(u"sp_supply_a_empty") + u"\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    session->get_Supplies().set_StockA(row.a);
    session->get_Supplies().set_StockB(row.b);
    std::u16string out;
    events().AppendSupplyLines(out);
    // Nobody is hungry yet: the lines end with the all-well line.
    EXPECT_EQ(out, row.expected + Text(u"sp_all_well") + u"\n");
  }
}

TEST_F(EventManagerTextsTest, DayOneClosingJournalHasNoHistoryRecap) {
  JournalView& journal = *session->get_Presenter();
  journal.ResetLines();
  const std::size_t entries = events().GetTextEntries(0, false, true).size();
  events().ComposeOpeningLines();
  EXPECT_EQ(journal.get_LinesInUse(), 1);
  EXPECT_EQ(journal.get_Lines()[0].get_Kind(), 4);
  EXPECT_EQ(events().GetTextEntries(0, false, true).size(), entries);

  journal.ResetLines();
  profile->set_Day(3);
  events().ComposeOpeningLines();
  // The opening line, the day heading, then one line per recorded day (the new one included).
  ASSERT_GE(journal.get_LinesInUse(), 3);
  EXPECT_EQ(journal.get_Lines()[1].get_Kind(), 16);
  EXPECT_EQ(events().GetTextEntries(0, false, true).size(), entries + 1);
}

TEST_F(EventManagerTextsTest, StatusTextsFollowTheCharacters) {
  EXPECT_EQ(events().GetCharacterStatusText(u"nobody"), u"");
  const std::u16string ted = events().GetCharacterStatusText(u"Ted");
  EXPECT_TRUE(ted == Text(u"st_ted_status_good_chance") || ted == Text(u"st_ted_status_poor_chance"));
  EXPECT_EQ(events().GetCharacterStatusText(u"Timmy"), Text(u"st_absent"));  // not in the shelter
}

TEST_F(EventManagerTextsTest, PickersTellSingleTagsFromNameLists) {
  EXPECT_EQ(events().PickJournalTextByTag(u"start_items_first", true), Text(u"@jl_start_items_first"));
  EXPECT_EQ(events().PickJournalText({u"Ted", u"journal_member_fine"}, true), Text(u"@jl_ted_journal_member_fine"));
  EXPECT_EQ(events().PickJournalText({u"journal_member_fine", u"Ted"}, true), Text(u"@jl_ted_journal_member_fine"));
  EXPECT_EQ(events().PickJournalText({u"Ted", u"no such change"}, true), u"");
  EXPECT_EQ(EventManager::PickText(nullptr, nullptr, u"start_items_first", nullptr, true), u"");
}

}  // namespace
}  // namespace session_test
