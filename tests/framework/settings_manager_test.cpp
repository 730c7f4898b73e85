/*
 * Exercises the settings manager against a real settings file: start-up defaults, parsing, saving,
 * language choice and key bindings. Most tests build the manager with Start, and a file written
 * before that call is read as the manager wakes, while one written later needs an explicit read.
 * Loading and saving each exist in an immediate form and in a coroutine form spread over frames,
 * so the coroutine tests step the player before looking at results. The fixture pins the device
 * language to English, because it decides the language when no file names one.
 */
#include "framework/settings_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/file_io.h"
#include "engine/game_object.h"
#include "engine/platform/system_info.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/text/utf16.h"
#include "framework/framework_names.h"
#include "framework/resolution_manager.h"
#include "framework/word_wrapper.h"

namespace {

using engine::u16;

// Splits at '\n' and drops the empty piece after a final newline, so "a\nb\n" gives two lines.
// Empty lines in the middle are kept, and a '\r' would stay at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

class SettingsManagerTest : public testing::Test {
 protected:
  void SetUp() override { engine::SystemInfo::SetSystemLanguage(engine::SystemLanguage::English); }
  void TearDown() override { engine::SystemInfo::ClearSystemLanguage(); }

  // The start-up object as the start-up scene builds it: resolution manager first,
  // fields in place before the settings manager wakes.
  SettingsManager* Start(std::vector<std::u16string> codes = {u"EN", u"DE", u"FR", u"JA"}) {
    engine::GameObject* object = engine::GameObject::Create("managers");
    // Components on an inactive object do not wake when added, which leaves room to set the codes.
    // Adding them to an active object would wake the manager before its list is there.
    object->SetActive(false);
    object->AddComponent<ResolutionManager>();
    auto* settings = object->AddComponent<SettingsManager>();
    settings->SetLanguageCodes(std::move(codes));
    object->SetActive(true);
    return settings;
  }

  // The write reports an error value that tests false on success, hence ASSERT_FALSE. A failed
  // ASSERT leaves this helper but not the calling test, which would go on with the old file.
  static void WriteFile(const std::string& text) {
    ASSERT_FALSE(engine::WriteFileAtomic(SettingsManager::GetSettingsPath(), text));
  }
  static std::string ReadFile() { return engine::ReadFile(SettingsManager::GetSettingsPath()).value_or("<none>"); }

  // As a fixture member the player is built before SetUp and destroyed after TearDown, so it is
  // there for the whole body of a test.
  engine::Player player;
};

TEST_F(SettingsManagerTest, FirstStartTakesTheDeviceLanguageAndWritesNothing) {
  // Overrides the English set by the fixture. French maps to FR, which is third in the default
  // code list, so falling back to the first code would show.
  engine::SystemInfo::SetSystemLanguage(engine::SystemLanguage::French);
  SettingsManager* settings = Start();
  EXPECT_EQ(SettingsManager::Instance(), settings);
  EXPECT_FALSE(settings->IsLoaded());
  EXPECT_EQ(settings->GetLanguageCode(), u"FR");
  EXPECT_EQ(settings->get_LanguageNameKey(), u"LANGUAGE_FR");
  EXPECT_TRUE(settings->get_Option8());
  EXPECT_EQ(settings->get_EffectsVolume(), 1.0f);
  EXPECT_EQ(settings->get_MusicVolume(), 1.0f);
  EXPECT_EQ(settings->get_CameraSensitivity(), 0.6f);
  // Taking defaults at start-up must not create the file; it appears with the first save.
  EXPECT_FALSE(engine::ReadFile(SettingsManager::GetSettingsPath()).has_value());
}

TEST_F(SettingsManagerTest, DefaultsAreWrittenAsTenLinesInKeyOrder) {
  SettingsManager* settings = Start();
  ASSERT_FALSE(settings->SaveSettings(false));
  // The order is part of the expectation, since the vectors are compared element by element. Whole
  // floats are written without a fraction ("1"), and booleans with a capital letter.
  const std::vector<std::string> expected = {
      "Language=EN",      "Option1=False",   "CameraSensitivity=0.6", "EffectsVolume=1", "MusicVolume=1",
      "SkipIntro=False",  "Option5=False",   "Option7=False",         "Option8=True",    "Option9=False",
  };
  EXPECT_EQ(Lines(ReadFile()), expected);
}

TEST_F(SettingsManagerTest, ReadsLinesAsTheFileRulesSay) {
  // The carriage returns must be cut from the values, or "DE\r" would match no language code.
  // "0.5=1" is no float, so EffectsVolume stays at 1, and "maybe" leaves Option8 at its default of
  // true. Booleans ignore case, as "tRuE" shows.
  WriteFile(
      "Language=DE\r\n"
      "Unknown=1\r\n"
      "no equals sign here\r\n"
      "EffectsVolume=0.5=1\r\n"  // the value is everything after the first '='
      "MusicVolume=loud\r\n"     // a bad float keeps the default instead of silencing
      "CameraSensitivity=0,25\r\n"  // a decimal comma written under another locale
      "SkipIntro=tRuE\r\n"
      "Option8=maybe\r\n"
      "Option1=True\r\n"
      "Jump=Space\r\n");  // any other key with a key's name is a key binding
  SettingsManager* settings = Start();
  EXPECT_TRUE(settings->IsLoaded());
  EXPECT_EQ(settings->GetLanguageCode(), u"DE");
  EXPECT_EQ(settings->get_EffectsVolume(), 1.0f);
  EXPECT_EQ(settings->get_MusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(settings->get_CameraSensitivity(), 0.25f);
  EXPECT_TRUE(settings->get_SkipIntro());
  EXPECT_TRUE(settings->get_Option8());
  EXPECT_TRUE(settings->get_Option1());
  // "Unknown=1" names no key, so it is no binding.
  ASSERT_EQ(settings->get_KeyBindings().size(), 1u);
  const engine::KeyCode* jump = settings->get_KeyBindings().Find(u"Jump");
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(*jump, engine::KeyCode::Space);
}

// A float that parses but is no finite number keeps the default, in both readers.
TEST_F(SettingsManagerTest, NoNumberOrAnInfiniteOneKeepsTheDefault) {
  SettingsManager* settings = Start();
  // The first four spell out values that are not finite. "1e39" looks like an ordinary number but
  // lies above the largest float, about 3.4e38, so it must be refused as well.
  for (const char* value : {"NaN", "-nan", "Infinity", "-Infinity", "1e39"}) {
    const std::string v(value);
    WriteFile("EffectsVolume=" + v + "\nMusicVolume=" + v + "\nCameraSensitivity=" + v + "\n");
    for (bool routine : {false, true}) {
      SCOPED_TRACE(testing::Message() << value << (routine ? " by the load routine" : " by the reader"));
      // 0.3 is neither the default nor a value from the file. Ending at 1, 1 and 0.6 therefore
      // proves that both readers restore the defaults before applying lines, rather than leaving
      // the fields as they were.
      settings->set_EffectsVolume(0.3f);
      settings->set_MusicVolume(0.3f);
      settings->set_CameraSensitivity(0.3f);
      if (routine) {
        settings->StartCoroutine(settings->LoadRoutine(SettingsManager::GetSettingsPath(), [] {}, false));
        // The longest text here, the one with "-Infinity", has 74 characters, so 200 steps are
        // ample even at one character a frame.
        for (int i = 0; i < 200; ++i) player.Step();
      } else {
        settings->ReloadSettings();
      }
      EXPECT_EQ(settings->get_EffectsVolume(), 1.0f);
      EXPECT_EQ(settings->get_MusicVolume(), 1.0f);
      EXPECT_FLOAT_EQ(settings->get_CameraSensitivity(), 0.6f);
    }
  }
}

TEST_F(SettingsManagerTest, AByteOrderMarkDoesNotHideTheFirstKey) {
  // These three bytes are the UTF-8 byte order mark. Left in place, they would become part of the
  // first key and "Language" would not be recognised. The last hex escape ends before the 'L'
  // because that is no hex digit.
  WriteFile("\xEF\xBB\xBFLanguage=DE\nMusicVolume=0.5\n");
  SettingsManager* settings = Start();
  EXPECT_EQ(settings->GetLanguageCode(), u"DE");
  EXPECT_FLOAT_EQ(settings->get_MusicVolume(), 0.5f);
}

TEST_F(SettingsManagerTest, UnknownLanguageCodeLeavesTheIndex) {
  SettingsManager* settings = Start();
  // Start leaves the index at 0 for English, so 1 is chosen to make a fall back to the first code
  // visible.
  settings->set_LanguageIndex(1);
  WriteFile("Language=XX\n");
  // An unknown code does not make the read fail: the result is still true, and just that line has
  // no effect.
  EXPECT_TRUE(settings->ReadSettings(SettingsManager::GetSettingsPath(), false));
  EXPECT_EQ(settings->get_LanguageIndex(), 1);
}

TEST_F(SettingsManagerTest, NextAndPreviousLanguageWrapAround) {
  SettingsManager* settings = Start({u"EN", u"DE", u"FR"});
  // Starts from index 0: going back wraps to 2, going on wraps to 0, and the next step gives 1.
  // Both calls return the name key of the new language, not its bare code.
  EXPECT_EQ(settings->PreviousLanguage(), u"LANGUAGE_FR");
  EXPECT_EQ(settings->get_LanguageIndex(), 2);
  EXPECT_EQ(settings->NextLanguage(), u"LANGUAGE_EN");
  EXPECT_EQ(settings->get_LanguageIndex(), 0);
  EXPECT_EQ(settings->NextLanguage(), u"LANGUAGE_DE");
}

TEST_F(SettingsManagerTest, EmptyCodeListFallsBackToTheDefaultCode) {
  // With no codes there is no valid index, so both 0 and the 5 set below must give the default
  // code instead of reading past the list.
  SettingsManager* settings = Start({});
  EXPECT_EQ(settings->GetLanguageCode(), u"EN");
  settings->set_LanguageIndex(5);
  EXPECT_EQ(settings->UpdateLanguageNameKey(), u"LANGUAGE_EN");
}

TEST_F(SettingsManagerTest, CharacterWrapLanguagesSwitchTheWordWrapper) {
  SettingsManager* settings = Start({u"EN", u"JA", u"ZH", u"TH", u"DE"});
  const struct {
    int index;
    bool wraps;
  } rows[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}};
  // The change from TH at index 3 back to DE at index 4 shows that the answer follows the current
  // language and does not stick once it has been true.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    settings->set_LanguageIndex(row.index);
    EXPECT_EQ(settings->UsesCharacterWrap(), row.wraps);
  }
  // The wrapper is one shared instance, so it is first put into the state for languages with
  // spaces. Without that, settings left by earlier code could make the checks below pass by
  // themselves.
  WordWrapper& wrapper = WordWrapper::get_Instance();
  wrapper.set_JoinText(u" ");
  wrapper.SetSeparator(u' ');
  settings->set_LanguageIndex(1);
  ASSERT_FALSE(settings->SaveSettings(false));
  EXPECT_EQ(wrapper.get_JoinText(), u"");
  EXPECT_EQ(wrapper.get_Separator(), u'`');
  // Seven one-letter pieces must fit a width of 4, so two lines are needed. The separator marks
  // where a break is allowed and is dropped from the result, and the empty join text puts nothing
  // between the letters: "abcd" and "efg".
  EXPECT_EQ(wrapper.Wrap(u"a`b`c`d`e`f`g", 4, WordWrapper::kModeBalanced), u"abcd\nefg");
}

TEST_F(SettingsManagerTest, LanguagesComeFromATableHeader) {
  SettingsManager* settings = Start({u"EN"});
  const struct {
    const char* header;
    std::vector<std::u16string> codes;
  } rows[] = {
      {"KEY,EN,DE\r\nHELLO,Hello,Hallo", {u"EN", u"DE"}},
      {"KEY;EN;DE", {u"EN", u"DE"}},  // a last cell at the end of the text counts
      {"KEY,EN,DE\nX", {u"EN", u"DE"}},  // no carriage return: nothing is cut
      {"KEY", {u"EN", u"DE"}},           // no cell: the list stays
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.header);
    settings->SetLanguagesFromHeader(u16(row.header));
    EXPECT_EQ(settings->GetLanguageCodes(), row.codes);
  }
}

TEST_F(SettingsManagerTest, SelectsLanguagesByName) {
  SettingsManager* settings = Start({u"EN", u"DE", u"FR"});
  // The checks build on one another. German moves the choice to DE, Polish is known but its code
  // is not in the list, so the call fails, and the unknown name then has to move the choice from
  // DE back to EN.
  EXPECT_TRUE(settings->SelectLanguageByName(u"German"));
  EXPECT_EQ(settings->GetLanguageCode(), u"DE");
  EXPECT_FALSE(settings->SelectLanguageByName(u"Polish"));  // PL is not offered
  EXPECT_TRUE(settings->SelectLanguageByName(u"Klingon"));  // unknown names mean the default
  EXPECT_EQ(settings->GetLanguageCode(), u"EN");
}

TEST_F(SettingsManagerTest, InterruptedSaveRoutineLeavesTheOldFile) {
  WriteFile("Language=DE\n");
  SettingsManager* settings = Start();
  settings->set_SkipIntro(true);
  settings->SaveAsync();
  // One frame gets the save under way without finishing it; the next test shows that three frames
  // are still too few for a file to appear.
  player.Step();
  // Destroying the object ends the coroutines it runs. The ten steps after it would have been
  // enough for a whole save, so the unchanged text shows that the old file is not touched before
  // the new text is complete.
  engine::Object::Destroy(settings->gameObject());
  for (int i = 0; i < 10; ++i) player.Step();
  EXPECT_EQ(ReadFile(), "Language=DE\n");
}

TEST_F(SettingsManagerTest, SaveRoutineWritesTheWholeFileAndNotifies) {
  SettingsManager* settings = Start();
  // 32 is the number of the Space key, so the line is expected as "Jump=Space": the name is
  // written, not the number the binding was made from.
  settings->get_KeyBindings().insert_or_assign(u"Jump", engine::KeyCode{32});
  int changed = 0;
  settings->Changed.AddListener([&] { ++changed; });
  settings->SaveAsync();
  EXPECT_FALSE(settings->IsLoaded());
  for (int i = 0; i < 3; ++i) player.Step();
  EXPECT_EQ(ReadFile(), "<none>");  // still spreading over frames
  // Six frames in total are enough for this save. A change in how much is written per frame would
  // move this limit and the one checked just above.
  for (int i = 0; i < 3; ++i) player.Step();
  const std::vector<std::string> lines = Lines(ReadFile());
  // Ten fixed settings plus one binding; bindings follow the fixed lines, so the new one is at
  // index 10.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[10], "Jump=Space");
  EXPECT_EQ(changed, 1);
}

TEST_F(SettingsManagerTest, LoadRoutineReadsOverFramesAndKeepsDefaultsForBadValues) {
  SettingsManager* settings = Start();
  // The file is written after Start, so the manager still has its defaults and the routine alone
  // can bring in these values. The bad float in the middle must not stop the line after it from
  // being read.
  WriteFile("Option7=True\nEffectsVolume=x\nMusicVolume=0.5\n");
  int called = 0;
  // The settings component runs the routine, and the callback passed in must be called exactly
  // once, when the load is over.
  settings->StartCoroutine(settings->LoadRoutine(SettingsManager::GetSettingsPath(), [&] { ++called; }, false));
  EXPECT_FALSE(settings->get_Option7());  // one character per frame: not there yet
  for (int i = 0; i < 40; ++i) player.Step();
  EXPECT_TRUE(settings->get_Option7());
  EXPECT_EQ(settings->get_EffectsVolume(), 1.0f);
  EXPECT_EQ(settings->get_MusicVolume(), 0.5f);
  EXPECT_TRUE(settings->IsLoaded());
  EXPECT_EQ(called, 1);
}

TEST_F(SettingsManagerTest, ResetRestoresDefaultsWhenTheMenuLoads) {
  engine::SceneManager::RegisterScene(std::string(framework_names::kMenuSceneName), [](engine::Scene) {});
  engine::SystemInfo::SetSystemLanguage(engine::SystemLanguage::German);
  // The values differ from the defaults on purpose, so that what the reset restores can be told
  // from what it leaves alone.
  WriteFile("Language=FR\nOption1=True\nOption7=True\nOption8=False\nSkipIntro=True\nMusicVolume=0.2\n");
  SettingsManager* settings = Start();
  int changed = 0;
  settings->Changed.AddListener([&] { ++changed; });
  // The reset works in two stages. The call itself notifies listeners and removes the file, while
  // the values in memory stay until the menu scene loads; then they are reset and a new file is
  // written.
  settings->ResetSettings();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(ReadFile(), "<none>");
  EXPECT_TRUE(settings->get_SkipIntro());  // not until the menu loads
  engine::SceneManager::LoadScene(framework_names::kMenuSceneName);
  player.Step();
  EXPECT_FALSE(settings->get_SkipIntro());
  EXPECT_EQ(settings->get_MusicVolume(), 1.0f);
  // Option1, Option7 and Option8 survive the reset with the values from the old file, though their
  // defaults are false, false and true. SkipIntro and the music volume go back to their defaults.
  EXPECT_TRUE(settings->get_Option1());
  EXPECT_TRUE(settings->get_Option7());
  EXPECT_FALSE(settings->get_Option8());
  EXPECT_EQ(settings->GetLanguageCode(), u"DE");  // from the device, the file being gone
  EXPECT_NE(ReadFile(), "<none>");
}

TEST_F(SettingsManagerTest, KeyBindingLinesAreReadByNameOrByNumberInBothReaders) {
  struct Row {
    const char* line;
    std::optional<engine::KeyCode> code;  // nothing: the line is no binding
  };
  // A value may be a key's exact name or its number, so "Space" and "32" give the same key. The
  // refused rows cover an extra '=', a name in the wrong case, an empty value, a number without a
  // key and a negative number.
  const std::vector<Row> rows = {
      {"Game.Jump=Space", engine::KeyCode::Space},
      {"Game.Jump=32", engine::KeyCode::Space},  // as older files wrote it
      {"Game.Fire=Mouse0", engine::KeyCode::Mouse0},
      {"Game.Fire=323", engine::KeyCode::Mouse0},
      {"Menu.Back=Joystick1Button3", engine::KeyCode::Joystick1Button3},
      {"Menu.Up=UpArrow=1", std::nullopt},  // the value is everything after the first '='
      {"Game.Jump=space", std::nullopt},
      {"Game.Jump=", std::nullopt},
      {"Game.Jump=1", std::nullopt},  // a number that names no key
      {"Game.Jump=-32", std::nullopt},
  };
  SettingsManager* settings = Start();
  for (const Row& row : rows) {
    const std::string line = row.line;
    // Cuts the key the same way the readers do, at the first '='. The dot stays in it: "Game.Jump"
    // is one key.
    const std::u16string key = u16(line.substr(0, line.find('=')));
    WriteFile(line + "\n");
    for (const bool routine : {false, true}) {
      SCOPED_TRACE(std::string(row.line) + (routine ? " (routine)" : " (at once)"));
      // Without this, a binding left by the first reader could pass as the work of the second.
      settings->get_KeyBindings().clear();
      if (routine) {
        settings->StartCoroutine(settings->LoadRoutine(SettingsManager::GetSettingsPath(), [] {}, false));
        for (int i = 0; i < 40; ++i) player.Step();  // one character per frame
      } else {
        settings->ReloadSettings();
      }
      if (!row.code) {
        // A refused line must add nothing at all, not even an entry with an empty key code. The
        // row ends here because there is no code to compare.
        EXPECT_EQ(settings->get_KeyBindings().size(), 0u);
        continue;
      }
      ASSERT_EQ(settings->get_KeyBindings().size(), 1u);
      const engine::KeyCode* code = settings->get_KeyBindings().Find(key);
      ASSERT_NE(code, nullptr);
      EXPECT_EQ(*code, *row.code);
    }
  }
}

TEST_F(SettingsManagerTest, KeyBindingsAreWrittenByNameAndReadBackInOrder) {
  SettingsManager* settings = Start();
  // The bindings are not added in alphabetical order, so the comparisons below would catch a table
  // or a writer that sorts them.
  settings->get_KeyBindings().insert_or_assign(u"Game.Jump", engine::KeyCode::Space);
  settings->get_KeyBindings().insert_or_assign(u"Game.Crouch", engine::KeyCode::LeftControl);
  settings->get_KeyBindings().insert_or_assign(u"Game.Use", engine::KeyCode::E);
  settings->get_KeyBindings().insert_or_assign(u"Odd", engine::KeyCode{1});  // names no key
  ASSERT_FALSE(settings->SaveSettings(false));
  const std::vector<std::string> lines = Lines(ReadFile());
  // Ten fixed lines and four bindings. The tail from index 10 is then compared in order, and
  // "Odd=1" shows that a code without a name is written as its number.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.end()),
            (std::vector<std::string>{"Game.Jump=Space", "Game.Crouch=LeftControl", "Game.Use=E", "Odd=1"}));

  // Removes the first manager right away, so the second one starts alone and can get the bindings
  // from nowhere but the file.
  engine::Object::DestroyImmediate(settings->gameObject());
  // "Odd=1" is kept in the file but reads as no binding, as 1 names no key.
  SettingsManager* reread = Start();
  // Copied into a vector because its equality also compares the order, which a lookup by key would
  // not check.
  std::vector<std::pair<std::u16string, engine::KeyCode>> bindings(reread->get_KeyBindings().begin(),
                                                                     reread->get_KeyBindings().end());
  EXPECT_EQ(bindings, (std::vector<std::pair<std::u16string, engine::KeyCode>>{
                          {u"Game.Jump", engine::KeyCode::Space},
                          {u"Game.Crouch", engine::KeyCode::LeftControl},
                          {u"Game.Use", engine::KeyCode::E},
                      }));
}

TEST_F(SettingsManagerTest, ParsersRefuseEmptyText) {
  // The starting values differ from the numbers parsed below, so 1.5 and -3 can't be leftovers.
  bool flag = true;
  float number = 7.0f;
  int whole = 7;
  EXPECT_FALSE(SettingsManager::TryParseBool(u"", flag));
  EXPECT_FALSE(SettingsManager::TryParseFloat(u"", number));
  EXPECT_FALSE(SettingsManager::TryParseInt(u"", whole));
  EXPECT_TRUE(SettingsManager::TryParseFloat(u"1.5", number));
  EXPECT_EQ(number, 1.5f);
  EXPECT_TRUE(SettingsManager::TryParseInt(u"-3", whole));
  EXPECT_EQ(whole, -3);
}

}  // namespace
