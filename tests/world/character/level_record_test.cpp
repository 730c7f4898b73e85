// Level files read from outside the program: a shipped file builds its record, and one
// with a field missing or of the wrong type is refused with an error in the log, never
// by an exception that ends the game.
#include "world/character/level_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_filter.h"
#include "engine/resources.h"
#include "engine/text/utf16.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_atlas_table.h"
#include "tests/support/mirrored_assets.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace {

namespace fs = std::filesystem;

// The shipped assets seen through a folder of the test's own, whose levels/ holds the
// files each case writes.
class LevelRecordFile : public testing::Test {
 protected:
  void SetUp() override {
    shipped_ = engine::Application::assetsPath();
    root_ = engine::Application::persistentDataPath() / "assets";
    test_support::MirrorAssets(root_, "levels");
    engine::Debug::SetEchoToStderr(false);
    token_ = engine::Debug::AddListener([this](engine::LogType type, const std::string& line) {
      if (type == engine::LogType::Error) lastError_ = line;
    });
  }
  void TearDown() override {
    engine::Debug::RemoveListener(token_);
    engine::Debug::SetEchoToStderr(true);
    LevelRecord::Reset();
    engine::Resources::UnloadAll();
    ::unsetenv("SHELTER_ASSETS_DIR");
  }

  nlohmann::json Shipped(const char* name) const {
    std::ifstream in(shipped_ / "levels" / (std::string(name) + ".json"));
    return nlohmann::json::parse(in);
  }
  // Writes `level` as levels/<name>.json and loads it.
  const SLevelData* LoadWritten(const std::string& name, const nlohmann::json& level) {
    std::ofstream(root_ / "levels" / (name + ".json")) << level.dump();
    lastError_.clear();
    return LevelRecord::Load("levels/" + name);
  }

  engine::Player player;
  fs::path shipped_;
  fs::path root_;
  std::string lastError_;
  engine::Debug::ListenerToken token_ = 0;
};

TEST_F(LevelRecordFile, AFieldMissingOrOfTheWrongTypeFailsTheLoadWithAnError) {
  struct Row {
    const char* level;    // the shipped file the case starts from
    const char* pointer;  // the field changed
    const char* value;    // its new JSON (an optional field is added), or null to leave it out
  };
  const Row rows[] = {
      // A generated house's level: rooms, flow and fixed variants.
      {"house", "/rooms", "7"},
      {"house", "/rooms", nullptr},
      {"house", "/flow", "[\"house/house_flow\"]"},
      {"house", "/itemSpotsPerRoom", "\"3\""},
      {"house", "/itemSpotsPerRoom", "1e300"},
      {"house", "/players", nullptr},
      {"house", "/players", "[7]"},
      {"house", "/players/0/name", "7"},
      {"house", "/variants", nullptr},
      {"house", "/variants/0", "7"},
      {"house", "/variants/0/0", "\"porch\""},
      {"house", "/variants/0/0/room", "7"},
      {"house", "/variants/0/0/at", nullptr},
      {"house", "/variants/0/0/at", "[1e300, 0]"},
      {"house", "/variants/0/2/turn", "\"north\""},
      // A house of its own: rooms placed by the file, zones and items.
      {"tutorial", "/house", "{\"room\": \"porch\"}"},
      {"tutorial", "/house/0/at", "[\"0\", \"0\"]"},
      {"tutorial", "/zones", "{}"},
      {"tutorial", "/zones/0/name", "3"},
      {"tutorial", "/zones/0/radius", "\"big\""},
      {"tutorial", "/zones/0/at", "[0]"},
      {"tutorial", "/items/0/id", "false"},
      {"tutorial", "/items/0/name", "1"},
      {"tutorial", "/items/0/turn", "[]"},
      {"tutorial", "/items/0/at", nullptr},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.level << " " << row.pointer << " = " << (row.value ? row.value : "(none)"));
    nlohmann::json level = Shipped(row.level);
    const nlohmann::json::json_pointer field(row.pointer);
    // A removal needs the field; a change needs the place it goes (an optional field may be absent).
    ASSERT_TRUE(level.contains(row.value == nullptr ? field : field.parent_pointer())) << "a place the file has";
    if (row.value == nullptr) {
      level[field.parent_pointer()].erase(field.back());
    } else {
      level[field] = nlohmann::json::parse(row.value);
    }
    const std::string name = "broken_" + std::to_string(index++);
    EXPECT_EQ(LoadWritten(name, level), nullptr);
    EXPECT_NE(lastError_.find("LevelRecord levels/" + name + ": "), std::string::npos) << lastError_;
  }
  // The same steps over the files as shipped build their records: the cases above fail
  // for their field alone.
  for (const char* shipped : {"house", "tutorial"}) {
    SCOPED_TRACE(shipped);
    EXPECT_NE(LoadWritten(std::string("intact_") + shipped, Shipped(shipped)), nullptr) << lastError_;
  }
}

// The house shows each pickable thing of the catalogue as its own: an item by the mesh
// named after it (never the crate that stands in for a missing one), a family member as
// a figure, and the hand slots show each by its icon in the items' atlas.
TEST_F(LevelRecordFile, EveryPickableItemOfTheCatalogueHasItsOwnMeshAndIcon) {
  ASSERT_NE(LoadWritten("house", Shipped("house")), nullptr) << lastError_;
  const auto crate = engine::Resources::Load<engine::MeshAsset>("meshes/crate");
  const auto figure = engine::Resources::Load<engine::MeshAsset>("meshes/figure_torso");
  ASSERT_TRUE(crate && figure);
  const std::unique_ptr<engine::ui::SpriteAtlas> icons = engine::ui::SpriteAtlasLoader::Load("atlases/journal");
  ASSERT_NE(icons, nullptr);
  std::set<const engine::Mesh*> itemMeshes;
  int pickable = 0;
  for (const auto& ref : ItemCatalogue::LoadTemplates()) {
    const ItemData* item = ref.get();
    if (item == nullptr || !item->get_IsPickable()) continue;
    ++pickable;
    SCOPED_TRACE(engine::ToUtf8(item->get_Id()));
    EXPECT_NE(icons->GetSprite(engine::ToUtf8(item->get_IconName())), nullptr) << "its icon";
    const auto* filter = item->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr) << "dressed for the house";
    const engine::Mesh* shown = filter->sharedMesh();
    if (item->get_CharacterNumber() != 0) {
      EXPECT_EQ(shown, figure->mesh()) << "a family member stands as a figure";
      continue;
    }
    const auto own = engine::Resources::Load<engine::MeshAsset>("meshes/" + item->get_MeshName());
    ASSERT_NE(own, nullptr) << "shipped as meshes/" << item->get_MeshName();
    EXPECT_EQ(shown, own->mesh());
    EXPECT_NE(shown, crate->mesh());
    EXPECT_TRUE(itemMeshes.insert(shown).second) << "shared with another item";
  }
  EXPECT_GT(pickable, 0) << "the catalogue has items to pick";
}

}  // namespace
