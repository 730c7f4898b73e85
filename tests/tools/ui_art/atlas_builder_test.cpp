/*
 * Checks the way from drawn sprites to a usable atlas: canvases are added to a builder, Build
 * packs them into one image and a JSON table, and Write puts both on disk for the engine's loader.
 * The first tests draw tiny atlases of their own. The later ones replay the registered drawings
 * and hold them against the committed assets and the item files. Build's result tests true on
 * success, while Write's tests true on failure.
 */
#include "tools/ui_art/atlas_builder.h"

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/file_io.h"
#include "engine/render/png_writer.h"
#include "engine/resources.h"
#include "engine/ui/sprite_atlas_table.h"
#include "tools/ui_art/atlas_registry.h"

namespace ui_art {
namespace {

TEST(AtlasBuilder, WritesEverySpriteWhereItsTableSaysWithAClampedRim) {
  AtlasBuilder builder("test");
  // Add lends the canvas the builder keeps, so what is drawn into it afterwards is what Build
  // packs.
  Canvas& red = builder.Add("red", 5, 3, {1, 0, 2, 1});
  red.Fill(red.Full(), Solid(Hex(0xff0000)));
  Canvas& blue = builder.Add("blue", 2, 7);
  blue.Fill(blue.Full(), Solid(Hex(0x0000ff)));
  std::string error;
  const auto built = builder.Build(error);
  ASSERT_TRUE(built) << error;
  const nlohmann::json& table = built->table;
  EXPECT_EQ(table["texture"], "atlases/test");
  EXPECT_EQ(table["width"], built->image.width());
  ASSERT_EQ(table["sprites"].size(), 2u);
  EXPECT_EQ(table["sprites"][0]["name"], "red");
  EXPECT_EQ(table["sprites"][0]["border"], nlohmann::json({1, 0, 2, 1}));
  for (const auto& [index, colour] : {std::pair{0, engine::Rgba8{255, 0, 0, 255}}, {1, engine::Rgba8{0, 0, 255, 255}}}) {
    const nlohmann::json& s = table["sprites"][index];
    const int x = s["x"], y = s["y"], w = s["width"], h = s["height"];
    SCOPED_TRACE(s["name"].get<std::string>());
    // The loops reach one pixel past the sprite on each side, so 5 x 3 red is checked as 7 x 5
    // pixels. The repeated rim keeps filtered sampling at an edge from mixing in a neighbour.
    for (int py = y - 1; py <= y + h; ++py) {
      for (int px = x - 1; px <= x + w; ++px) ASSERT_EQ(built->image.at(px, py), colour) << px << "," << py;
    }
  }
}

// Add accepts the second sprite and Build reports the clash. The sizes differ, so the name alone
// is what collides.
TEST(AtlasBuilder, RefusesTwoSpritesOfOneName) {
  AtlasBuilder builder("test");
  builder.Add("same", 2, 2);
  builder.Add("same", 3, 3);
  std::string error;
  EXPECT_FALSE(builder.Build(error));
  EXPECT_NE(error.find("same"), std::string::npos);
}

TEST(AtlasBuilder, WrittenFilesLoadAsASpriteAtlas) {
  const auto assets = engine::Application::persistentDataPath() / "assets";
  AtlasBuilder builder("written");
  Canvas& c = builder.Add("dot", 4, 4, {1, 1, 1, 1});
  c.Fill(Mask::Circle(4, 4, {2, 2}, 2), Solid(Hex(0xffffff)));
  std::string error;
  ASSERT_FALSE(builder.Write(assets / AtlasBuilder::kResourceFolder, error)) << error;
  ::setenv("SHELTER_ASSETS_DIR", assets.c_str(), 1);
  // The atlas is named by its path under the assets folder, without an extension, so
  // SHELTER_ASSETS_DIR has to be set before this call.
  const auto atlas = engine::ui::SpriteAtlasLoader::Load("atlases/written");
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(atlas->GetSprite("dot"), nullptr);
  EXPECT_EQ(atlas->GetSprite("dot")->rect().width, 4.0f);
  // The files loaded here go when the test's data folder is removed, so nothing of them is kept
  // for later tests in the same process.
  engine::Resources::UnloadAll();
}

// The committed atlases are what the tool draws today: a drawing changed without
// running the tool fails here.
TEST(AtlasBuilder, CommittedAtlasesAreUpToDate) {
  // Read straight from the source tree, so a folder set in SHELTER_ASSETS_DIR plays no part.
  const auto folder = std::filesystem::path(SHELTER_SOURCE_DIR) / "assets" / AtlasBuilder::kResourceFolder;
  for (const RegisteredAtlas& registered : RegisteredAtlases()) {
    SCOPED_TRACE(registered.name);
    AtlasBuilder builder(registered.name);
    registered.draw(builder);
    std::string error;
    const auto built = builder.Build(error);
    ASSERT_TRUE(built) << error;
    const auto text = engine::ReadFile(folder / (registered.name + ".json"));
    ASSERT_TRUE(text) << "run ui_art assets/atlases";
    // The table has to match exactly; the tolerance further down is for pixels alone.
    EXPECT_EQ(nlohmann::json::parse(*text), built->table);
    const auto image = engine::PngWriter::Read(folder / (registered.name + ".png"));
    ASSERT_TRUE(image);
    // Equal sizes come first because the loops read both images at the same coordinates.
    ASSERT_EQ(image->width(), built->image.width());
    ASSERT_EQ(image->height(), built->image.height());
    // A step of rounding apart is the same drawing.
    int worst = 0;
    for (int y = 0; y < image->height(); ++y) {
      for (int x = 0; x < image->width(); ++x) {
        const engine::Rgba8 a = image->at(x, y);
        const engine::Rgba8 b = built->image.at(x, y);
        // Keeps the largest difference of any channel, so a changed drawing fails once and not
        // once per pixel.
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      }
    }
    EXPECT_LE(worst, 1);
  }
}

TEST(JournalAtlas, HasAnIconForEveryItemAndAPortraitForEveryCharacter) {
  const auto registered = RegisteredAtlases();
  const auto journal = std::find_if(registered.begin(), registered.end(), [](const auto& a) { return a.name == "journal"; });
  ASSERT_NE(journal, registered.end());
  AtlasBuilder builder("journal");
  journal->draw(builder);
  std::string error;
  const auto built = builder.Build(error);
  ASSERT_TRUE(built) << error;
  std::set<std::string> names;
  for (const auto& s : built->table["sprites"]) names.insert(s["name"].get<std::string>());
  const auto items = std::filesystem::path(SHELTER_SOURCE_DIR) / "assets" / "items";
  for (const auto& file : std::filesystem::directory_iterator(items)) {
    // Sprites are named after the item's file, which spells its id in lower case.
    const auto item = nlohmann::json::parse(*engine::ReadFile(file.path()));
    const std::string id = file.path().stem().string();
    EXPECT_TRUE(names.contains("item_" + id)) << id;
    // An item without a "character" entry counts as 0 and needs an icon only. With a nonzero one,
    // a file lamp.json would need both item_lamp and portrait_lamp.
    if (item.value("character", 0) != 0) {
      EXPECT_TRUE(names.contains("portrait_" + id)) << id;
    }
  }
}

}  // namespace
}  // namespace ui_art
