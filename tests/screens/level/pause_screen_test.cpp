// The level's pause screen and the font of its panel: the font keeps its face and glyph
// material (an OwnedFont, whose own teardown orders its tests cover) when the screen's
// component goes first, and the whole screen takes them with it. Run under the
// sanitizers, a font left with freed resources shows as a read of freed memory.
#include "screens/level/pause_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/ref.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "framework/audio_manager.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "screens/level/pause_menu.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/df_slider.h"
#include "ui/core/df_gui_manager.h"
#include "ui/support/font_resources.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/fonts/owned_font.h"

namespace {

class PauseScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePersistentManagers();
    player.Step();
    StartLevel();
    ASSERT_NE(screen->get_Manager(), nullptr);
    auto* font = dynamic_cast<dfDynamicFont*>(screen->get_Manager()->get_DefaultFont());
    ASSERT_NE(font, nullptr) << "the panel's text has the system's face";
    watched.Watch(font);
    player.Step();
  }

  // A level's pause menu and its screen, as a level starts; the menu fills the panel's
  // sliders in its first frame.
  void StartLevel() {
    menu = engine::GameObject::Create("level")->AddComponent<PauseMenu>();
    // The screen is built when it wakes, after it has been given its menu.
    engine::GameObject* object = engine::GameObject::Create("PauseScreen");
    object->SetActive(false);
    screen = object->AddComponent<PauseScreen>();
    screen->set_Menu(menu);
    object->SetActive(true);
  }

  engine::Player player;
  PauseMenu* menu = nullptr;
  PauseScreen* screen = nullptr;
  uitest::FontResources watched;
};

TEST_F(PauseScreenTest, TheFontOutlivesTheScreenComponentWithItsFaceAndMaterial) {
  const engine::Ref<PauseScreen> gone = screen;
  engine::Object::Destroy(screen);
  player.Step();
  ASSERT_FALSE(gone) << "the screen's component is gone";
  watched.ExpectWhole();
  // The panel still pauses and draws its text.
  menu->TogglePause();
  for (int i = 0; i < 3; ++i) player.Step();
  watched.ExpectWhole();
}

TEST_F(PauseScreenTest, TheWholeScreenTakesItsFontAndResourcesWithIt) {
  EXPECT_NE(watched.font->GetComponent<OwnedFont>(), nullptr) << "kept on the font's own object";
  engine::Object::Destroy(screen->gameObject());
  player.Step();
  watched.ExpectAllGone();
}

// The panel reads in the player's language, the shelter's and the level's alike (one
// builder): its title, captions and buttons were English whatever the settings said.
TEST_F(PauseScreenTest, ThePanelReadsInThePlayersLanguage) {
  const struct {
    int language;
    std::vector<std::u16string> captions;
    std::u16string title, resume, quit;
  } cases[] = {
      {0, {u"Music", u"Sound", u"Camera"}, u"Paused", u"Resume", u"Quit"},
      {1, {u"Musik", u"Geräusche", u"Kamera"}, u"Pausiert", u"Weiter", u"Beenden"},
  };
  SettingsManager* settings = SettingsManager::Instance();
  ASSERT_NE(settings, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // A screen built in the language, as a level starts in it.
    engine::Object::Destroy(screen->gameObject());
    player.Step();
    settings->set_LanguageIndex(c.language);
    // The game's own texts, as the start applies them.
    settings->Apply();
    engine::GameObject* object = engine::GameObject::Create("PauseScreen");
    object->SetActive(false);
    screen = object->AddComponent<PauseScreen>();
    screen->set_Menu(menu);
    object->SetActive(true);
    player.Step();
    engine::GameObject* panel = engine::GameObject::Find("PausePanel");
    ASSERT_NE(panel, nullptr);
    std::vector<std::u16string> captions;
    for (dfLabel* label : panel->GetComponentsInChildren<dfLabel>(true)) {
      if (label->gameObject()->name() == "Caption") captions.push_back(label->get_Text());
    }
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(panel->transform()->Find("PauseTitle")->GetComponent<dfLabel>()->get_Text(), c.title);
    EXPECT_EQ(panel->transform()->Find("Resume")->GetComponent<dfButton>()->get_Text(), c.resume);
    EXPECT_EQ(panel->transform()->Find("Quit")->GetComponent<dfButton>()->get_Text(), c.quit);
  }
  settings->set_LanguageIndex(0);
}

// The panel's sliders are the player's settings: a move reaches the settings at once
// (the volumes the audio too), and the settings file holds it once the panel closes, so
// the next start has it. They moved nothing: the menu's page and the next start showed
// the values of before.
TEST_F(PauseScreenTest, ThePanelsSlidersSetTheSettingsAndTheFileKeepsThemAfterResume) {
  SettingsManager* settings = SettingsManager::Instance();
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(audio, nullptr);
  settings->DeleteSettingsFile();
  const struct {
    std::u16string_view slider;
    float moved;
    float (SettingsManager::*setting)() const;
    float (AudioManager::*heard)() const;
  } cases[] = {
      {PauseMenu::kMusicSliderName, 0.35f, &SettingsManager::get_MusicVolume, &AudioManager::get_MusicVolume},
      {PauseMenu::kSoundSliderName, 0.55f, &SettingsManager::get_EffectsVolume, &AudioManager::get_EffectsVolume},
      {PauseMenu::kCameraSliderName, 0.8f, &SettingsManager::get_CameraSensitivity, nullptr},
  };
  menu->TogglePause();
  player.Step();
  EXPECT_FALSE(std::filesystem::exists(SettingsManager::GetSettingsPath())) << "pausing writes nothing";
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::ToUtf8(c.slider));
    engine::GameObject* object = engine::GameObject::Find(engine::ToUtf8(c.slider));
    ASSERT_NE(object, nullptr);
    auto* slider = object->GetComponent<dfSlider>();
    ASSERT_NE(slider, nullptr);
    slider->set_Value(c.moved);
    EXPECT_FLOAT_EQ((settings->*c.setting)(), c.moved);
    if (c.heard != nullptr) {
      EXPECT_FLOAT_EQ((audio->*c.heard)(), c.moved);
    }
  }
  menu->TogglePause();
  player.Step();
  // The next start reads the file.
  settings->set_MusicVolume(1.0f);
  settings->set_EffectsVolume(1.0f);
  settings->set_CameraSensitivity(SettingsManager::kDefaultCameraSensitivity);
  ASSERT_TRUE(settings->ReadSettings(SettingsManager::GetSettingsPath(), false));
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::ToUtf8(c.slider));
    EXPECT_FLOAT_EQ((settings->*c.setting)(), c.moved);
  }
}

// A pause that moves nothing leaves the settings and their file as they were: the
// sliders filled at the level's start show the stored values as they are.
TEST_F(PauseScreenTest, APauseThatMovesNoSliderKeepsTheSettingsAndWritesNothing) {
  SettingsManager* settings = SettingsManager::Instance();
  ASSERT_NE(settings, nullptr);
  settings->DeleteSettingsFile();
  settings->set_MusicVolume(0.126f);
  settings->set_EffectsVolume(0.0f);
  settings->set_CameraSensitivity(0.333f);
  // As the start applies them: the resume takes the volumes back from the audio.
  settings->ApplyMusicVolume();
  settings->ApplyEffectsVolume();
  engine::Object::Destroy(menu->gameObject());
  engine::Object::Destroy(screen->gameObject());
  player.Step();
  StartLevel();
  player.Step();
  menu->TogglePause();
  player.Step();
  menu->TogglePause();
  player.Step();
  EXPECT_FLOAT_EQ(settings->get_MusicVolume(), 0.126f);
  EXPECT_FLOAT_EQ(settings->get_EffectsVolume(), 0.0f);
  EXPECT_FLOAT_EQ(settings->get_CameraSensitivity(), 0.333f);
  EXPECT_FALSE(std::filesystem::exists(SettingsManager::GetSettingsPath()));
}

}  // namespace
