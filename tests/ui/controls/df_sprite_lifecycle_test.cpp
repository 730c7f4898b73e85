// The sprite control's atlas resources, localization and text.
#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/render/texture2d.h"
#include "engine/resources.h"
#include "ui/controls/df_sprite.h"
#include "ui/support/atlas_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/df_language_manager.h"

namespace {

// The helper's name is that of the object, not of an atlas image, so sprites start without one.
// The explicit atlas takes the place of a manager default, which isn't set here.
class dfSpriteLifecycleTest : public testing::Test {
 protected:
  dfSprite* Sprite(dfAtlas* atlas, const char* name) {
    dfSprite* sprite = scene.Add<dfSprite>(0, 0, 20, 20, nullptr, name);
    sprite->set_Atlas(atlas);
    return sprite;
  }
  uitest::UiScene scene;
};

TEST_F(dfSpriteLifecycleTest, StartLoadsTheAtlasAndADestroyedSpriteLeavesItToTheOthers) {
  // The atlas is put together by hand and LoadResources isn't called, since the test needs one
  // that has no material until a sprite starts.
  dfAtlas* atlas = engine::GameObject::Create("unloaded")->AddComponent<dfAtlas>();
  atlas->set_Texture(std::make_shared<engine::Texture2D>(16, 16));
  atlas->AddItems({uitest::AtlasSprite("dot", {4, 4})});
  ASSERT_EQ(atlas->get_Material(), nullptr);
  dfSprite* first = Sprite(atlas, "first");
  dfSprite* second = Sprite(atlas, "second");
  // The first frame starts both sprites, and that loads the atlas.
  scene.Frame();
  ASSERT_NE(atlas->get_Material(), nullptr);
  EXPECT_NE(atlas->get_Material()->mainTexture(), nullptr);
  // Destroy takes effect at the end of a frame, so the release can only be seen after another one
  // has run.
  engine::Object::Destroy(first->gameObject());
  scene.Frame();
  ASSERT_NE(atlas->get_Material(), nullptr);  // the second sprite still draws with it
  EXPECT_NE(atlas->get_Material()->mainTexture(), nullptr);
  second->set_SpriteName("dot");
  EXPECT_EQ(second->Render()->Material.get(), atlas->get_Material());
}

// The name is a key until localization is switched on; then reading it gives the table's entry for
// the loaded language.
TEST_F(dfSpriteLifecycleTest, LocalizingLooksTheNameUpAndToStringNamesIt) {
  auto* languages = scene.manager->gameObject()->AddComponent<dfLanguageManager>();
  languages->set_DataFile(std::make_shared<engine::TextAsset>("table", "KEY,EN,DE\nflag,flag-en,flag-de\n"));
  languages->LoadLanguage(dfLanguageCode::EN);
  // The atlas holds only the translated names, so "flag" itself matches no image.
  dfAtlas* atlas = uitest::MakeAtlas("flags", {uitest::AtlasSprite("flag-en", {4, 4}), uitest::AtlasSprite("flag-de", {4, 4})});
  dfSprite* sprite = Sprite(atlas, "banner");
  EXPECT_EQ(sprite->ToString(), "banner");
  sprite->set_SpriteName("flag");
  EXPECT_EQ(sprite->get_SpriteName(), "flag");  // not localized yet
  sprite->set_IsLocalized(true);
  EXPECT_EQ(sprite->get_SpriteName(), "flag-en");
  EXPECT_EQ(sprite->ToString(), "banner (flag-en)");
}

}  // namespace
