// Every text the journal asks for has its row in the language table: the keys of the
// journal's text pools (each language filled in), and, over a run of shelter days, no
// page, caption, title or event text that shows a key where its text belongs (a
// missing text falls back to its key, so the next missing key shows up here).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/file_io.h"
#include "engine/resources.h"
#include "engine/text/utf16.h"
#include "screens/journal/journal_view.h"
#include "session_fixture.h"
#include "shown_keys.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "simulation/text_variant_pool.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace session_test {
namespace {

// The language table's rows: key to the texts of every language column.
std::map<std::string, std::vector<std::string>> TableRows() {
  std::map<std::string, std::vector<std::string>> rows;
  auto table = engine::Resources::Load<engine::TextAsset>("localization/language_table");
  if (table == nullptr) return rows;
  std::istringstream lines(table->bytes());
  std::string line;
  std::getline(lines, line);  // the header of language codes
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
      } else if (c == ',' && !quoted) {
        cells.push_back(cell);
        cell.clear();
      } else if (c != '\r') {
        cell += c;
      }
    }
    cells.push_back(cell);
    const std::string key = cells.front();
    cells.erase(cells.begin());
    rows[key] = cells;
  }
  return rows;
}

TEST(JournalTexts, EveryKeyOfTheJournalsTextPoolsHasATextInEveryLanguage) {
  engine::Player player;
  const auto rows = TableRows();
  ASSERT_FALSE(rows.empty());
  const char* pools[] = {"journal/line_pool",    "journal/opening_pool", "journal/supply_pool", "journal/journal_pool",
                         "journal/history_pool", "journal/event_pool",   "journal/status_pool"};
  int keys = 0;
  for (const char* path : pools) {
    SCOPED_TRACE(path);
    auto pool = engine::Resources::Load<TextVariantPool>(path);
    ASSERT_NE(pool, nullptr);
    for (int i = 0; i < pool->get_Count(); ++i) {
      const std::string key = engine::ToUtf8(pool->GetEntry(i)->get_Key());
      ++keys;
      const auto row = rows.find(key);
      ASSERT_NE(row, rows.end()) << key;
      for (const std::string& text : row->second) EXPECT_FALSE(text.empty()) << key;
    }
  }
  // The keys the journal looks up by name, outside its pools.
  for (std::u16string_view key : {session_names::kDayTitleKey, session_names::kEndTitleKey,
                                  session_names::kSupplyALabelKey, session_names::kSupplyBLabelKey,
                                  session_names::kLostItemsHeaderKey}) {
    EXPECT_TRUE(rows.contains(engine::ToUtf8(key))) << engine::ToUtf8(key);
  }
  EXPECT_GT(keys, 0);
}

// Markup tags name sprites and styles, not texts: they are left out of the key search.
std::u16string WithoutMarkup(std::u16string_view text) {
  std::u16string out;
  bool inTag = false;
  for (char16_t c : text) {
    if (c == u'<') inTag = true;
    if (!inTag) out += c;
    if (c == u'>') inTag = false;
  }
  return out;
}

// The keys the event files name (every string starting with the key marker: intro texts,
// outcomes, captions, a command's line format) and the texts the code looks up by name.
TEST(JournalTexts, EveryKeyTheEventsAndTheCodeAskForHasATextInEveryLanguage) {
  engine::Player player;
  const auto rows = TableRows();
  ASSERT_FALSE(rows.empty());
  const auto expectRow = [&](const std::string& key, const std::string& where) {
    const auto row = rows.find(key);
    if (row == rows.end()) {
      ADD_FAILURE() << where << " asks for " << key << ", which the table lacks";
      return;
    }
    for (const std::string& text : row->second) EXPECT_FALSE(text.empty()) << key;
  };
  const std::filesystem::path events = engine::Application::assetsPath() / "events";
  ASSERT_TRUE(std::filesystem::is_directory(events));
  const std::regex marked("\"(@[A-Za-z0-9_]+)\"");
  int named = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(events)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string text = engine::ReadFile(entry.path()).value_or("");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marked); it != std::sregex_iterator(); ++it) {
      expectRow((*it)[1].str(), entry.path().filename().string());
      ++named;
    }
  }
  EXPECT_GT(named, 0);
  for (std::u16string_view key :
       {session_names::kDayTitleKey, session_names::kEndTitleKey, session_names::kSupplyALabelKey,
        session_names::kSupplyBLabelKey, session_names::kLostItemsHeaderKey, session_names::kDefaultHistoryKey,
        session_names::kHistoryLabelKey, session_names::kHistoryDayKey, sim_names::kSupplyADisplayKey,
        sim_names::kSupplyBDisplayKey, std::u16string_view(u"journal_lost_item"), std::u16string_view(u"journal_side_read")}) {
    expectRow(engine::ToUtf8(key), "the journal");
  }
  // Item lines and offers show each item's display name through the table.
  ItemCatalogue catalogue;
  catalogue.LoadItems();
  ASSERT_FALSE(catalogue.get_Items().empty());
  for (const auto& item : catalogue.get_Items()) {
    if (item != nullptr) expectRow(engine::ToUtf8(item->get_Name()), "the item " + engine::ToUtf8(item->get_Id()));
  }
}

// Every text a label of the shelter's screen holds, with the words that look like keys.
template <class Label>
void ExpectNoneShowsAKey(const std::string& when) {
  for (const Label* label : engine::Object::FindObjectsOfType<Label>(true)) {
    for (const std::string& key : KeysShown(WithoutMarkup(label->get_Text()))) {
      ADD_FAILURE() << when << ": " << label->gameObject()->name() << " shows the key " << key;
    }
  }
}

void ExpectNoLabelShowsAKey(const std::string& when) {
  ExpectNoneShowsAKey<dfRichTextLabel>(when);
  ExpectNoneShowsAKey<dfLabel>(when);
}

// Longer games than the first week, in both languages, fed or left hungry (so members
// fall ill, leave and die), the day's questions answered yes or no: every label of the
// screen and every text the journal composed reads as words.
TEST_F(SessionFixture, LongGamesInEveryLanguageShowNoKeys) {
  const struct {
    const char* name;
    int seed;
    engine::SystemLanguage language;
    bool feed;
    bool answerYes;
    std::vector<std::u16string> kit;
  } rows[] = {
      {"english, fed, the whole family", 11, engine::SystemLanguage::English, true, true,
       {std::u16string(sim_names::kCharacterName2), std::u16string(sim_names::kCharacterName3),
        std::u16string(sim_names::kCharacterName4), u"soup", u"soup", u"soup", u"soup", u"water", u"water", u"water",
        u"water", u"radio", u"medkit", u"map", u"gas_mask"}},
      {"german, fed, the whole family", 12, engine::SystemLanguage::German, true, false,
       {std::u16string(sim_names::kCharacterName2), std::u16string(sim_names::kCharacterName3),
        std::u16string(sim_names::kCharacterName4), u"soup", u"soup", u"soup", u"soup", u"water", u"water", u"water",
        u"water", u"axe", u"bug_spray", u"cards"}},
      {"english, hungry, two", 13, engine::SystemLanguage::English, false, false, FamilyKit(1, 1)},
      {"german, hungry, two", 14, engine::SystemLanguage::German, false, true, FamilyKit(1, 1)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SessionManager::set_SeedSource([seed = row.seed] { return seed; });
    engine::SystemInfo::SetSystemLanguage(row.language);
    SettingsManager::Instance()->SelectLanguage(SettingsManager::GetDeviceLanguageCode());
    SettingsManager::Instance()->Apply();
    NewRun(row.kit);
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    JournalView& journal = *session->get_Presenter();
    for (int day = 1; day <= 24 && !session->get_GameEnded(); ++day) {
      const std::string when = "day " + std::to_string(day);
      if (row.feed) {
        for (RationButtons* slot : engine::Object::FindObjectsOfType<RationButtons>()) {
          slot->ToggleRationA();
          slot->ToggleRationB();
        }
      }
      ExpectNoLabelShowsAKey(when);
      std::vector<std::u16string> texts = {journal.get_FormattedText(), journal.get_CaptionText(),
                                           journal.get_TitleText(), journal.get_EventTitleText()};
      for (const std::u16string& text : journal.get_EventTexts()) texts.push_back(text);
      for (const std::u16string& text : texts) {
        for (const std::string& key : KeysShown(WithoutMarkup(text))) ADD_FAILURE() << when << " shows the key " << key;
      }
      ReadToFinalPage();
      ASSERT_TRUE(RunUntil([&] { return session->get_TurnGateOpen(); }));
      if (!session->CanEndDay()) {
        if (row.answerYes) {
          session->ChooseOption1();
        } else {
          session->ChooseOption2();
        }
      }
      session->PageForward();
      if (!session->get_GameEnded()) {
        ASSERT_TRUE(RunToDayReady());
      }
    }
    ExpectNoLabelShowsAKey("the last day");
    DropShelter();
  }
}

TEST_F(SessionFixture, NoDayOfTheJournalShowsAKeyForItsText) {
  UseEnglish();
  StartFamilyDay();
  JournalView& journal = *session->get_Presenter();
  for (int day = 1; day <= 6 && !session->get_GameEnded(); ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    const std::vector<std::pair<const char*, std::u16string>> texts = {
        {"page", journal.get_FormattedText()},
        {"caption", journal.get_CaptionText()},
        {"title", journal.titleLabel ? journal.titleLabel->get_Text() : std::u16string()},
        {"event title", journal.get_EventTitleText()},
        {"hint", journal.hintLabel ? journal.hintLabel->get_Text() : std::u16string()},
    };
    for (const auto& [where, text] : texts) {
      for (const std::string& key : KeysShown(text)) ADD_FAILURE() << where << " shows the key " << key;
    }
    EXPECT_FALSE(journal.get_FormattedText().empty());
    ReadToFinalPage();
    EndDay();
    if (!session->get_GameEnded()) {
      ASSERT_TRUE(RunToDayReady());
    }
  }
}

// A save made before the texts carried the key marker holds the day's body with bare
// keys; continuing it shows the day's texts, as the marked body does.
TEST_F(SessionFixture, AContinuedOldSaveShowsTextsForItsBareKeys) {
  UseEnglish();
  StartFamilyDay();
  JournalView& journal = *session->get_Presenter();
  const std::u16string marked = journal.get_RawText();
  ASSERT_NE(marked.find(JournalView::kKeyMarker), std::u16string::npos);
  const std::u16string shown = journal.get_FormattedText();
  std::u16string bare;
  for (char16_t c : marked) {
    if (c != JournalView::kKeyMarker.front()) bare += c;
  }
  journal.SetBodyText(bare);
  ASSERT_EQ(journal.get_RawText(), bare);
  ASSERT_TRUE(profile->Save(session));
  FinishSaves();
  DropShelter();

  profile->ClearRunData();
  ASSERT_TRUE(profile->CheckSaveFile());
  profile->set_ContinueSaved(true);
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  const JournalView& continued = *session->get_Presenter();
  EXPECT_EQ(continued.get_RawText(), bare);
  for (const std::string& key : KeysShown(continued.get_FormattedText())) ADD_FAILURE() << "the page shows " << key;
  EXPECT_EQ(continued.get_FormattedText(), shown);
}

// The first day lists what came into the shelter under its headers (a start that
// grants items draws them): each list line starts as the list's first line does.
TEST_F(SessionFixture, TheFirstDaysItemListsLineUp) {
  UseEnglish();
  NewRun({std::u16string(sim_names::kCharacterName2)}, 2);
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  ASSERT_GE(profile->get_DrawnItemsFirst().size(), 2u);
  const std::u16string text = session->get_Presenter()->get_FormattedText();
  std::vector<std::u16string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(u'\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const auto indent = [](const std::u16string& line) { return line.find_first_not_of(u' '); };
  int listed = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i].back() != u':') continue;
    SCOPED_TRACE(engine::ToUtf8(lines[i]));
    std::size_t row = i + 1;
    while (row < lines.size() && lines[row].empty()) ++row;
    ASSERT_LT(row, lines.size());
    const std::size_t first = indent(lines[row]);
    for (; row < lines.size() && !lines[row].empty(); ++row) {
      EXPECT_EQ(indent(lines[row]), first) << engine::ToUtf8(lines[row]);
      EXPECT_NE(lines[row].find(u'-'), std::u16string::npos) << engine::ToUtf8(lines[row]);
      ++listed;
    }
  }
  EXPECT_GE(listed, 2) << engine::ToUtf8(text);
}

}  // namespace
}  // namespace session_test
