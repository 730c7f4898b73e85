// The closing page's recap: one line per recorded day. It ends with the line of the day
// the game ended, which tells how it ended (nobody left, the rescue, the end that came,
// the run over), and holds each death on its day, in every language. Those lines are
// picked from the history pool by the closing text's and the death's own tags; the pool
// held the arrival only, so the last line always read "Another day passed." and no death
// was ever recalled. Deaths away or of despair had no journal line either.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/format.h"
#include "engine/text/utf16.h"
#include "framework/game_definition.h"
#include "framework/localization_table.h"
#include "framework/settings_manager.h"
#include "screens/journal/journal_view.h"
#include "simulation/character_registry.h"
#include "simulation/character_stats.h"
#include "simulation/event_manager.h"
#include "simulation/session_fixture.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "simulation/text_variant.h"

namespace session_test {
namespace {

class ClosingPageHistory : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    StartFamilyDay();
  }
};

TEST_F(ClosingPageHistory, TheRecapsLastDayTellsHowTheGameEnded) {
  EventManager& events = session->get_Events();
  JournalView& journal = *session->get_Presenter();
  LocalizationTable& table = SettingsManager::Instance()->get_Localization();
  const struct Row {
    const char* name;
    bool inShelter;
    bool allGone;  // from this row on, everyone is dead
    bool finaleA;
    bool finaleB;
    int mode;
    std::u16string_view key;
  } rows[] = {
      {"the player outside", false, false, false, false, 4, u"hist_end_alone"},
      {"survivors, no finale", true, false, false, false, 4, u"hist_end_closing"},
      {"rescued", true, false, true, false, 4, u"hist_end_rescued"},
      {"the end came", true, false, false, true, 4, u"hist_end_b"},
      {"the run's end", true, false, false, false, 3, u"hist_end_run"},
      {"the story's end", true, false, false, false, 1, u"hist_end_story"},
      {"all gone", true, true, false, false, 4, u"hist_end_all_gone"},
      {"all gone, then rescue", true, true, true, false, 4, u"hist_end_rescued_late"},
      {"all gone, the end came", true, true, false, true, 3, u"hist_end_b_all"},
  };
  profile->set_Day(3);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.allGone) {
      for (CharacterStats* c : session->get_Registry().GetList(false)) c->Kill(3);
    }
    profile->set_PlayerInShelter(row.inShelter);
    events.set_FinaleA(row.finaleA);
    events.set_FinaleB(row.finaleB);
    auto definitions = GameDefinition::LoadAllForMode(row.mode);
    ASSERT_TRUE(definitions && !definitions->empty());
    profile->set_GameDefinition(definitions->front());
    for (const char16_t* language : {u"EN", u"DE"}) {
      SCOPED_TRACE(engine::ToUtf8(language));
      ASSERT_TRUE(table.ApplyLanguage(language));
      journal.ResetLines();
      events.ComposeOpeningLines();
      ASSERT_GE(journal.get_LinesInUse(), 1);
      const std::u16string last = journal.get_Lines()[static_cast<std::size_t>(journal.get_LinesInUse() - 1)].get_Text();
      const std::u16string text = table.GetText(row.key);
      EXPECT_NE(text, row.key) << "the table has no text for it";
      EXPECT_TRUE(last.ends_with(u" " + text)) << engine::ToUtf8(last);
      EXPECT_TRUE(last.starts_with(engine::Format(table.GetText(session_names::kHistoryDayKey), 3).text))
          << engine::ToUtf8(last);
      EXPECT_EQ(last.find(table.GetText(session_names::kDefaultHistoryKey)), std::u16string::npos);
    }
  }
}

// Every cause of death writes its line on the page and the same text into the history, in
// both languages: starving, thirst, sickness, the wound, the night's events, an expedition
// that never came back or ended out there, and despair.
TEST_F(ClosingPageHistory, EveryDeathHasItsJournalLineAndItsDayInTheHistory) {
  EventManager& events = session->get_Events();
  JournalView& journal = *session->get_Presenter();
  LocalizationTable& table = SettingsManager::Instance()->get_Localization();
  const struct Row {
    int cause;
    const char* what;
  } rows[] = {{0, "an event's plain death"}, {1, "starving"},   {2, "thirst"},
              {3, "sickness"},                {4, "the wound"}, {5, "the night's event"},
              {6, "killed"},                  {7, "lost"},      {8, "never came back"},
              {9, "died out there"},          {10, "despair"}};
  const std::u16string_view name = sim_names::kCharacterName1;
  CharacterStats* character = session->get_Registry().FindByName(name, false);
  ASSERT_NE(character, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const char16_t* language : {u"EN", u"DE"}) {
      SCOPED_TRACE(engine::ToUtf8(language));
      ASSERT_TRUE(table.ApplyLanguage(language));
      ASSERT_TRUE(character->Kill(row.cause));
      const std::size_t before = events.GetTextEntries(0, false, true).size();
      journal.ResetLines();
      session->ComposeMemberLines(name, true, true, 0);
      ASSERT_EQ(journal.get_LinesInUse(), 1) << "no line tells of the death";
      const std::u16string line = table.GetText(journal.get_Lines()[0].get_Text());
      EXPECT_NE(line.find(name), std::u16string::npos) << engine::ToUtf8(line);
      EXPECT_FALSE(line.starts_with(u"@")) << "the table has no text for it";
      const std::vector<TextVariant> entries = events.GetTextEntries(0, false, true);
      ASSERT_EQ(entries.size(), before + 1) << "the death left no entry in the history";
      EXPECT_EQ(table.GetText(entries.back().get_Key()), line);
    }
  }
}

}  // namespace
}  // namespace session_test
