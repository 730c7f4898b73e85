/*
 * Checks how a comma-separated table turns into translated texts, from a single parsed row up to
 * controls being told about a new language. The parser tests call ParseLine on bare text; the
 * fixture tests hand a manager a table through set_DataFile, pick a column with LoadLanguage and
 * read it back with GetValue. A key that was not loaded comes back as itself, which is how the
 * tests tell a missing column from a cell that is merely empty. The remaining tests cover language
 * names, two numeric values and the mapping from device languages.
 */
#include "ui/text/df_language_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "ui/core/df_control.h"
#include "ui/text/df_language_code.h"

namespace {

using engine::u16;

std::shared_ptr<engine::TextAsset> Table(const char* text) { return std::make_shared<engine::TextAsset>("table", text); }

class dfLanguageManagerTest : public testing::Test {
 protected:
  // Attaches the table without choosing a language, so a test has to call LoadLanguage before its
  // lookups mean anything.
  dfLanguageManager* Manager(const char* table) {
    auto* manager = engine::GameObject::Create("gui")->AddComponent<dfLanguageManager>();
    manager->set_DataFile(Table(table));
    return manager;
  }

  engine::Player player;
};

TEST(dfLanguageManagerParse, ReadsRowsAsTheTableFormatSays) {
  struct Row {
    const char* name;
    const char* line;
    std::vector<const char*> cells;
  };
  // An empty text counts as a cell when a comma ends it, but not when the end of the row does:
  // "k,,x" gives three cells, "k,text," gives two. Quotes switch a mode on and off rather than
  // wrapping the whole cell, so in ab"c,d"e the quoted comma is kept and the cell reads abc,de.
  const Row rows[] = {
      {"plain cells", "k,one,two", {"k", "one", "two"}},
      {"quoted comma stays in the cell", "k,\"a,b\",c", {"k", "a,b", "c"}},
      {"doubled quote is one quote", "k,\"say \"\"hi\"\"\"", {"k", "say \"hi\""}},
      {"quote mid-cell opens a stretch", "k,ab\"c,d\"e,f", {"k", "abc,de", "f"}},
      {"trailing comma drops the empty last cell", "k,text,", {"k", "text"}},
      {"empty cell between commas counts", "k,,x", {"k", "", "x"}},
      {"empty quoted last cell is dropped", "k,a,\"\"", {"k", "a"}},
      {"carriage return stays in the cell", "k,a\r", {"k", "a\r"}},
      {"empty line has no cells", "", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::u16string> cells;
    const std::u16string text = u16(row.line);
    // The result is the index from which the next row would be read. None of these rows holds a
    // line feed, so it equals the text length, which is 0 for the empty row.
    EXPECT_EQ(dfLanguageManager::ParseLine(text, cells, 0), text.size());
    std::vector<std::string> got;
    for (const auto& cell : cells) got.push_back(engine::ToUtf8(cell));
    EXPECT_EQ(got, std::vector<std::string>(row.cells.begin(), row.cells.end()));
  }
}

TEST(dfLanguageManagerParse, QuotedLineFeedBelongsToTheCell) {
  const std::u16string text = u"k,\"two\nlines\"\nnext,row";
  std::vector<std::u16string> cells;
  // The line feed after "two" lies inside quotes and must not end the row; the returned index has
  // to lead past "lines" to the second row.
  const std::size_t next = dfLanguageManager::ParseLine(text, cells, 0);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1], u"two\nlines");
  // The same vector is passed again without clearing it. Finding "next" at index 0 shows that
  // ParseLine drops the cells of the previous row instead of appending.
  dfLanguageManager::ParseLine(text, cells, next);
  EXPECT_EQ(cells[0], u"next");
}

TEST_F(dfLanguageManagerTest, LooksTextsUpInTheLanguageColumn) {
  dfLanguageManager* manager = Manager(
      "KEY,EN,DE\n"
      "HELLO,Hello,Hallo\n"
      "\n"
      "SHORT,only english\n"
      "BREAK,\"one\\ntwo\",\"eins\\nzwei\"\n"  // the break literal needs quotes to stay in a cell
      "HELLO,Hi,Servus\n");
  // DE is the third header cell, so the third cell of each row is taken. The SHORT row has just
  // two.
  manager->LoadLanguage(dfLanguageCode::DE);
  EXPECT_EQ(manager->GetValue(u"HELLO"), u"Servus");  // a later row replaces an earlier one
  EXPECT_EQ(manager->GetValue(u"SHORT"), u"");        // a short row stores the empty text
  // The table holds a backslash followed by an n, and the loaded text holds a real line feed in
  // its place.
  EXPECT_EQ(manager->GetValue(u"BREAK"), u"eins\nzwei");
  // An unknown key returns itself, unlike SHORT above, which is known but has an empty text.
  EXPECT_EQ(manager->GetValue(u"MISSING"), u"MISSING");
  manager->LoadLanguage(dfLanguageCode::EN);
  EXPECT_EQ(manager->GetValue(u"SHORT"), u"only english");
  EXPECT_EQ(manager->get_CurrentLanguage(), dfLanguageCode::EN);
}

TEST_F(dfLanguageManagerTest, LanguageWithoutColumnShowsKeys) {
  dfLanguageManager* manager = Manager("KEY,EN\nHELLO,Hello\n");
  manager->LoadLanguage(dfLanguageCode::FR);
  // With no FR header cell nothing is stored at all, so the lookup below falls back to the key.
  EXPECT_EQ(manager->StringCount(), 0u);
  EXPECT_EQ(manager->GetValue(u"HELLO"), u"HELLO");
}

TEST_F(dfLanguageManagerTest, OnlyANamedLanguageTakesAColumn) {
  const struct {
    const char* name;
    dfLanguageCode language;
    const char* hello;
  } rows[] = {
      {"named language", dfLanguageCode::DE, "Hallo"},
      {"unset language skips the empty header cell", dfLanguageCode::None, "HELLO"},
      {"value outside the list", static_cast<dfLanguageCode>(5), "HELLO"},
  };
  // The second header cell is blank on purpose: if None were matched against it, HELLO would read
  // "blank column".
  dfLanguageManager* manager = Manager("KEY,,DE\nHELLO,blank column,Hallo\n");
  // DE is loaded first, so the two later rows also show that a language without a column discards
  // the strings loaded before it; otherwise "Hallo" would remain.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    manager->LoadLanguage(row.language);
    EXPECT_EQ(engine::ToUtf8(manager->GetValue(u"HELLO")), row.hello);
  }
}

TEST_F(dfLanguageManagerTest, SameDataFileDoesNotReload) {
  // Kept in a variable because both set_DataFile calls must pass the same asset; calling Table
  // twice would make two different ones.
  auto table = Table("KEY,EN\nHELLO,Hello\n");
  auto* manager = engine::GameObject::Create("gui")->AddComponent<dfLanguageManager>();
  // The language is remembered although there is no table yet. Setting the data file below then
  // loads the EN column without another LoadLanguage call.
  manager->LoadLanguage(dfLanguageCode::EN);
  EXPECT_EQ(manager->GetValue(u"HELLO"), u"HELLO");  // no data file yet
  manager->set_DataFile(table);
  EXPECT_EQ(manager->GetValue(u"HELLO"), u"Hello");
  manager->set_DataFile(table);
  EXPECT_EQ(manager->StringCount(), 1u);
}

// Remembers the text of its key each time it is told to localize.
class KeyedControl : public dfControl {
 public:
  // Holds one entry per call, in order, so comparing the vector checks how often a control was
  // told as well as what it showed.
  std::vector<std::u16string> shown;
  void OnLocalize() override { shown.push_back(getLocalizedValue(u"HELLO")); }
};

TEST_F(dfLanguageManagerTest, LoadingALanguageRelocalizesActiveControlsBelowIt) {
  dfLanguageManager* manager = Manager("KEY,EN,DE\nHELLO,Hello,Hallo\n");
  engine::GameObject* gui = manager->gameObject();
  auto make = [&](const char* name, engine::GameObject* parent) {
    KeyedControl* control = engine::GameObject::Create(name, parent->transform())->AddComponent<KeyedControl>();
    control->set_IsLocalized(true);
    // Switching localization on may already have recorded a text. Clearing it here leaves just
    // what the later load causes.
    control->shown.clear();
    return control;
  };
  KeyedControl* onManager = gui->AddComponent<KeyedControl>();
  onManager->set_IsLocalized(true);
  onManager->shown.clear();
  KeyedControl* child = make("child", gui);
  KeyedControl* grandchild = make("grandchild", child->gameObject());
  KeyedControl* hidden = make("hidden", gui);
  // Deactivated after it was set up and cleared, so its inactive state is the one thing that sets
  // it apart from "child".
  hidden->gameObject()->SetActive(false);
  // Its parent is a separate root object, so it is not reached by a walk down from the manager.
  KeyedControl* outside = make("outside", engine::GameObject::Create("elsewhere"));

  manager->LoadLanguage(dfLanguageCode::DE);
  const struct {
    const char* name;
    KeyedControl* control;
    std::vector<std::u16string> shown;
  } rows[] = {
      {"on the manager's object", onManager, {u"Hallo"}},
      {"child", child, {u"Hallo"}},
      {"grandchild", grandchild, {u"Hallo"}},
      {"inactive child", hidden, {}},
      {"outside the manager's tree", outside, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.control->shown, row.shown);
  }

  // Without a data file the controls are still told, and show their keys.
  manager->set_DataFile(nullptr);
  // Nothing was cleared since the DE load, so the first entry is from that load and the second
  // from removing the data file. Exactly one entry is added.
  EXPECT_EQ(child->shown, (std::vector<std::u16string>{u"Hallo", u"HELLO"}));
}

TEST(dfLanguageCode, ParsesNamesIgnoringCase) {
  EXPECT_EQ(dfLanguageCodeParse(u"de"), dfLanguageCode::DE);
  EXPECT_EQ(dfLanguageCodeParse(u"De"), dfLanguageCode::DE);
  EXPECT_EQ(dfLanguageCodeParse(u"JA"), dfLanguageCode::JA);
  // Unknown and empty names give an empty optional, not dfLanguageCode::None, so callers can tell
  // a failed parse from a parsed code.
  EXPECT_FALSE(dfLanguageCodeParse(u"XX").has_value());
  EXPECT_FALSE(dfLanguageCodeParse(u"").has_value());
  EXPECT_EQ(dfLanguageCodeName(dfLanguageCode::EN), u"EN");
  // Pins the numbers behind two codes. Inserting or moving an enumerator so that they shift fails
  // here.
  EXPECT_EQ(static_cast<int>(dfLanguageCode::EN), 37);
  EXPECT_EQ(static_cast<int>(dfLanguageCode::ES), 139);
}

TEST(dfLanguageCode, EveryDeviceLanguageMapsWithoutAnError) {
  using L = engine::SystemLanguage;
  // The last two rows step outside the enumerators on both sides, 99 above and -1 below. Both must
  // end at English rather than at an out-of-range lookup.
  const struct {
    const char* name;
    L device;
    dfLanguageCode code;
  } rows[] = {
      {"German", L::German, dfLanguageCode::DE},
      {"Japanese", L::Japanese, dfLanguageCode::JA},
      {"Unknown reads English", L::Unknown, dfLanguageCode::EN},
      // Estonian has a code of its own rather than falling onto Spanish.
      {"Estonian", L::Estonian, dfLanguageCode::ET},
      {"Chinese simplified reads Chinese", L::ChineseSimplified, dfLanguageCode::ZH},
      {"Chinese traditional reads Chinese", L::ChineseTraditional, dfLanguageCode::ZH},
      {"a value outside the table reads English", static_cast<L>(99), dfLanguageCode::EN},
      {"a negative value reads English", static_cast<L>(-1), dfLanguageCode::EN},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(dfLanguageManager::SystemLanguageToLanguageCode(row.device), row.code);
  }
}

TEST_F(dfLanguageManagerTest, StartLoadsTheChineseTableForAChineseDevice) {
  // The override has to be in place before the step, since Start reads the device language. No
  // LoadLanguage call is made here: ChineseTraditional maps to ZH, which selects the third column.
  // The override is static, so it is cleared after the step to keep it from later tests.
  engine::SystemInfo::SetSystemLanguage(engine::SystemLanguage::ChineseTraditional);
  auto* manager = engine::GameObject::Create("gui")->AddComponent<dfLanguageManager>();
  manager->set_DataFile(Table("KEY,EN,ZH\nHELLO,Hello,Ni hao\n"));
  player.Step();  // Start runs before the first update
  engine::SystemInfo::ClearSystemLanguage();
  EXPECT_EQ(manager->get_CurrentLanguage(), dfLanguageCode::ZH);
  EXPECT_EQ(manager->GetValue(u"HELLO"), u"Ni hao");
}

TEST_F(dfLanguageManagerTest, TableRulesAsTheFormatGivesThem) {
  // Quoted commas and doubled quotes, an empty cell, a trailing comma, empty lines, a
  // duplicate key (the later row wins) and a quoted line feed.
  dfLanguageManager* manager = Manager(
      "KEY,EN,DE,FR\n"
      "COMMA,\"one, two\",\"eins, zwei\",un\n"
      "QUOTE,\"say \"\"hi\"\"\",x,y\n"
      "\n"
      "\n"
      "EMPTY,,leer,\n"
      "TRAIL,trailing,\n"
      "DUP,first,erst,premier\n"
      "DUP,second,zweit,deuxieme\n"
      "LF,\"a\nb\",c,d\n");
  // EMPTY in DE reads "leer" because the blank EN cell still holds its place. EMPTY in FR and
  // TRAIL in DE are blank for another reason: the trailing comma adds no cell, so the row is
  // short. IT has no header cell, so its lookup returns the key.
  const struct {
    dfLanguageCode language;
    const char* key;
    const char* value;
  } rows[] = {
      {dfLanguageCode::EN, "COMMA", "one, two"},  {dfLanguageCode::DE, "COMMA", "eins, zwei"},
      {dfLanguageCode::EN, "QUOTE", "say \"hi\""}, {dfLanguageCode::EN, "EMPTY", ""},
      {dfLanguageCode::DE, "EMPTY", "leer"},      {dfLanguageCode::FR, "EMPTY", ""},
      {dfLanguageCode::EN, "TRAIL", "trailing"},  {dfLanguageCode::DE, "TRAIL", ""},
      {dfLanguageCode::FR, "DUP", "deuxieme"},    {dfLanguageCode::EN, "LF", "a\nb"},
      {dfLanguageCode::DE, "LF", "c"},            {dfLanguageCode::IT, "COMMA", "COMMA"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " in " + engine::ToUtf8(dfLanguageCodeName(row.language)));
    manager->LoadLanguage(row.language);
    EXPECT_EQ(engine::ToUtf8(manager->GetValue(u16(row.key))), row.value);
  }
}

}  // namespace
