/*
 * Starts the persistent managers inside an engine::Player, and once more in the built game as a
 * child process, and checks what they make of a settings file. Where a test needs a file, it
 * writes one to SettingsManager::GetSettingsPath() before the scene loads, because the managers
 * read it as they start. A few frames then let the scene load, and the managers are reached
 * through their static Instance accessors. The last test repeats the start-up in one process to
 * show that ProfileStore joins last and goes away with its player.
 */
#include "framework/startup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/file_io.h"
#include "engine/platform/system_info.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/game_object.h"
#include "framework/audio_manager.h"
#include "framework/framework_names.h"
#include "framework/log_buffer.h"
#include "framework/profile_store.h"
#include "framework/scene_loading_manager.h"
#include "framework/settings_manager.h"
#include "support/cat.h"

namespace {

// The same text is the input and the expected content afterwards, so a rewrite that changes a key,
// the order or the number format shows as a difference. Both volumes are exact in binary, which
// lets the float checks use EXPECT_EQ.
constexpr const char* kSettings = "Language=DE\nEffectsVolume=0.75\nMusicVolume=0.5\nOption7=True\n";

TEST(PersistentManagers, StartUpReadsAndAppliesTheSettingsFileWithoutRewritingIt) {
  // The returned value converts to true on failure, so ASSERT_FALSE stops the test when the file
  // could not be written.
  ASSERT_FALSE(engine::WriteFileAtomic(SettingsManager::GetSettingsPath(), kSettings));
  engine::Player player;
  engine::SceneManager::RegisterScene("Startup", [](engine::Scene) { CreatePersistentManagers(); });
  engine::SceneManager::LoadScene("Startup");
  player.RunFrames(5);

  SettingsManager* settings = SettingsManager::Instance();
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(AudioManager::Instance(), nullptr);
  EXPECT_NE(SceneLoadingManager::Instance(), nullptr);
  EXPECT_NE(LogBuffer::get_Instance(), nullptr);
  EXPECT_EQ(settings->GetLanguageCodes(), (std::vector<std::u16string>{u"EN", u"DE"}));
  EXPECT_EQ(settings->GetLanguageCode(), u"DE");
  EXPECT_EQ(settings->get_Localization().GetText(u"SETTINGS_TITLE"), u"Einstellungen");
  EXPECT_EQ(AudioManager::Instance()->get_EffectsVolume(), 0.75f);
  EXPECT_EQ(AudioManager::Instance()->get_MusicVolume(), 0.5f);
  EXPECT_TRUE(settings->get_Option7());
  EXPECT_NE(settings->get_Achievements().FindAchievement(u"ACH_GOALS_EASY"), nullptr);

  // Switching languages shows at once in every lookup.
  settings->NextLanguage();
  // German is the second of two languages, so stepping on from it wraps round to English.
  settings->Apply();
  EXPECT_EQ(settings->get_Localization().GetText(u"SETTINGS_TITLE"), u"Settings");
  // The file still says DE while the running language is English: applying a choice does not save
  // it.
  EXPECT_EQ(engine::ReadFile(SettingsManager::GetSettingsPath()).value_or(""), kSettings);
}

TEST(PersistentManagers, NoFileTakesTheDeviceLanguageAndWritesNone) {
  // The override has to stand before the managers start, since the language is chosen then.
  engine::SystemInfo::SetSystemLanguage(engine::SystemLanguage::German);
  engine::Player player;
  engine::SceneManager::RegisterScene("Startup", [](engine::Scene) { CreatePersistentManagers(); });
  engine::SceneManager::LoadScene("Startup");
  player.RunFrames(3);
  ASSERT_NE(SettingsManager::Instance(), nullptr);
  EXPECT_EQ(SettingsManager::Instance()->get_Localization().GetText(u"LOADING"), u"Wird geladen...");
  EXPECT_FALSE(engine::ReadFile(SettingsManager::GetSettingsPath()).has_value());
  engine::SystemInfo::ClearSystemLanguage();
}

// The built game, next to this test program in the build tree.
std::filesystem::path GameExecutable() {
  // The overload with an error code does not throw; if the link cannot be read, the path stays
  // empty and the result is relative to the working directory.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // The first parent_path drops the program's name and the second its folder: /build/tests/runner
  // leads to /build/app/shelter.
  return self.parent_path().parent_path() / "app" / "shelter";
}

TEST(PersistentManagers, HeadlessRunOfTheGameLeavesASettingsFilePlacedBeforehandUnchanged) {
  const std::filesystem::path game = GameExecutable();
  ASSERT_TRUE(std::filesystem::exists(game)) << "build the shelter target first: " << game;
  ASSERT_FALSE(engine::WriteFileAtomic(SettingsManager::GetSettingsPath(), kSettings));
  const std::filesystem::path log = SettingsManager::GetSettingsPath().parent_path() / "run.log";
  // SHELTER_DATA_DIR is inherited: the game reads the same private folder.
  const std::string command = test_support::Cat("'", game.string()) + "' --headless --frames 60 > '" + log.string() + "' 2>&1";
  // A status of 0 means that the shell and the game ended normally; on failure the captured output
  // is printed.
  EXPECT_EQ(std::system(command.c_str()), 0) << engine::ReadFile(log).value_or("");
  EXPECT_EQ(engine::ReadFile(SettingsManager::GetSettingsPath()).value_or(""), kSettings);
  const std::string output = engine::ReadFile(log).value_or("");
  EXPECT_EQ(output.find("error: "), std::string::npos) << output;  // the managers start cleanly
}

TEST(PersistentManagers, EveryPlayerOfAProcessGetsTheProgressStoreAfterTheOtherManagers) {
  // Three players in a row reveal static state that one run leaves behind for the next.
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    engine::Player player;
    RegisterStartupScene();
    engine::SceneManager::LoadScene(framework_names::kStartupSceneName);
    player.RunFrames(3);
    ProfileStore* profile = ProfileStore::Instance();
    ASSERT_NE(profile, nullptr);
    engine::GameObject* managers = engine::GameObject::FindWithTag(framework_names::kManagersTag);
    ASSERT_NE(managers, nullptr);
    EXPECT_EQ(profile->gameObject(), managers);
    // Last on the managers object: it joined once the others had woken.
    EXPECT_EQ(managers->GetComponentAt(managers->componentCount() - 1), profile);
    EXPECT_NE(managers->GetComponent<LogBuffer>(), nullptr);
    // A second store left by an earlier round would make this 2.
    EXPECT_EQ(engine::Object::FindObjectsOfType<ProfileStore>().size(), 1u);
  }
  // The last player ended with its loop round, and the accessor gives null afterwards, not a stale
  // pointer.
  EXPECT_EQ(ProfileStore::Instance(), nullptr);
}

}  // namespace
