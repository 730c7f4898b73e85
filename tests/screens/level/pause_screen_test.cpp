// The level's pause screen and the font of its panel: the font keeps its face and glyph
// material (an OwnedFont, whose own teardown orders its tests cover) when the screen's
// component goes first, and the whole screen takes them with it. Run under the
// sanitizers, a font left with freed resources shows as a read of freed memory.
#include "screens/level/pause_screen.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "framework/startup.h"
#include "screens/level/pause_menu.h"
#include "ui/core/df_gui_manager.h"
#include "ui/support/font_resources.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/owned_font.h"

namespace {

class PauseScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePersistentManagers();
    player.Step();
    menu = engine::GameObject::Create("level")->AddComponent<PauseMenu>();
    // The screen is built when it wakes, after it has been given its menu.
    engine::GameObject* object = engine::GameObject::Create("PauseScreen");
    object->SetActive(false);
    screen = object->AddComponent<PauseScreen>();
    screen->set_Menu(menu);
    object->SetActive(true);
    ASSERT_NE(screen->get_Manager(), nullptr);
    auto* font = dynamic_cast<dfDynamicFont*>(screen->get_Manager()->get_DefaultFont());
    ASSERT_NE(font, nullptr) << "the panel's text has the system's face";
    watched.Watch(font);
    player.Step();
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

}  // namespace
