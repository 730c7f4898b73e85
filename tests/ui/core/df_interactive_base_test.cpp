/*
 * Tests how an interactive control looks: which atlas it takes, which sprite and colour its state
 * selects, how a sprite affects its size and what it draws. The fixture gives the manager an atlas
 * of three sprites and adds one control of zero size. Tests change that control through its
 * setters, then read the choice through a small subclass or run a frame and look at what was
 * drawn.
 */
#include "ui/core/df_interactive_base.h"

#include <gtest/gtest.h>

#include "ui/core/df_sprite_renderers.h"
#include "ui/support/atlas_fixtures.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using uitest::UiScene;

// Makes the sprite and colour choices readable from the tests by calling getBackgroundSprite and
// getActiveColor from inside a subclass.
class TestButton : public dfInteractiveBase {
 public:
  const dfAtlasItem* Background() { return getBackgroundSprite(); }
  engine::Color32 ActiveColor() { return getActiveColor(); }
};

dfAtlas* MakeAtlas(const char* name) {
  const Vector2 size(32.0f, 16.0f);
  return uitest::MakeAtlas(name, {uitest::AtlasSprite("plain", size),
                                  uitest::AtlasSprite("sliced", size, engine::RectOffset(4, 4, 2, 2)),
                                  uitest::AtlasSprite("off", size)});
}

class dfInteractiveBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    first = MakeAtlas("first");
    // The manager gets its atlas before the control exists, so the control finds this one whenever
    // it first looks.
    scene.manager->set_DefaultAtlas(first);
    button = scene.Add<TestButton>(0, 0, 0, 0);
  }
  UiScene scene;
  dfAtlas* first = nullptr;
  TestButton* button = nullptr;
};

TEST_F(dfInteractiveBaseTest, TakesTheManagersAtlasOnceAndKeepsIt) {
  EXPECT_EQ(button->get_Atlas(), first);
  scene.manager->set_DefaultAtlas(MakeAtlas("second"));
  EXPECT_EQ(button->get_Atlas(), first);
}

TEST_F(dfInteractiveBaseTest, ABackgroundSpriteSizesOnlyAnEmptyControl) {
  button->set_BackgroundSprite("plain");
  EXPECT_EQ(button->get_Size().x, 32.0f);
  EXPECT_EQ(button->get_Size().y, 16.0f);
  // A width of 10 with no height already counts as sized, so the sprite's width of 32 must not
  // replace it.
  TestButton* wide = scene.Add<TestButton>(0, 0, 10, 0);
  wide->set_BackgroundSprite("plain");
  EXPECT_EQ(wide->get_Size().x, 10.0f);
}

TEST_F(dfInteractiveBaseTest, TheSpriteAndColourFollowTheState) {
  button->set_BackgroundSprite("plain");
  button->set_DisabledColor(engine::Color32(9, 9, 9, 255));
  button->set_Color(engine::Color32(200, 100, 50, 255));
  // Focused with no focus sprite: the background.
  button->Focus();
  ASSERT_TRUE(button->get_HasFocus());
  EXPECT_EQ(button->Background()->name, "plain");
  button->set_FocusSprite("sliced");
  EXPECT_EQ(button->Background()->name, "sliced");
  button->Unfocus();

  button->Disable();
  // No disabled sprite in the atlas: the background in the disabled colour.
  button->set_DisabledSprite("missing");
  EXPECT_EQ(button->Background()->name, "plain");
  EXPECT_EQ(button->ActiveColor(), engine::Color32(9, 9, 9, 255));
  // A disabled sprite carries the look itself: the normal colour.
  button->set_DisabledSprite("off");
  EXPECT_EQ(button->Background()->name, "off");
  EXPECT_EQ(button->ActiveColor(), engine::Color32(200, 100, 50, 255));
  // Disabled controls fall back to their own focus flag.
  EXPECT_FALSE(button->get_CanFocus());
}

TEST_F(dfInteractiveBaseTest, SlicedBordersRaiseTheMinimumSize) {
  button->set_BackgroundSprite("sliced");
  // The borders must fit side by side: 4 + 4 = 8 across and 2 + 2 = 4 down.
  const Vector2 minimum = button->CalculateMinimumSize();
  EXPECT_GE(minimum.x, 8.0f);
  EXPECT_GE(minimum.y, 4.0f);
  button->set_Size(Vector2(2.0f, 2.0f));
  EXPECT_GE(button->get_Size().x, 8.0f);
}

TEST_F(dfInteractiveBaseTest, DrawsItsBackgroundWithTheAtlasMaterial) {
  button->set_BackgroundSprite("plain");
  scene.Frame();
  EXPECT_EQ(scene.manager->get_TotalDrawCalls(), 1);
  EXPECT_EQ(scene.manager->get_TotalTriangles(), 2);
}

// Counts the calls the background makes, by the kind of sprite drawn.
int plainCalls = 0, slicedCalls = 0;
void CountPlain(dfRenderData&, RenderOptions&) { ++plainCalls; }
void CountSliced(dfRenderData&, RenderOptions&) { ++slicedCalls; }

TEST_F(dfInteractiveBaseTest, DrawsItsBackgroundThroughTheRegisteredSpriteRenderers) {
  // The registry outlives the test, so the renderers found here are kept and put back at the end;
  // otherwise later tests would draw through the counters.
  const auto plain = dfSpriteRenderers::Get(dfSpriteRenderers::Kind::Plain);
  const auto sliced = dfSpriteRenderers::Get(dfSpriteRenderers::Kind::Sliced);
  dfSpriteRenderers::Register(dfSpriteRenderers::Kind::Plain, &CountPlain);
  dfSpriteRenderers::Register(dfSpriteRenderers::Kind::Sliced, &CountSliced);
  button->set_BackgroundSprite("plain");
  scene.Frame();
  // The second frame must reach the sliced counter alone: plain stays at 1, and a background not
  // rebuilt after the sprite change would leave sliced at 0.
  button->set_BackgroundSprite("sliced");
  scene.Frame();
  dfSpriteRenderers::Register(dfSpriteRenderers::Kind::Plain, plain);
  dfSpriteRenderers::Register(dfSpriteRenderers::Kind::Sliced, sliced);
  EXPECT_EQ(plainCalls, 1);
  EXPECT_EQ(slicedCalls, 1);
}

}  // namespace
