#include <gtest/gtest.h>

#include "framework/localization_table.h"
#include "framework/session_variables.h"
#include "framework/settings_manager.h"
#include "session_fixture.h"
#include "framework/game_definition.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/character_registry.h"
#include "simulation/session_names.h"

namespace session_test {
namespace {

std::u16string Text(std::u16string_view key) { return SettingsManager::Instance()->get_Localization().GetText(key); }

// An event by id, in its pool or already scheduled (the story events are, from the start).
EventAsset* EventById(EventManager& events, std::u16string_view id) {
  // FindEvent takes a once-only event out of its pool, so a caller should ask once for an id and
  // keep the pointer.
  EventAsset* event = events.FindEvent(id);
  return event != nullptr ? event : events.FindScheduled(id);
}

class EventManagerTextsTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    NewRun(FamilyKit());
    // A fatal failure during SetUp makes gtest skip the test body, so the tests can use the
    // session without checking it again.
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
  // A stock of 0 gives the empty line and 0.5 the low line, while exactly 3.0 already counts as
  // plenty. The line for A comes before the line for B.
  const Row rows[] = {
      {"low A and empty B", 0.5f, 0.0f, Text(u"sp_supply_a_low") + u"\n" + Text(u"sp_supply_b_empty") + u"\n"},
      {"both plenty", 3.0f, 5.0f, u""},
      {"empty A", 0.0f, 4.0f, Text(u"sp_supply_a_empty") + u"\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    session->get_Supplies().set_StockA(row.a);
    session->get_Supplies().set_StockB(row.b);
    // The call appends to its argument, so each row starts with a fresh string.
    std::u16string out;
    events().AppendSupplyLines(out);
    // Nobody is hungry yet: the lines end with the all-well line.
    EXPECT_EQ(out, row.expected + Text(u"sp_all_well") + u"\n");
  }
}

TEST_F(EventManagerTextsTest, DayOneClosingJournalHasNoHistoryRecap) {
  JournalView& journal = *session->get_Presenter();
  journal.ResetLines();
  // Counted before composing, because composing can itself record an entry: none on day one, but
  // one on day 3.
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
  // Kind 16 is the day heading. It stands at index 1 because the opening line, kind 4, takes index
  // 0.
  EXPECT_EQ(journal.get_Lines()[1].get_Kind(), 16);
  EXPECT_EQ(events().GetTextEntries(0, false, true).size(), entries + 1);
}

// An event that told the opening itself (its follow-up key sets the session value)
// leaves the opening line out; the history entry and the recap stay.
TEST_F(EventManagerTextsTest, AnOpeningAlreadyToldIsNotComposedAgain) {
  JournalView& journal = *session->get_Presenter();
  SessionVariables::SetValue(events().get_SessionVariables(), session_names::kOpeningToldKey, true);
  journal.ResetLines();
  events().ComposeOpeningLines();
  // Day one has no recap, so without the opening line nothing is left to show.
  EXPECT_EQ(journal.get_LinesInUse(), 0);

  const std::size_t entries = events().GetTextEntries(0, false, true).size();
  journal.ResetLines();
  profile->set_Day(3);
  events().ComposeOpeningLines();
  ASSERT_GE(journal.get_LinesInUse(), 2);
  EXPECT_EQ(journal.get_Lines()[0].get_Kind(), 16) << "the day heading comes first";
  EXPECT_EQ(events().GetTextEntries(0, false, true).size(), entries + 1);

  // Cleared again, the opening line is back at the top.
  SessionVariables::SetValue(events().get_SessionVariables(), session_names::kOpeningToldKey, false);
  journal.ResetLines();
  events().ComposeOpeningLines();
  ASSERT_GE(journal.get_LinesInUse(), 1);
  EXPECT_EQ(journal.get_Lines()[0].get_Kind(), 4);
}

// The closing page's text for every way a game can end in every mode: the run's end
// (the player outside), survivors, nobody left, and the two finales, alone or together.
TEST_F(EventManagerTextsTest, EveryModeAndEndingHasAClosingTextInEveryLanguage) {
  // The order matters: the loop below treats AllGone and every value after it as an ending with
  // nobody left alive.
  enum class End { Outside, Survivors, FinaleA, FinaleB, AllGone, AllGoneFinaleA, AllGoneFinaleB, AllGoneStranger,
                   AllGoneHelpDue };
  const struct Ending {
    const char* name;
    End end;
    std::u16string_view key;  // without the mode's part
  } endings[] = {
      // Nobody is killed before the last three rows.
      {"outside", End::Outside, u"op_opening_alone"},
      {"survivors", End::Survivors, u"op_closing"},
      {"finale A", End::FinaleA, u"op_ending_a"},
      {"finale B", End::FinaleB, u"op_ending_b"},
      {"all gone", End::AllGone, u"op_opening_all_gone"},
      {"all gone, finale A", End::AllGoneFinaleA, u"op_all_gone_ending_a"},
      {"all gone, finale B", End::AllGoneFinaleB, u"op_all_gone_ending_b"},
      // The stranger let in and help due on the overrun's day: last, since they stay.
      {"all gone, finale A, the stranger let in", End::AllGoneStranger, u"op_all_gone_ending_a_outcome_stranger"},
      {"all gone, finale B on the day help was due", End::AllGoneHelpDue, u"op_all_gone_ending_b_state_end"},
  };
  // The key of the mode types with texts of their own (1 and 3).
  const auto keyFor = [](std::u16string_view base, int mode) -> std::u16string {
    // Modes 1 and 3 put their part in different places. For mode 1, op_closing becomes op_mode_1
    // and op_opening_alone becomes op_mode_1_alone; the other keys get it at the end.
    if (mode != 1 && mode != 3) return std::u16string(base);
    const std::u16string suffix = mode == 1 ? u"mode_1" : u"mode_3";
    if (base == u"op_closing") return u"op_" + suffix;
    if (base == u"op_opening_alone") return u"op_" + suffix + u"_alone";
    // Cuts op_opening_ (11 characters) or else only op_ (3) before rebuilding the key. In mode 1,
    // op_opening_all_gone becomes op_all_gone_mode_1 and op_ending_a becomes op_ending_a_mode_1.
    const std::u16string rest(base.substr(base.starts_with(u"op_opening_") ? 11 : 3));
    return u"op_" + rest + u"_" + suffix;
  };
  JournalView& journal = *session->get_Presenter();
  LocalizationTable& table = SettingsManager::Instance()->get_Localization();
  bool killed = false;
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    // The rows share one run, so both finales and the player's place are set anew for each;
    // otherwise finale A would still stand in the row for finale B.
    events().set_FinaleA(false);
    events().set_FinaleB(false);
    profile->set_PlayerInShelter(ending.end != End::Outside);
    // The characters are killed once, at the first row that needs it, and the rows after it rely
    // on their staying dead.
    if (!killed && ending.end >= End::AllGone) {
      for (CharacterStats* c : session->get_Registry().GetList(false)) c->Kill(3);
      ASSERT_TRUE(session->get_Registry().AllActiveMatch(true));
      killed = true;
    }
    if (ending.end == End::AllGoneStranger) {
      // The answer has to be in place before the event is resolved, since the outcome follows from
      // it. Here 1 lets the stranger in.
      events().SetAnswer(1);
      EventAsset* knock = EventById(events(), session_names::kOutcomeEventA);
      ASSERT_NE(knock, nullptr);
      events().ResolveEvent(knock, profile->get_Day(), false, false, false);
    }
    // A countdown started at 0 is over at once, which makes this the day on which help was due.
    if (ending.end == End::AllGoneHelpDue) events().StartCountdownWith(0);
    if (ending.end == End::FinaleA || ending.end == End::AllGoneFinaleA || ending.end == End::AllGoneStranger) {
      events().set_FinaleA(true);
    }
    if (ending.end == End::FinaleB || ending.end == End::AllGoneFinaleB || ending.end == End::AllGoneHelpDue) {
      events().set_FinaleB(true);
    }
    for (int mode = GameDefinition::kFirstMode; mode <= GameDefinition::kLastMode; ++mode) {
      SCOPED_TRACE(mode);
      // The mode reaches the composer through the profile's game definition. The key depends on
      // the mode alone, so the first definition can stand for the rest.
      auto definitions = GameDefinition::LoadAllForMode(mode);
      ASSERT_TRUE(definitions && !definitions->empty());
      profile->set_GameDefinition(definitions->front());
      const std::u16string key = keyFor(ending.key, mode);
      for (const char16_t* language : {u"EN", u"DE"}) {
        SCOPED_TRACE(engine::ToUtf8(language));
        // Switched before composing, so that the composed line and the expected text come from the
        // same language.
        ASSERT_TRUE(table.ApplyLanguage(language));
        journal.ResetLines();
        events().ComposeOpeningLines();
        ASSERT_GE(journal.get_LinesInUse(), 1) << "no closing text for " << engine::ToUtf8(key);
        const std::u16string text = journal.get_Lines()[0].get_Text();
        EXPECT_EQ(text, table.GetText(key)) << engine::ToUtf8(key);
        // GetText gives back the key itself when the table lacks it, so the comparison above could
        // pass with the bare key on both sides. This check rules that out.
        EXPECT_NE(text, key) << "the table has no text for it";
      }
    }
  }
}

// A rescue's closing text tells how the group came through (the stranger let in goes
// before the child seen through), and an overrun on the day the countdown ran out says
// help was due; with neither, the plain finale's text stays. In every mode and language.
TEST_F(SessionFixture, AClosingTextTellsHowTheRescueWentOrThatHelpWasDue) {
  const struct {
    const char* name;
    int knockAnswer;  // 0 never knocked, 1 let in, 2 turned away
    bool medicine;
    bool finaleA;     // else finale B
    int countdown;    // -1 never started
    std::u16string_view key;
  } rows[] = {
      {"rescued after letting the stranger in", 1, false, true, -1, u"op_ending_a_outcome_stranger"},
      {"rescued after seeing the child through", 2, true, true, -1, u"op_ending_a_outcome_medicine"},
      {"rescued after both", 1, true, true, -1, u"op_ending_a_outcome_stranger"},
      {"rescued after neither", 2, false, true, -1, u"op_ending_a"},
      {"overrun on the day help was due", 0, false, false, 0, u"op_ending_b_state_end"},
      {"overrun while help was still days away", 0, false, false, 2, u"op_ending_b"},
      {"overrun with no help ever called", 0, false, false, -1, u"op_ending_b"},
  };
  UseEnglish();
  LocalizationTable& table = SettingsManager::Instance()->get_Localization();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a run of its own, so that a resolved event, a countdown or a finale from one
    // row cannot change the text of the next.
    NewRun(FamilyKit());
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    EventManager& events = session->get_Events();
    const int day = profile->get_Day();
    if (row.knockAnswer != 0) {
      events.SetAnswer(row.knockAnswer);
      EventAsset* knock = EventById(events, session_names::kOutcomeEventA);
      ASSERT_NE(knock, nullptr);
      events.ResolveEvent(knock, day, false, false, false);
      // Cleared so that the answer to the knock does not carry over into the medicine event
      // resolved below.
      events.SetAnswer(0);
    }
    if (row.medicine) {
      // The medkit is put into the profile and then offered, so that the event resolves with the
      // medicine given.
      profile->AddItem(u"medkit", 1, true);
      events.set_OfferedItem(profile->GetItemDefinition(u"medkit"));
      EventAsset* sick = EventById(events, session_names::kOutcomeEventB);
      ASSERT_NE(sick, nullptr);
      events.ResolveEvent(sick, day, false, false, false);
    }
    // Not started and started at 0 are different cases: -1 leaves the plain ending, 0 means help
    // was due today, and 2 means it was still on its way and gives the plain ending again.
    if (row.countdown >= 0) events.StartCountdownWith(row.countdown);
    if (row.finaleA) {
      ASSERT_TRUE(events.SetFinaleA(1));
    } else {
      ASSERT_TRUE(events.SetFinaleB(0));
    }
    JournalView& journal = *session->get_Presenter();
    for (int mode = GameDefinition::kFirstMode; mode <= GameDefinition::kLastMode; ++mode) {
      SCOPED_TRACE(mode);
      auto definitions = GameDefinition::LoadAllForMode(mode);
      ASSERT_TRUE(definitions && !definitions->empty());
      profile->set_GameDefinition(definitions->front());
      // These keys all take the mode's part at the end: in mode 3, op_ending_b_state_end becomes
      // op_ending_b_state_end_mode_3.
      std::u16string key(row.key);
      if (mode == 1) key += u"_mode_1";
      if (mode == 3) key += u"_mode_3";
      for (const char16_t* language : {u"EN", u"DE"}) {
        SCOPED_TRACE(engine::ToUtf8(language));
        ASSERT_TRUE(table.ApplyLanguage(language));
        journal.ResetLines();
        events.ComposeOpeningLines();
        ASSERT_GE(journal.get_LinesInUse(), 1) << "no closing text for " << engine::ToUtf8(key);
        EXPECT_EQ(journal.get_Lines()[0].get_Text(), table.GetText(key)) << engine::ToUtf8(key);
        EXPECT_NE(table.GetText(key), key) << "the table has no text for it";
      }
    }
    // The language loop ends in German, so the table goes back to English before the next row
    // starts its run. The shelter is dropped because that row starts another.
    ASSERT_TRUE(table.ApplyLanguage(u"EN"));
    DropShelter();
  }
}

TEST_F(EventManagerTextsTest, StatusTextsFollowTheCharacters) {
  EXPECT_EQ(events().GetCharacterStatusText(u"nobody"), u"");
  const std::u16string ted = events().GetCharacterStatusText(u"Ted");
  // Either line is accepted, so the test does not depend on how good Ted's chances are at this
  // point.
  EXPECT_TRUE(ted == Text(u"st_ted_status_good_chance") || ted == Text(u"st_ted_status_poor_chance"));
  EXPECT_EQ(events().GetCharacterStatusText(u"Timmy"), Text(u"st_absent"));  // not in the shelter
}

TEST_F(EventManagerTextsTest, PickersTellSingleTagsFromNameLists) {
  EXPECT_EQ(events().PickJournalTextByTag(u"start_items_first", true), Text(u"@jl_start_items_shelter"));
  // A list is matched as a whole and in any order, so swapping the name and the tag gives the same
  // text. One entry that matches nothing makes the result empty, even beside a known name.
  EXPECT_EQ(events().PickJournalText({u"Ted", u"journal_member_fine"}, true), Text(u"@jl_ted_journal_member_fine"));
  EXPECT_EQ(events().PickJournalText({u"journal_member_fine", u"Ted"}, true), Text(u"@jl_ted_journal_member_fine"));
  EXPECT_EQ(events().PickJournalText({u"Ted", u"no such change"}, true), u"");
  // The same tag found a text in the first check, so the empty result here comes from the null
  // arguments.
  EXPECT_EQ(EventManager::PickText(nullptr, nullptr, u"start_items_first", nullptr, true), u"");
}

}  // namespace
}  // namespace session_test
