// The sprite as a control: its properties, the atlas it takes from the GUI manager and
// the quad it draws from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/support/atlas_fixtures.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using uitest::UiScene;

// Three 32 x 16 sprites: one without a border, one with 4, 6, 2 and 3 pixels at left, right, top
// and bottom, and one with borders at the left and right only.
dfAtlas* MakeAtlas(const char* name) {
  const Vector2 size(32.0f, 16.0f);
  return uitest::MakeAtlas(name, {uitest::AtlasSprite("plain", size),
                                  uitest::AtlasSprite("sliced", size, engine::RectOffset(4, 6, 2, 3)),
                                  uitest::AtlasSprite("edge", size, engine::RectOffset(4, 6, 0, 0))});
}

// The sprite starts with no size, so that naming an image can size it, and it is given no atlas
// directly: the manager's default has to reach it.
class dfSpriteControlTest : public testing::Test {
 protected:
  void SetUp() override {
    atlas = MakeAtlas("atlas");
    scene.manager->set_DefaultAtlas(atlas);
    sprite = scene.Add<dfSprite>(0, 0, 0, 0);
  }
  UiScene scene;
  dfAtlas* atlas = nullptr;
  dfSprite* sprite = nullptr;
};

// Once the sprite has taken the default atlas it keeps it, so a later change of the manager's
// default doesn't swap the images of existing controls.
TEST_F(dfSpriteControlTest, StartsWholeAndTakesTheManagersAtlasOnce) {
  EXPECT_EQ(sprite->get_FillAmount(), 1.0f);
  EXPECT_EQ(sprite->get_Flip(), dfSpriteFlip::None);
  EXPECT_FALSE(sprite->get_InvertFill());
  EXPECT_EQ(sprite->get_SpriteInfo(), nullptr);
  EXPECT_EQ(sprite->get_Atlas(), atlas);
  scene.manager->set_DefaultAtlas(MakeAtlas("other"));
  EXPECT_EQ(sprite->get_Atlas(), atlas);
}

// The image's size is taken only by a control that has none; a control of 10 x 10 stays that way.
TEST_F(dfSpriteControlTest, ASpriteNameSizesAnEmptyControlAndIsAnnounced) {
  std::vector<std::u16string> names;
  sprite->SpriteNameChanged.AddListener([&names](dfControl*, std::u16string name) { names.push_back(name); });
  sprite->set_SpriteName("plain");
  ASSERT_NE(sprite->get_SpriteInfo(), nullptr);
  EXPECT_EQ(sprite->get_SpriteInfo()->name, "plain");
  EXPECT_TRUE(sprite->get_Size() == Vector2(32.0f, 16.0f));
  // Repeating the name is no change and isn't announced. An unknown name is one, and it clears the
  // sprite info but leaves the size from the earlier image, so the list ends with two names for
  // three calls.
  sprite->set_SpriteName("plain");
  sprite->set_SpriteName("missing");
  EXPECT_EQ(sprite->get_SpriteInfo(), nullptr);
  EXPECT_TRUE(sprite->get_Size() == Vector2(32.0f, 16.0f));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"plain", u"missing"}));

  dfSprite* sized = scene.Add<dfSprite>(0, 0, 10, 10);
  sized->set_SpriteName("plain");
  EXPECT_TRUE(sized->get_Size() == Vector2(10.0f, 10.0f));
}

TEST_F(dfSpriteControlTest, FillAmountIsClampedAndNearlyEqualValuesChangeNothing) {
  const struct Row {
    float set;
    float expected;
  } rows[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {0.5f, 0.5f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    sprite->set_FillAmount(row.set);
    EXPECT_EQ(sprite->get_FillAmount(), row.expected);
  }
  // The rows leave the amount at 0.5. An unchanged version shows that the control wasn't marked as
  // changed by the second assignment.
  const int version = sprite->get_Version();
  sprite->set_FillAmount(0.5f + 1e-9f);
  EXPECT_EQ(sprite->get_Version(), version);
}

// The minimum is the sum of facing borders, 4 + 6 = 10 wide and 2 + 3 = 5 high. The "edge" sprite
// has 10 pixels of side border but none above or below, and gives no minimum at all.
TEST_F(dfSpriteControlTest, MinimumSizeFollowsTheSpritesBorders) {
  const struct Row {
    const char* sprite;
    Vector2 minimum;
  } rows[] = {{"missing", {0.0f, 0.0f}}, {"plain", {0.0f, 0.0f}}, {"edge", {0.0f, 0.0f}}, {"sliced", {10.0f, 5.0f}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sprite);
    sprite->set_SpriteName(row.sprite);
    EXPECT_TRUE(sprite->CalculateMinimumSize() == row.minimum);
  }
}

// Flipping mirrors the texture coordinates only, so a half fill still keeps the left part of the
// quad. Inverting the fill keeps the right part: same width, but the first vertex moves in by 16
// pixels.
TEST_F(dfSpriteControlTest, DrawsItsQuadFlippedAndFilled) {
  sprite->set_SpriteName("plain");
  sprite->set_Color(engine::Color32(200, 100, 50, 255));
  sprite->set_Flip(dfSpriteFlip::FlipHorizontal);
  sprite->set_FillAmount(0.5f);
  dfRenderData* data = sprite->Render();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Material.get(), atlas->get_Material());
  ASSERT_EQ(data->Vertices.Count(), 4);
  // Vertices are in world units while sizes are in pixels, so expected distances are multiplied by
  // this factor.
  const float p = sprite->PixelsToUnits();
  // Half of the 32 pixels from the left edge.
  EXPECT_NEAR(data->Vertices[1].x - data->Vertices[0].x, 16.0f * p, 1e-6f);
  // Mirrored: the first vertex takes the right edge's u.
  EXPECT_GT(data->UV[0].x, data->UV[1].x);
  EXPECT_TRUE(data->Colors[0] == engine::Color32(200, 100, 50, 255));

  sprite->set_InvertFill(true);
  data = sprite->Render();
  ASSERT_NE(data, nullptr);
  EXPECT_NEAR(data->Vertices[1].x - data->Vertices[0].x, 16.0f * p, 1e-6f);
  EXPECT_NEAR(data->Vertices[0].x, 16.0f * p, 1e-6f);

  // A zero fill still returns render data, just without vertices, so callers have to check the
  // count as well as the pointer.
  sprite->set_FillAmount(0.0f);
  data = sprite->Render();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Vertices.Count(), 0);
}

// Sprites share their atlas's material: destroying one must not take it from the others.
TEST_F(dfSpriteControlTest, OnlyTheLastSpriteOnAnAtlasUnloadsIt) {
  // The count is kept per atlas: the fixture's sprite and this one share the first, and the third
  // belongs to the other.
  dfSprite* second = scene.Add<dfSprite>(0, 0, 10, 10);
  dfAtlas* other = MakeAtlas("other");
  dfSprite* third = scene.Add<dfSprite>(0, 0, 10, 10);
  // The atlas is switched before the first frame, so the third sprite is counted for the other
  // atlas alone.
  third->set_Atlas(other);
  scene.Frame();
  EXPECT_EQ(dfSprite::LoadedSpriteCount(atlas), 2);
  EXPECT_EQ(dfSprite::LoadedSpriteCount(other), 1);

  // This takes the count from 2 to 1, so the material stays and the remaining sprite can still
  // draw its 4 vertices.
  engine::Object::DestroyImmediate(second->gameObject());
  EXPECT_NE(atlas->get_Material(), nullptr);
  sprite->set_SpriteName("plain");
  dfRenderData* data = sprite->Render();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Vertices.Count(), 4);

  // The last user goes and the material with it, while the other atlas keeps its own. The
  // fixture's sprite pointer is dead from here on.
  engine::Object::DestroyImmediate(sprite->gameObject());
  EXPECT_EQ(atlas->get_Material(), nullptr);
  EXPECT_EQ(dfSprite::LoadedSpriteCount(atlas), 0);
  EXPECT_NE(other->get_Material(), nullptr);
}

// Without a sprite the text is just the object's name; a sprite name follows it in brackets.
TEST_F(dfSpriteControlTest, TextFormNamesTheSprite) {
  EXPECT_EQ(sprite->ToString(), "control");
  sprite->set_SpriteName("plain");
  EXPECT_EQ(sprite->ToString(), "control (plain)");
}

// Side borders alone are enough for the 16-vertex grid, although the same sprite has no minimum
// size. Without any border the sliced sprite falls back to the plain quad.
TEST_F(dfSpriteControlTest, ASlicedSpriteDrawsNineCellsOrThePlainQuad) {
  const struct {
    const char* sprite;
    int vertices;
  } rows[] = {{"sliced", 16}, {"edge", 16}, {"plain", 4}, {"missing", 0}};
  dfSlicedSprite* sliced = scene.Add<dfSlicedSprite>(0, 0, 100, 40);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.sprite);
    sliced->set_SpriteName(row.sprite);
    dfRenderData* data = sliced->Render();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Vertices.Count(), row.vertices);
    // An unknown sprite draws nothing, so its material isn't checked.
    if (row.vertices > 0) {
      EXPECT_EQ(data->Material.get(), atlas->get_Material());
    }
  }
}

}  // namespace
