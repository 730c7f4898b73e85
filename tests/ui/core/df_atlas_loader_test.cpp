/*
 * Reads a small sprite table from JSON, applies it to an atlas and checks the item that results,
 * with its region as fractions of the texture, then checks that a failed load returns false and
 * leaves the atlas's item in place.
 */
#include "ui/core/df_atlas_loader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/player.h"

namespace {

TEST(dfAtlasLoader, GivesEachSpriteItsRegionBorderAndSize) {
  engine::Player player;
  auto* atlas = engine::GameObject::Create("atlas")->AddComponent<dfAtlas>();
  engine::ui::SpriteAtlasTable table;
  std::string error;
  ASSERT_TRUE(table.ReadJson(nlohmann::json::parse(R"({
    "texture": "atlases/journal", "width": 64, "height": 32,
    "sprites": [{"name": "card", "x": 16, "y": 8, "width": 32, "height": 16, "border": [4, 3, 2, 1]}]})"),
                             error))
      << error;
  dfAtlasLoader::Apply(table, *atlas);
  EXPECT_EQ(atlas->texturePath, "atlases/journal");
  const dfAtlasItem* card = atlas->get_Item("card");
  ASSERT_NE(card, nullptr);
  // From the top 8..24 of 32 is 8..24 from the bottom too; x 16..48 of 64.
  EXPECT_EQ(card->region, engine::Rect(0.25f, 0.25f, 0.5f, 0.5f));
  // The middle two numbers change places: 4, 3, 2, 1 in the table becomes 4, 2, 3, 1 here.
  EXPECT_EQ(card->border, engine::RectOffset(4, 2, 3, 1));
  EXPECT_EQ(card->sizeInPixels, engine::Vector2(32, 16));
  EXPECT_FALSE(dfAtlasLoader::Load("atlases/missing", *atlas));
  EXPECT_EQ(atlas->get_Count(), 1);
}

}  // namespace
