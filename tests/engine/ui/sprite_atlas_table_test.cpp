/*
 * Tests reading a JSON sprite table, refusing bad ones, and loading a table together with its PNG.
 * One small valid table serves throughout: it is read as is, altered one member at a time for the
 * refusals, and written to disk for the loader. Rows count from the top in the JSON and from the
 * bottom in the resulting rectangles, so several expected values are flipped.
 */
#include "engine/ui/sprite_atlas_table.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/file_io.h"
#include "engine/render/png_writer.h"

namespace engine::ui {
namespace {

// The border is listed as left, top, right, bottom. Sprite b has none, which shows that the member
// is optional, and it touches the right and bottom edges exactly, so a limit that is off by one
// would refuse this table.
nlohmann::json GoodTable() {
  return nlohmann::json::parse(R"({
    "texture": "atlases/test", "width": 16, "height": 8,
    "sprites": [
      {"name": "a", "x": 1, "y": 2, "width": 4, "height": 3, "border": [1, 0, 2, 1]},
      {"name": "b", "x": 10, "y": 0, "width": 6, "height": 8}
    ]})");
}

TEST(SpriteAtlasTable, ReadsSpritesAndTurnsTheirRectanglesBottomUp) {
  SpriteAtlasTable table;
  std::string error;
  ASSERT_TRUE(table.ReadJson(GoodTable(), error)) << error;
  ASSERT_EQ(table.sprites.size(), 2u);
  const SpriteAtlasTable::Entry& a = table.sprites[0];
  EXPECT_EQ(a.left, 1);
  EXPECT_EQ(a.right, 2);
  EXPECT_EQ(a.bottom, 1);
  // Rows 2..4 from the top of 8 are rows 3..5 from the bottom.
  EXPECT_EQ(table.TexelRect(a), Rect(1, 3, 4, 3));
  // The same rectangle divided by the texture's size, 16 across and 8 up.
  EXPECT_EQ(table.UvRect(a), Rect(1.0f / 16, 3.0f / 8, 4.0f / 16, 3.0f / 8));
  EXPECT_EQ(table.TexelRect(table.sprites[1]), Rect(10, 0, 6, 8));
}

TEST(SpriteAtlasTable, RefusesWhatCouldReachOutsideTheTextureOrTheAssets) {
  struct Row {
    const char* name;
    const char* pointer;  // member to replace
    nlohmann::json value;
  };
  // Sizes fail in combination with the members left alone: sprite a starts at x 1, so width 16
  // ends at 17 of 16, and borders 3 and 2 add up to 5 across a sprite 4 wide. The huge width is
  // the largest 64-bit unsigned value, which would turn into -1 if converted to a signed type
  // before the range check.
  const Row rows[] = {
      {"parent step in the texture path", "/texture", "../secret"},
      {"absolute texture path", "/texture", "/etc/passwd"},
      {"texture path with an extension", "/texture", "atlases/test.png"},
      {"texture too large", "/width", 9000},
      {"zero height", "/height", 0},
      {"huge unsigned width", "/width", 18446744073709551615ull},
      {"sprite past the right edge", "/sprites/0/width", 16},
      {"sprite past the bottom", "/sprites/1/height", 9},
      {"negative x", "/sprites/0/x", -1},
      {"fractional y", "/sprites/0/y", 1.5},
      {"empty name", "/sprites/0/name", ""},
      {"border wider than the sprite", "/sprites/0/border", {3, 0, 2, 0}},
      {"border of three values", "/sprites/0/border", {1, 1, 1}},
      {"negative border", "/sprites/0/border", {-1, 0, 0, 0}},
      {"sprites not a list", "/sprites", "none"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    nlohmann::json data = GoodTable();
    // Only this member differs from a table that reads well, so a refusal can be put down to it.
    // The pointer must name an existing member, since a misspelled one would be added beside the
    // good value.
    data[nlohmann::json::json_pointer(row.pointer)] = row.value;
    SpriteAtlasTable table;
    std::string error;
    EXPECT_FALSE(table.ReadJson(data, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(SpriteAtlasLoader, LoadsTheTableAndItsTextureAndChecksTheirSizesAgree) {
  const auto assets = Application::persistentDataPath() / "assets";
  std::filesystem::create_directories(assets / "atlases");
  ::setenv("SHELTER_ASSETS_DIR", assets.c_str(), 1);
  // The writers return something that tests false on success, hence ASSERT_FALSE.
  ASSERT_FALSE(WriteFileAtomic(assets / "atlases" / "test.json", GoodTable().dump()));
  Image image(16, 8);
  // Image rows count from the top, while the loaded texture's count from the bottom, so row 2 of 8
  // is read back below as row 8 - 1 - 2 = 5.
  image.at(1, 2) = {255, 0, 0, 255};  // the top-left texel of sprite a
  ASSERT_FALSE(PngWriter::Write(assets / "atlases" / "test.png", image));

  const auto atlas = SpriteAtlasLoader::Load("atlases/test");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->spriteCount(), 2);
  const Sprite* a = atlas->GetSprite("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->border(), Vector4(1, 1, 2, 0));  // left, bottom, right, top
  ASSERT_NE(a->texture(), nullptr);
  // The texture outlives the call: the atlas keeps it.
  EXPECT_EQ(a->texture()->GetPixel32(1, 5), Color32(255, 0, 0, 255));

  // A picture of another size than its table is refused.
  ASSERT_FALSE(PngWriter::Write(assets / "atlases" / "test.png", Image(8, 8)));
  EXPECT_EQ(SpriteAtlasLoader::Load("atlases/test"), nullptr);
  EXPECT_EQ(SpriteAtlasLoader::Load("atlases/missing"), nullptr);
  Resources::UnloadAll();
}

}  // namespace
}  // namespace engine::ui
