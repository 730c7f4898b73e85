/*
 * Checks how an atlas finds its items, follows replacements, compares itself with others and loads
 * or drops its material and texture. A replacement redirects lookups and resources to the end of
 * its chain, so many tests set values on one atlas and read them through another. The loading test
 * writes a real image and points an environment variable at its folder, which the fixture clears
 * again.
 */
#include "ui/core/df_atlas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"

namespace {

using engine::GameObject;

// The x of the region tells apart items that share a name.
dfAtlasItem Item(std::string name, float x = 0) {
  dfAtlasItem item;
  item.name = std::move(name);
  item.region = {x, 0, 0.5f, 0.5f};
  return item;
}

class dfAtlasTest : public ::testing::Test {
 protected:
  dfAtlas* MakeAtlas(const char* name) { return GameObject::Create(name)->AddComponent<dfAtlas>(); }
  // The variable belongs to the whole process, so a folder set by one test would otherwise reach
  // the later ones.
  void TearDown() override { ::unsetenv("SHELTER_ASSETS_DIR"); }
  engine::Player player;
};

TEST_F(dfAtlasTest, LookupFollowsTheReplacementChain) {
  dfAtlas* own = MakeAtlas("own");
  own->AddItem(Item("button"));
  dfAtlas* middle = MakeAtlas("middle");
  dfAtlas* last = MakeAtlas("last");
  last->AddItems({Item("button", 0.25f), Item("panel")});
  own->set_Replacement(middle);
  middle->set_Replacement(last);

  ASSERT_NE(own->get_Item("button"), nullptr);
  EXPECT_EQ(own->get_Item("button")->region.x, 0.25f);
  // Counts the items of the last atlas, two, and not the one that this atlas holds.
  EXPECT_EQ(own->get_Count(), 2);
  // Gives the next link, not the end of the chain.
  EXPECT_EQ(own->get_Replacement(), middle);

  // A destroyed link ends the chain where it was.
  engine::Object::DestroyImmediate(middle->gameObject());
  // Back to its own button at x 0. The last atlas still exists but can no longer be reached, so
  // its panel is not found.
  EXPECT_EQ(own->get_Item("button")->region.x, 0.0f);
  EXPECT_EQ(own->get_Item("panel"), nullptr);
}

TEST_F(dfAtlasTest, EditsAreFoundAtOnce) {
  dfAtlas* atlas = MakeAtlas("atlas");
  EXPECT_EQ(atlas->get_Item(""), nullptr);
  EXPECT_EQ(atlas->get_Item("a"), nullptr);
  atlas->AddItems({Item("a", 0.1f), Item("b"), Item("a", 0.2f)});
  // The later of two items with one name wins; names match exactly.
  EXPECT_EQ(atlas->get_Item("a")->region.x, 0.2f);
  EXPECT_EQ(atlas->get_Item("A"), nullptr);
  // Takes out both items named a, which leaves one of the three.
  atlas->Remove("a");
  EXPECT_EQ(atlas->get_Item("a"), nullptr);
  EXPECT_EQ(atlas->get_Count(), 1);
  atlas->AddItem(Item("c"));
  EXPECT_NE(atlas->get_Item("c"), nullptr);
  // Items edited in place are found after a rebuild.
  atlas->get_Items()[0].name = "renamed";
  atlas->RebuildIndexes();
  EXPECT_NE(atlas->get_Item("renamed"), nullptr);
  EXPECT_EQ(atlas->get_Item("b"), nullptr);
}

TEST_F(dfAtlasTest, ReplacementCycleIsRefused) {
  dfAtlas* a = MakeAtlas("a");
  dfAtlas* b = MakeAtlas("b");
  a->AddItem(Item("from a"));
  b->AddItem(Item("from b"));
  a->set_Replacement(b);
  // Would close the loop from b through a to b; the next call tries the shortest loop, an atlas
  // replacing itself.
  b->set_Replacement(a);
  a->set_Replacement(a);
  EXPECT_EQ(b->get_Replacement(), nullptr);
  // A refused call keeps the replacement that was there and does not clear it.
  EXPECT_EQ(a->get_Replacement(), b);
  EXPECT_NE(a->get_Item("from b"), nullptr);
}

TEST_F(dfAtlasTest, EqualWhenDrawnWithTheSameMaterial) {
  engine::Material shared;
  engine::Material other;
  dfAtlas* first = MakeAtlas("first");
  dfAtlas* second = MakeAtlas("second");
  dfAtlas* third = MakeAtlas("third");
  dfAtlas* bare1 = MakeAtlas("bare1");
  dfAtlas* bare2 = MakeAtlas("bare2");
  first->set_Material(&shared);
  second->set_Material(&shared);
  third->set_Material(&other);
  struct Row {
    const char* name;
    const dfAtlas* a;
    const dfAtlas* b;
    bool equal;
  };
  const Row rows[] = {
      {"same material", first, second, true},
      {"other material", first, third, false},
      {"both without material", bare1, bare2, true},
      {"with null", first, nullptr, false},
      {"null and null", nullptr, nullptr, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(dfAtlas::Equals(row.a, row.b), row.equal);
  }
  // The test asks the effective atlas.
  bare1->set_Replacement(first);
  // This atlas still has no material of its own; it equals the second one through the first one's
  // shared material.
  EXPECT_TRUE(dfAtlas::Equals(bare1, second));
}

TEST_F(dfAtlasTest, LoadResourcesKeepsAMaterialThatHasItsTexture) {
  engine::Texture2D texture(1, 1);
  engine::Material material;
  material.set_mainTexture(&texture);
  dfAtlas* atlas = MakeAtlas("atlas");
  // No such image is written here, and the null texture at the end shows that no load put one on
  // the atlas.
  atlas->texturePath = "never/loaded";
  atlas->set_Material(&material);
  atlas->LoadResources();
  EXPECT_EQ(atlas->get_Material(), &material);
  EXPECT_EQ(material.mainTexture(), &texture);
  EXPECT_EQ(atlas->get_Texture(), nullptr);
}

TEST_F(dfAtlasTest, LoadResourcesMakesTheMaterialAndLoadsTheTexture) {
  const auto assets = engine::Application::persistentDataPath() / "assets";
  std::filesystem::create_directories(assets / "ui");
  // Two rows: red on top, blue below.
  engine::Image image(1, 2);
  // Image row 0 is the top one, the opposite of the texture's order below.
  image.at(0, 0) = {255, 0, 0, 255};
  image.at(0, 1) = {0, 0, 255, 255};
  // A true result means that the write failed.
  ASSERT_FALSE(engine::PngWriter::Write(assets / "ui" / "atlas.png", image));
  ::setenv("SHELTER_ASSETS_DIR", assets.c_str(), 1);

  dfAtlas* atlas = MakeAtlas("atlas");
  // The path is relative to the assets folder and leaves out the .png ending.
  atlas->texturePath = "ui/atlas";
  atlas->LoadResources();
  engine::Material* material = atlas->get_Material();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shader(), engine::Shader::Find(dfAtlas::kDefaultShaderName));
  engine::Texture2D* texture = atlas->get_Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(material->mainTexture(), texture);
  EXPECT_EQ(texture->height(), 2);
  // Texture rows count from the bottom.
  EXPECT_EQ(texture->GetPixel32(0, 0), engine::Color32(0, 0, 255, 255));
  EXPECT_EQ(texture->GetPixel32(0, 1), engine::Color32(255, 0, 0, 255));

  // Turns false when the material is destroyed, so the test can tell without touching a dangling
  // pointer.
  const engine::Ref<engine::Material> made(material);
  atlas->UnloadResources();
  EXPECT_FALSE(made);
  EXPECT_EQ(atlas->get_Material(), nullptr);
  EXPECT_EQ(atlas->get_Texture(), nullptr);
  // And back again.
  atlas->LoadResources();
  // Unloading keeps the texture path, so the same atlas can load again.
  ASSERT_NE(atlas->get_Material(), nullptr);
  EXPECT_NE(atlas->get_Texture(), nullptr);
}

TEST_F(dfAtlasTest, MissingTextureLeavesTheMaterialUntextured) {
  dfAtlas* atlas = MakeAtlas("atlas");
  atlas->texturePath = "no/such/texture";
  atlas->LoadResources();
  // A failed texture load does not stop the material from being made.
  ASSERT_NE(atlas->get_Material(), nullptr);
  EXPECT_EQ(atlas->get_Material()->mainTexture(), nullptr);
}

TEST_F(dfAtlasTest, UnloadReachesTheWholeChain) {
  dfAtlas* own = MakeAtlas("own");
  dfAtlas* replacement = MakeAtlas("replacement");
  own->set_Replacement(replacement);
  own->set_Texture(std::make_shared<engine::Texture2D>(1, 1));
  own->LoadResources();
  // Loading through the first atlas makes the material on its replacement, so there is something
  // there to unload.
  ASSERT_NE(replacement->get_Material(), nullptr);
  own->UnloadResources();
  EXPECT_EQ(replacement->get_Material(), nullptr);
  EXPECT_EQ(replacement->get_Texture(), nullptr);
}

TEST(dfAtlasItem, EqualityByName) {
  // The two x items differ in region, so equality and order can rest on the name alone.
  const dfAtlasItem a = Item("x", 0.1f);
  const dfAtlasItem b = Item("x", 0.9f);
  const dfAtlasItem c = Item("y");
  EXPECT_TRUE(dfAtlasItem::Same(&a, &b));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(dfAtlasItem::Same(&a, &c));
  EXPECT_FALSE(dfAtlasItem::Same(&a, nullptr));
  EXPECT_TRUE(dfAtlasItem::Same(nullptr, nullptr));
  EXPECT_LT(a.CompareTo(c), 0);
  EXPECT_EQ(a.CompareTo(b), 0);
}

}  // namespace
