// The level's pause screen and the font of its panel: the font keeps its face and glyph
// material for as long as it lasts, whichever of the screen's component, its object and
// the font's own object goes first, and they go with the font. Run under the sanitizers,
// a font left with freed resources shows as a read of freed memory.
#include "screens/level/pause_screen.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/ref.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/transform.h"
#include "framework/startup.h"
#include "screens/level/owned_font.h"
#include "screens/level/pause_menu.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/fonts/df_dynamic_font.h"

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
    font = dynamic_cast<dfDynamicFont*>(screen->get_Manager()->get_DefaultFont());
    ASSERT_NE(font, nullptr) << "the panel's text has the system's face";
    face = font->get_BaseFont();
    glyphs = font->get_Material();
    player.Step();
  }

  // The font still draws: its face and material are the ones it was given, alive, and
  // it measures a text with the face.
  void ExpectFontWhole() {
    ASSERT_TRUE(font);
    EXPECT_TRUE(face) << "the face lives while its font does";
    EXPECT_TRUE(glyphs);
    EXPECT_EQ(font->get_BaseFont(), face.get());
    EXPECT_TRUE(font->get_IsValid());
    EXPECT_GT(font->MeasureText(u"Resume", font->get_FontSize(), engine::FontStyle::Normal).x, 0.0f);
  }

  engine::Player player;
  PauseMenu* menu = nullptr;
  PauseScreen* screen = nullptr;
  engine::Ref<dfDynamicFont> font;
  engine::Ref<engine::Font> face;
  engine::Ref<engine::Material> glyphs;
};

TEST_F(PauseScreenTest, TheFontOutlivesTheScreenComponentWithItsFaceAndMaterial) {
  const engine::Ref<PauseScreen> gone = screen;
  engine::Object::Destroy(screen);
  player.Step();
  ASSERT_FALSE(gone) << "the screen's component is gone";
  ExpectFontWhole();
  // The panel still pauses and draws its text.
  menu->TogglePause();
  for (int i = 0; i < 3; ++i) player.Step();
  ExpectFontWhole();
}

TEST_F(PauseScreenTest, AFontTakenOutOfTheScreenKeepsItsResourcesAfterTheScreenGoes) {
  const engine::Ref<engine::GameObject> screenObject = screen->gameObject();
  font->transform()->SetParent(nullptr);
  engine::Object::Destroy(screenObject.get());
  player.Step();
  ASSERT_FALSE(screenObject);
  ExpectFontWhole();
  // And they go with the font's object.
  engine::Object::Destroy(font->gameObject());
  player.Step();
  EXPECT_FALSE(font);
  EXPECT_FALSE(face);
  EXPECT_FALSE(glyphs);
}

TEST_F(PauseScreenTest, TheWholeScreenTakesItsFontAndResourcesWithIt) {
  EXPECT_NE(font->GetComponent<OwnedFont>(), nullptr) << "kept on the font's own object";
  engine::Object::Destroy(screen->gameObject());
  player.Step();
  EXPECT_FALSE(font);
  EXPECT_FALSE(face);
  EXPECT_FALSE(glyphs);
}

}  // namespace
