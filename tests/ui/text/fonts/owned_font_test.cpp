// A dynamic font made with its own face and glyph material: it keeps both for as long as
// it lasts, whichever of its parent and its own object goes first, and they go with it.
// Run under the sanitizers, a font left with freed resources shows as a read of freed
// memory; here it also shows as a font whose face has gone.
#include "ui/text/fonts/owned_font.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/ref.h"
#include "engine/render/shader.h"
#include "engine/transform.h"
#include "ui/support/font_resources.h"
#include "ui/text/fonts/df_dynamic_font.h"

namespace {

class OwnedFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = engine::GameObject::Create("Screen");
    std::string error;
    dfDynamicFont* font = OwnedFont::Create(parent->transform(), "ScreenFont", 24, &error);
    ASSERT_NE(font, nullptr) << error;
    watched.Watch(font);
    player.Step();
  }

  engine::Player player;
  engine::Ref<engine::GameObject> parent;
  uitest::FontResources watched;
};

TEST_F(OwnedFontTest, MakesANamedChildFontReadyToDraw) {
  dfDynamicFont* font = watched.font.get();
  EXPECT_EQ(font->gameObject()->name(), "ScreenFont");
  EXPECT_EQ(font->transform()->parent(), parent->transform());
  const auto* owned = font->GetComponent<OwnedFont>();
  ASSERT_NE(owned, nullptr) << "kept on the font's own object";
  EXPECT_EQ(owned->get_Face(), watched.face.get());
  EXPECT_EQ(owned->get_Glyphs(), watched.glyphs.get());
  EXPECT_EQ(font->get_FontSize(), 24);
  EXPECT_EQ(font->get_LineHeight(), watched.face->lineHeight());
  EXPECT_EQ(font->get_Material()->shader(), engine::Shader::Find(engine::Shader::kUnlitTextName));
  watched.ExpectWhole();
}

TEST_F(OwnedFontTest, AFontTakenOutOfItsParentKeepsItsResourcesAfterTheParentGoes) {
  watched.font->transform()->SetParent(nullptr);
  engine::Object::Destroy(parent.get());
  player.Step();
  ASSERT_FALSE(parent);
  watched.ExpectWhole();
  // And they go with the font's object.
  engine::Object::Destroy(watched.font->gameObject());
  player.Step();
  watched.ExpectAllGone();
}

TEST_F(OwnedFontTest, TheFontsObjectTakesItsResourcesWithItWhileTheParentStays) {
  engine::Object::Destroy(watched.font->gameObject());
  player.Step();
  ASSERT_TRUE(parent);
  watched.ExpectAllGone();
}

TEST_F(OwnedFontTest, TheParentTakesItsFontAndResourcesWithIt) {
  engine::Object::Destroy(parent.get());
  player.Step();
  watched.ExpectAllGone();
}

}  // namespace
