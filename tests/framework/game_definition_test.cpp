/*
 * Checks the definitions that describe a game mode: loading them from the shipped data, drawing a
 * numbered name, filtering items by character, saving and reading back, and the questions asked
 * about the mode number. The last test also follows a definition's level record into the profile
 * store, which picks the player prefab from it. Most tests need only a definition on its own;
 * loading and the profile store run under an engine player.
 */
#include "framework/game_definition.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/random.h"
#include "framework/profile_store.h"
#include "framework/s_level_data.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace {

// A character of 0 makes a plain item that suits everyone; the numbers 1 to 4 tie the item to that
// character.
engine::Ref<ItemData> Item(const char16_t* id, int character) {
  return ItemCatalogue::CreateTemplate(id, id, character == 0, character);
}

TEST(GameDefinition, LoadsTheDefinitionsOfAMode) {
  engine::Player player;
  // A mode number outside the known range gives no list at all, which differs from the empty list
  // expected at the end of this test.
  EXPECT_FALSE(GameDefinition::LoadAllForMode(0).has_value());
  EXPECT_FALSE(GameDefinition::LoadAllForMode(8).has_value());
  for (int mode : {2, 3, 4, 5, 7}) {
    SCOPED_TRACE(mode);
    auto definitions = GameDefinition::LoadAllForMode(mode);
    ASSERT_TRUE(definitions.has_value());
    ASSERT_FALSE(definitions->empty());
    const GameDefinition& d = *definitions->front();
    EXPECT_EQ(d.get_ModeType(), mode);
    EXPECT_FALSE(d.get_FilteredItemsA().empty());
    EXPECT_GT(d.get_Difficulties().get_Hard().get_RecentChance().get_Max(), 0);
  }
  // Shipped data where no mode has definitions: each mode's folder is missing.
  const std::filesystem::path bare = engine::Application::persistentDataPath() / "bare assets";
  std::filesystem::create_directories(bare);
  const char* before = std::getenv("SHELTER_ASSETS_DIR");
  // The value is copied because the setenv call below may invalidate the pointer that getenv
  // returned.
  const std::string kept = before != nullptr ? before : "";
  setenv("SHELTER_ASSETS_DIR", bare.c_str(), 1);
  auto seven = GameDefinition::LoadAllForMode(7);
  // The variable is restored before the assertions, so a failing one cannot leave later tests
  // reading from the empty folder.
  if (before != nullptr) {
    setenv("SHELTER_ASSETS_DIR", kept.c_str(), 1);
  } else {
    unsetenv("SHELTER_ASSETS_DIR");
  }
  ASSERT_TRUE(seven.has_value()) << "a mode without definitions gives an empty list, not none";
  EXPECT_TRUE(seven->empty());
}

TEST(GameDefinition, RandomNumberText) {
  GameDefinition fresh;
  EXPECT_FALSE(fresh.GetRandomNumberText().has_value());
  GameDefinition d;
  d.set_NumberFormat(u"Shelter {0}");
  d.set_NumberRange(2, 5);
  std::set<std::u16string> seen;
  // Both ends of the range can be drawn. If the four values are equally likely, 400 draws miss a
  // given one with a chance of 0.75 to the power 400, which is practically zero.
  for (int i = 0; i < 400; ++i) seen.insert(*d.GetRandomNumberText());
  EXPECT_EQ(seen, (std::set<std::u16string>{u"Shelter 2", u"Shelter 3", u"Shelter 4", u"Shelter 5"}));
}

TEST(GameDefinition, FilterByCharacterKeepsOrderAndPlainItems) {
  GameDefinition d;
  d.ItemsA() = {Item(u"c1", 1), Item(u"plain1", 0), Item(u"c2", 2), Item(u"c3", 3), Item(u"plain2", 0), Item(u"c4", 4)};
  d.ItemsA().push_back(Item(u"late", 0));
  EXPECT_EQ(d.get_FilteredItemsA().size(), 7u) << "before filtering the full list stands in";
  // Filtering for character 2 drops that character's own item and keeps the others: of seven items
  // only c2 goes.
  d.FilterByCharacter(2);
  std::vector<std::u16string> ids;
  for (const auto& item : d.get_FilteredItemsA()) ids.push_back(item->get_Id());
  EXPECT_EQ(ids, (std::vector<std::u16string>{u"c1", u"plain1", u"c3", u"plain2", u"c4", u"late"}));
  // Had the second filter started from the previous result, c1 would be dropped from six items and
  // five would remain; starting from all seven leaves six.
  d.FilterByCharacter(1);
  EXPECT_EQ(d.get_FilteredItemsA().size(), 6u) << "filtering again starts from the full list";
}

TEST(GameDefinition, SavedValuesRoundTrip) {
  GameDefinition d;
  d.set_TitleKey(u"title");
  // An empty text is saved as well, so the fields after it must still be read from the right
  // place.
  d.set_DescriptionKey(u"");
  d.set_ModeType(4);
  engine::BinaryWriter w;
  d.WriteSave(w);
  GameDefinition loaded;
  engine::BinaryReader r(w.data());
  ASSERT_TRUE(loaded.ReadSave(r));
  EXPECT_EQ(loaded.get_TitleKey(), u"title");
  EXPECT_EQ(loaded.get_ModeType(), 4);
}

}  // namespace

namespace {

TEST(GameDefinition, ModePredicatesAndThePlayerPrefabOfTheLevelRecord) {
  struct Row {
    int mode;
    bool twoThreeFive, twoFourSixSeven, fiveSix;
  };
  // The three groups overlap: mode 2 is in the first and the second, 5 in the first and the third,
  // 6 in the second and the third. Modes 0 and 1 are in none.
  for (const Row& row : {Row{1, false, false, false}, Row{2, true, true, false}, Row{3, true, false, false},
                         Row{4, false, true, false}, Row{5, true, false, true}, Row{6, false, true, true},
                         Row{7, false, true, false}, Row{0, false, false, false}}) {
    SCOPED_TRACE(row.mode);
    GameDefinition definition;
    definition.set_ModeType(row.mode);
    EXPECT_EQ(definition.IsModeTwoThreeOrFive(), row.twoThreeFive);
    EXPECT_EQ(definition.IsModeTwoFourSixOrSeven(), row.twoFourSixSeven);
    EXPECT_EQ(definition.IsModeFiveOrSix(), row.fiveSix);
  }

  engine::Player player;
  auto* profile = engine::GameObject::Create("profile")->AddComponent<ProfileStore>();
  EXPECT_EQ(profile->GetPlayerPrefab(), nullptr);  // no definition
  engine::GameObject* one = engine::GameObject::Create("one");
  engine::GameObject* two = engine::GameObject::Create("two");
  auto definition = std::make_shared<GameDefinition>();
  SLevelData level;
  level.set_PlayerPrefabOne(one);
  level.set_PlayerPrefabTwo(two);
  definition->set_LevelData(level);
  profile->set_GameDefinition(definition);
  // Character 3 has no prefab of its own and gets the first one.
  for (const auto& [character, expected] : {std::pair{1, one}, std::pair{2, two}, std::pair{3, one}}) {
    profile->set_PlayerCharacter(character);
    EXPECT_EQ(profile->GetPlayerPrefab(), expected) << character;
  }
  engine::GameObject* chosen = engine::GameObject::Create("chosen");
  // The override wins although the definition and the character, last set to 3, would still give
  // the first prefab.
  profile->set_PlayerPrefabOverride(chosen);
  EXPECT_EQ(profile->GetPlayerPrefab(), chosen);
}

}  // namespace
