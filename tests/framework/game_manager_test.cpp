// The level's manager: the house (fixed, generated and checked, the fallbacks), placing
// the character and the items, and the phases from the intro to the hand-over, on a
// small collection level with the shipped house rooms and flow.
#include "framework/game_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/debug.h"
#include "engine/platform/analytics.h"
#include "engine/object.h"
#include "engine/player.h"
#include "engine/player_prefs.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "framework/achievement_store.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/scene_loading_manager.h"
#include "framework/settings_manager.h"
#include "layout_generator/core/runtime_dungeon.h"
#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/flow_reader.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_library.h"
#include "layout_generator/data/tile_set.h"
#include "screens/level/hud_panel.h"
#include "screens/level/interactive_object.h"
#include "screens/level/linked_object_group.h"
#include "screens/level/notification_feed.h"
#include "screens/level/notification_row.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "screens/level/one_time_hint.h"
#include "screens/level/pause_menu.h"
#include "screens/level/screen_fader.h"
#include "screens/menu/panel_switch.h"
#include "simulation/session_names.h"
#include "tests/world/character/collection_fixture.h"
#include "world/character/item_catalogue.h"
#include "world/scene/random_placement.h"

namespace {

namespace names = framework_names;

// Marks the copies of the level's house prefabs, by which prefab they came from.
class HouseMark : public engine::Behaviour {
 public:
  std::string kind;
};

// Counts only the copies in play. The templates carry the same mark but sit under the inactive
// "prefabs" object, where the search does not find them.
int CopiesOf(const std::string& kind) {
  int count = 0;
  for (HouseMark* mark : engine::Object::FindObjectsOfType<HouseMark>()) count += mark->kind == kind ? 1 : 0;
  return count;
}

class GameManagerTest : public CollectionLevel {
 protected:
  void SetUp() override {
    CollectionLevel::SetUp();
    // The fixture's manager is for the collection pieces; the level under test brings
    // its own, built as a scene would with its data set before it wakes.
    engine::Object::DestroyImmediate(manager);
    manager = nullptr;
    logToken_ = engine::Debug::AddListener([this](engine::LogType type, const std::string& message) {
      // Only the manager's own errors: a level without a fader logs its fades too.
      if (type == engine::LogType::Error && message.rfind("GameManager", 0) == 0) errors.push_back(message);
    });
    engine::GameObject* persistent = engine::GameObject::Create("persistent");
    profile = persistent->AddComponent<ProfileStore>();
    persistent->AddComponent<SettingsManager>();
    loader = persistent->AddComponent<SceneLoadingManager>();
    // The end sequence loads this scene by name, so it must be registered; an empty builder is
    // enough because only the name is checked.
    engine::SceneManager::RegisterScene(std::string(session_names::kShelterSceneName), [](engine::Scene) {});

    prefabs = engine::GameObject::Create("prefabs");
    // The inactive parent keeps every template below it out of play, so templates neither run nor
    // turn up in the searches for copies.
    prefabs->SetActive(false);
    definition = std::make_shared<GameDefinition>();
    definition->set_ModeType(2);
    level.set_HousePrefab(Template("house"));
    level.set_Variants({Template("variant")});
    profile->set_GameDefinition(definition);

    const auto rooms = engine::Resources::Load<engine::TextAsset>("house/rooms");
    const auto flowText = engine::Resources::Load<engine::TextAsset>("house/house_flow");
    ASSERT_TRUE(rooms && flowText);
    std::string error;
    ASSERT_TRUE(library.Load(rooms->bytes(), error)) << error;
    // The flow refers to its rooms by name and looks them up in the library, so the library has to
    // be loaded first.
    flow = FlowReader::Read(flowText->bytes(), [this](std::string_view name) { return library.Find(name); }, error);
    ASSERT_TRUE(flow) << error;
  }
  // The listener holds this fixture and must not outlive it.
  void TearDown() override { engine::Debug::RemoveListener(logToken_); }

  engine::GameObject* Template(const std::string& kind) {
    engine::GameObject* object = engine::GameObject::Create(kind, prefabs->transform());
    object->AddComponent<HouseMark>()->kind = kind;
    return object;
  }
  // Makes an item template and lists it in the definition the level will use. Each call adds an
  // entry, so tests that run several rows clear the list between them.
  ItemData* Item(const char16_t* id, bool pickable = true) {
    ItemData* item = ItemCatalogue::CreateTemplate(id, id, pickable);
    definition->ItemsA().emplace_back(item);
    return item;
  }
  // A placement spot has a tag that says what it is for, a target that names the object to put
  // there and its own transform as the pose. The spawn spot is made with a null target because
  // only its pose matters.
  RandomPlacement* Spot(const char* tag, engine::GameObject* target, engine::Vector3 at) {
    engine::GameObject* spot = engine::GameObject::Create(std::string("spot ") + tag);
    spot->set_tag(tag);
    spot->transform()->set_position(at);
    auto* placement = spot->AddComponent<RandomPlacement>();
    placement->set_Target(target);
    return placement;
  }

  // Builds the level's manager object as a scene does: its data is set before it wakes.
  // `generated` gives it a generator; `scene` sets the scene data.
  void StartLevel(bool generated, const std::function<void(GameManager&, RuntimeDungeon*)>& scene = {}) {
    // The level record is handed over here, so changes a test makes to `level` must come before
    // this call to reach the manager.
    definition->set_LevelData(level);
    engine::Prefab::Register("level under test", [this, generated, scene] {
      engine::GameObject* object = engine::GameObject::Create("level");
      // `dungeon` is null for a level without a generator, and the scene callback then gets null
      // too. It is a plain pointer, so it must not be used once the manager has dropped the
      // generator.
      dungeon = generated ? object->AddComponent<RuntimeDungeon>() : nullptr;
      if (dungeon != nullptr) {
        // A fixed seed keeps the generated house the same from run to run, unless a test turns
        // RandomizeSeed on.
        dungeon->Generator->Seed = 5;
        dungeon->Generator->RandomizeSeed = false;
      }
      manager = object->AddComponent<GameManager>();
      // The callback runs after both components exist and before the object wakes, so handlers it
      // adds to the generator come ahead of the manager's.
      if (scene) scene(*manager, dungeon);
      return object;
    });
    engine::Object::Instantiate("level under test");
  }

  // A generator handler added before the manager's: it sets the flow's length so that
  // the placed tiles and the expected count differ by `delta`.
  static void SkewExpectedCount(RuntimeDungeon* generator, int delta) {
    generator->Generator->OnGenerationStatusChanged.AddListener([delta](DungeonGenerator& g, GenerationStatus status) {
      // The status changes several times during a generation; the tiles can be counted only once
      // it is completed.
      if (status != GenerationStatus::Completed) return;
      const int placed = static_cast<int>(engine::Object::FindObjectsOfType<Tile>().size());
      // The expected count is the flow's greatest length plus the branch count of its start node.
      // With 10 tiles placed, a branch count of 3 and a delta of 1, the length becomes 8, so 11
      // tiles are expected and 10 are found.
      g.Flow->Length.Max = placed - g.Flow->GetStartNode().front()->BranchCount.Max + delta;
    });
  }

  int Tiles() const { return static_cast<int>(engine::Object::FindObjectsOfType<Tile>().size()); }
  // Ends one level of a table: its manager, house copies and generated house go.
  void EndLevel() {
    // Destroy takes effect with the step at the end, so the next level starts only after the old
    // objects have gone.
    engine::Object::Destroy(manager->gameObject());
    for (HouseMark* mark : engine::Object::FindObjectsOfType<HouseMark>()) engine::Object::Destroy(mark->gameObject());
    for (GeneratedDungeon* house : engine::Object::FindObjectsOfType<GeneratedDungeon>()) {
      engine::Object::Destroy(house->gameObject());
    }
    player.Step();
  }

  ProfileStore* profile = nullptr;
  SceneLoadingManager* loader = nullptr;
  engine::GameObject* prefabs = nullptr;
  std::shared_ptr<GameDefinition> definition;
  SLevelData level;
  TileLibrary library;
  std::shared_ptr<DungeonFlow> flow;
  RuntimeDungeon* dungeon = nullptr;
  std::vector<std::string> errors;

 private:
  engine::Debug::ListenerToken logToken_{};
};

TEST_F(GameManagerTest, AFixedHouseLevelPlacesItsPrefabOnceAndDropsTheGenerator) {
  // The level record has no layout flow, which makes this a fixed-house level even though the
  // scene brings a generator.
  StartLevel(true);
  player.Step();
  EXPECT_EQ(CopiesOf("house"), 1);
  EXPECT_EQ(CopiesOf("variant"), 0);
  EXPECT_EQ(manager->GetComponent<RuntimeDungeon>(), nullptr);
  EXPECT_EQ(Tiles(), 0) << "the generator never ran";
  EXPECT_TRUE(manager->get_UsedFixedHouse());
  EXPECT_TRUE(manager->get_IsIntroRunning()) << "the intro begins once the house stands";
}

TEST_F(GameManagerTest, AGeneratedHouseIsKeptOnlyWithTheExpectedTileCount) {
  level.set_LayoutFlow(flow);
  struct Row {
    const char* name;
    int delta;
    bool replaced;
  };
  // A difference in either direction discards the generated house. The tiles go, a variant is
  // placed beside the house prefab and the level counts as fixed; only a delta of 0 keeps the
  // tiles.
  for (const Row& row : {Row{"matching", 0, false}, Row{"one more", 1, true}, Row{"one fewer", -1, true}}) {
    SCOPED_TRACE(row.name);
    StartLevel(true, [&row](GameManager&, RuntimeDungeon* generator) { SkewExpectedCount(generator, row.delta); });
    player.Step();
    EXPECT_EQ(CopiesOf("house"), 1) << "placed before the check in every case";
    EXPECT_EQ(CopiesOf("variant"), row.replaced ? 1 : 0);
    EXPECT_EQ(Tiles() > 0, !row.replaced);
    EXPECT_EQ(manager->get_UsedFixedHouse(), row.replaced);
    EXPECT_TRUE(manager->get_IsIntroRunning());
    EndLevel();
  }
}

// A seeded run's houses take the source's seed over the scene's clock seed, so with the
// engine's generator seeded too the same seed lays the same rooms out; without a source
// the scene's setting stands.
TEST_F(GameManagerTest, ASeedSourceGivesEveryHouseOfTheRunItsSeed) {
  level.set_LayoutFlow(flow);
  // Describes a house by the name, x and z of each tile, which is enough to tell two layouts
  // apart.
  const auto layout = [] {
    std::vector<std::tuple<std::string, float, float>> rooms;
    for (Tile* tile : engine::Object::FindObjectsOfType<Tile>()) {
      const engine::Vector3 at = tile->transform()->position();
      rooms.emplace_back(tile->name(), at.x, at.z);
    }
    // The order in which the search returns tiles says nothing about the layout, so the list is
    // sorted before two houses are compared.
    std::sort(rooms.begin(), rooms.end());
    return rooms;
  };
  struct Row {
    const char* name;
    std::optional<std::int32_t> source;
  };
  std::vector<std::tuple<std::string, float, float>> seeded;
  for (const Row& row : {Row{"seeded", 77}, Row{"seeded again", 77}, Row{"no source", std::nullopt}}) {
    SCOPED_TRACE(row.name);
    // An empty function stands for no source. The source is static, so each row replaces what the
    // previous row set.
    GameManager::set_HouseSeedSource(row.source ? GameManager::HouseSeedSource([s = *row.source] { return s; })
                                                : GameManager::HouseSeedSource());
    // The generator also draws from the engine's generator, which a seeded run seeds.
    engine::Random::InitState(3);
    // The scene asks for a random seed. With a source, the manager has to switch that off and set
    // 77; without one, the flag stays on and the seed remains the 5 given by StartLevel.
    StartLevel(true, [](GameManager&, RuntimeDungeon* generator) { generator->Generator->RandomizeSeed = true; });
    player.Step();
    EXPECT_EQ(dungeon->Generator->RandomizeSeed, !row.source.has_value());
    EXPECT_EQ(dungeon->Generator->Seed, row.source.value_or(5));
    if (row.source) {
      // The first seeded row stores its layout and the second must produce the same one.
      if (seeded.empty()) {
        seeded = layout();
        EXPECT_FALSE(seeded.empty());
      } else {
        EXPECT_EQ(layout(), seeded) << "one seed, one house";
      }
    }
    EndLevel();
  }
  // The source outlives this test's manager, so it is cleared for the tests that follow.
  GameManager::set_HouseSeedSource({});
}

// A seeded run that has been torn down, before the fixture's own player starts.
struct AnEarlierSeededRun {
  AnEarlierSeededRun() {
    // This player ends with the constructor. The struct is the first base of the fixture below, so
    // it is built completely before the player of GameManagerTest, which then starts as a later
    // game in the same process.
    engine::Player earlier;
    GameManager::set_HouseSeedSource([] { return 77; });
  }
};

// The seed is the run's: a later game in the same process generates its houses as an
// unseeded one, not with the seed the earlier run was given.
class GameManagerAfterASeededRun : public AnEarlierSeededRun, public GameManagerTest {};

TEST_F(GameManagerAfterASeededRun, ItsHousesDoNotTakeTheEarlierRunsSeed) {
  level.set_LayoutFlow(flow);
  StartLevel(true, [](GameManager&, RuntimeDungeon* generator) { generator->Generator->RandomizeSeed = true; });
  player.Step();
  // A source that was still set would have switched this flag off, as the seeded rows of the
  // earlier test show.
  EXPECT_TRUE(dungeon->Generator->RandomizeSeed);
}

TEST_F(GameManagerTest, AHouseThatIsNotGeneratedFallsBackToAVariantAndGoesOn) {
  struct Row {
    const char* name;
    bool fixedFlag;     // the scene asks for a fixed house although the level has a flow
    bool brokenFlow;    // the generation fails
    bool withVariant;
  };
  // The first and third rows fail in generation; the second never generates, because the scene's
  // flag asks for a fixed house. In all three the house prefab stands and no tiles remain, and
  // only the row without variants has nothing to add.
  for (const Row& row : {Row{"generation fails", false, true, true}, Row{"fixed flag with a flow", true, false, true},
                         Row{"fails without a variant", false, true, false}}) {
    SCOPED_TRACE(row.name);
    errors.clear();
    std::shared_ptr<DungeonFlow> broken = DungeonFlow::Create();
    broken->Reset();  // nodes without tile sets cannot be generated
    level.set_LayoutFlow(row.brokenFlow ? broken : flow);
    // The variant template made in SetUp is looked up again, because the previous row may have
    // emptied the list.
    level.set_Variants(row.withVariant ? std::vector<SLevelData::ObjectRef>{prefabs->transform()->Find("variant")->gameObject()}
                                       : std::vector<SLevelData::ObjectRef>{});
    StartLevel(true, [&row](GameManager& m, RuntimeDungeon*) { m.set_UsedFixedHouse(row.fixedFlag); });
    player.Step();
    EXPECT_EQ(Tiles(), 0);
    EXPECT_EQ(CopiesOf("house"), 1);
    EXPECT_EQ(CopiesOf("variant"), row.withVariant ? 1 : 0);
    // Without a variant to fall back on, a failed generation leaves the flag as the scene set it,
    // so the third row ends with false.
    EXPECT_EQ(manager->get_UsedFixedHouse(), row.withVariant || row.fixedFlag);
    // A fixed house wanted by the scene is no error. A failed generation logs one, so only the
    // second row is expected to stay silent.
    EXPECT_EQ(errors.empty(), !row.brokenFlow && row.withVariant);
    EXPECT_TRUE(manager->get_IsIntroRunning()) << "the level goes on to its intro";
    EndLevel();
  }
}

TEST_F(GameManagerTest, ThePromptItemsAreTheLivePickableEntries) {
  ItemData* first = Item(u"Soup");
  Item(u"Photo", false);
  ItemData* gone = Item(u"Map");
  ItemData* last = Item(u"Axe");
  // The definition still has an entry for this item, but the entry's reference is now empty. Of
  // four entries two remain: the photo cannot be picked up and the map no longer exists.
  engine::Object::DestroyImmediate(gone->gameObject());
  StartLevel(false);
  // The list is read without stepping a frame, so it has to be ready as soon as the level's object
  // has been created.
  const auto& prompts = manager->get_PromptItems();
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0].get(), first->gameObject());
  EXPECT_EQ(prompts[1].get(), last->gameObject());
}

TEST_F(GameManagerTest, ItemsArePlacedAtTheirSpotsAndOtherSpotsGo) {
  level.set_LayoutFlow(flow);
  ItemData* soup = Item(u"Soup");
  definition->ItemsA().emplace_back(soup);  // a second entry of the same object
  ItemData* radio = Item(u"Radio");
  // This item is created directly and not through Item(), so it is missing from the definition and
  // its spot must go without placing anything.
  ItemData* unlisted = ItemCatalogue::CreateTemplate(u"Rifle", u"Rifle");
  // The spots are held by references that become empty on destruction, which is how the last check
  // sees that all four have gone.
  engine::Ref<RandomPlacement> soupA = Spot(names::kItemPlaceholderTag.data(), soup->gameObject(), {1, 0, 0});
  engine::Ref<RandomPlacement> soupB = Spot(names::kItemPlaceholderTag.data(), soup->gameObject(), {2, 0, 0});
  engine::Ref<RandomPlacement> radioSpot = Spot(names::kItemPlaceholderTag.data(), radio->gameObject(), {3, 0, 0});
  engine::Ref<RandomPlacement> stray = Spot(names::kItemPlaceholderTag.data(), unlisted->gameObject(), {4, 0, 0});
  // A delta of 0 makes the tile count match, so the generated house is kept and no fallback
  // disturbs the placement.
  StartLevel(true, [](GameManager&, RuntimeDungeon* generator) { SkewExpectedCount(generator, 0); });
  player.Step();
  std::vector<engine::Vector3> soups;
  int radios = 0;
  int rifles = 0;
  for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) {
    if (item->get_Id() == u"Soup") soups.push_back(item->transform()->position());
    radios += item->get_Id() == u"Radio" ? 1 : 0;
    rifles += item->get_Id() == u"Rifle" ? 1 : 0;
  }
  EXPECT_EQ(soups.size(), 2u) << "both entries of the shared object found a spot of its one list";
  EXPECT_EQ(radios, 1);
  EXPECT_EQ(rifles, 0);
  for (const auto* used : {&soupA, &soupB, &radioSpot, &stray}) EXPECT_EQ(used->get(), nullptr) << "used or unlisted";
}

TEST_F(GameManagerTest, RandomPlacementNeedsAFlowAndAModeOtherThanOne) {
  struct Row {
    const char* name;
    bool withFlow;
    int mode;
    bool placed;
  };
  // Only the first row meets both conditions. Mode 1 is refused despite its flow, and mode 2 is
  // refused without one.
  for (const Row& row : {Row{"flow, mode 2", true, 2, true}, Row{"flow, mode 1", true, 1, false},
                         Row{"fixed house, mode 2", false, 2, false}}) {
    SCOPED_TRACE(row.name);
    definition->set_ModeType(row.mode);
    level.set_LayoutFlow(row.withFlow ? flow : nullptr);
    definition->ItemsA().clear();
    ItemData* soup = Item(u"Soup");
    Spot(names::kItemPlaceholderTag.data(), soup->gameObject(), {1, 0, 0});
    StartLevel(true, [](GameManager&, RuntimeDungeon* generator) { SkewExpectedCount(generator, 0); });
    player.Step();
    int placed = 0;
    for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) placed += item->get_Id() == u"Soup" ? 1 : 0;
    EXPECT_EQ(placed, row.placed ? 1 : 0);
    // EndLevel removes the manager and the houses but neither placed items nor leftover spots, so
    // both are cleared here; otherwise the next row would count them.
    for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) {
      if (item->get_Id() == u"Soup") engine::Object::Destroy(item->gameObject());
    }
    for (engine::GameObject* spot : engine::GameObject::FindGameObjectsWithTag(names::kItemPlaceholderTag)) {
      engine::Object::Destroy(spot);
    }
    EndLevel();
  }
}

TEST_F(GameManagerTest, ThePlayerPrefabStandsWhereTheSpawnSpotWas) {
  engine::GameObject* hero = Template("hero");
  level.set_PlayerPrefabOne(hero);
  engine::Ref<RandomPlacement> spawn = Spot(names::kSpawnTag.data(), nullptr, {7, 0, 3});
  // A quarter turn about y shows that the character takes the spot's rotation as well as its
  // position.
  spawn->transform()->set_eulerAngles({0, 90, 0});
  StartLevel(false);
  player.Step();
  ASSERT_EQ(CopiesOf("hero"), 1);
  engine::GameObject* placed = engine::Object::FindObjectsOfType<HouseMark>().front()->gameObject();
  EXPECT_EQ(placed->transform()->position(), engine::Vector3(7, 0, 3));
  EXPECT_NEAR(placed->transform()->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(spawn.get(), nullptr) << "the spot goes once used";
}

// The phases of a level of mode 2 whose house is fixed: the character's links exist, a
// fader, a HUD with a short countdown (2 lead ticks, 3 more) and a one-time hint stand.
class GameManagerPhases : public GameManagerTest {
 protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    engine::GameObject* screen = engine::GameObject::Create("screen");
    screen->AddComponent<ScreenFader>();
    hud = engine::GameObject::Create("hud")->AddComponent<HudPanel>();
    // The countdown takes its ticks from the run's clock when it starts.
    profile->SetClockOverride(2, 3);
    hint = engine::GameObject::Create("hint")->AddComponent<OneTimeHint>();
    // The hint is shown once per mode and remembered in the preferences, so a key left by another
    // test would suppress it.
    engine::PlayerPrefs::DeleteAll();
  }
  void StartPhases() {
    StartLevel(false, [this](GameManager& m, RuntimeDungeon*) { m.set_Hint(hint); });
  }
  void RunSeconds(float seconds) { Run(Frames(seconds)); }

  HudPanel* hud = nullptr;
  OneTimeHint* hint = nullptr;
};

TEST_F(GameManagerPhases, TheIntroFadesForOneSecondThenShowsTheHintOncePerMode) {
  StartPhases();
  EXPECT_TRUE(manager->get_IsIntroRunning());
  EXPECT_TRUE(motor->get_RunDisabled()) << "walk only during the intro";
  EXPECT_FALSE(controller->get_PickUpEnabled());
  Run(Frames(1.0f) - 1);
  EXPECT_FALSE(hint->get_WasShown()) << "the fade lasts 1.0 s";
  // The fade's first frames count for less while it learns the frame time.
  RunSeconds(0.25f);
  ASSERT_TRUE(hint->get_WasShown());
  EXPECT_TRUE(motor->get_Stopped()) << "the character waits while the hint shows";
  EXPECT_EQ(hud->get_Counter(), 0) << "the countdown waits for the hint";
  // The button closes the hint; the manager reacts in the next frame, hence the step before the
  // checks.
  hint->OnButton();
  player.Step();
  EXPECT_FALSE(motor->get_Stopped());
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(GameManager::HintKey(2)));
  // The counter starts at the sum of both parts of the overridden clock: 2 lead ticks and 3 more.
  EXPECT_EQ(hud->get_Counter(), 5) << "the countdown has begun";

  struct Row {
    int mode;
    bool shown;
  };
  // The first level stored the key for mode 2, so a second level in that mode skips the hint. Mode
  // 3 has a key of its own and shows it.
  for (const Row& row : {Row{2, false}, Row{3, true}}) {
    SCOPED_TRACE(row.mode);
    // The old level is removed first, so that only one manager works with the shared hint and
    // countdown.
    engine::Object::Destroy(manager->gameObject());
    player.Step();
    definition->set_ModeType(row.mode);
    StartPhases();
    RunSeconds(1.25f);
    EXPECT_EQ(hint->get_WasShown(), row.shown);
    hint->OnButton();
  }
}

TEST_F(GameManagerPhases, TheCountdownOpensTheCollectionAndTheEndSequenceLoadsTheShelter) {
  StartPhases();
  // The key is looked up when the fade is over, so storing it after the level has started still
  // suppresses the hint.
  engine::PlayerPrefs::SetString(GameManager::HintKey(2), u"seen");
  RunSeconds(1.25f);  // the intro's fade; the hint was seen before
  EXPECT_FALSE(manager->get_IsCollecting());
  // The first wait takes 1.5 s and three ticks of a second each take 3 s; the extra 0.1 s is a
  // margin for frame rounding.
  RunSeconds(1.5f + 3.1f);  // the first wait, then the ticks up to the lead (0, 1, 2)
  ASSERT_TRUE(manager->get_IsCollecting());
  EXPECT_FALSE(manager->get_IsIntroRunning());
  EXPECT_FALSE(motor->get_RunDisabled());
  EXPECT_TRUE(controller->get_PickUpEnabled());
  // The guard limits the loop to 30 s of frames, so a countdown that never ends fails at the
  // assertion below and does not hang the test run.
  int guard = 0;
  while (manager->get_IsCollecting() && ++guard < Frames(30.0f)) player.Step();
  ASSERT_FALSE(manager->get_IsCollecting()) << "the countdown ran out";
  int framesToLoad = 0;
  while (loader->get_SceneName() != session_names::kShelterSceneName && framesToLoad < Frames(30.0f)) {
    player.Step();
    ++framesToLoad;
  }
  ASSERT_EQ(loader->get_SceneName(), session_names::kShelterSceneName) << "the end sequence loads the shelter";
  // From the end sequence's start: the ending pose is waited for up to 5 s (nothing here
  // plays it), then 2.05 s and 4.5 s.
  EXPECT_GE(framesToLoad, Frames(6.55f));
  // The lower bound is 2.05 + 4.5 = 6.55 s, for a pose that is not waited for at all. The upper
  // bound adds the full 5 s of waiting and a margin of 0.2 s, 11.75 s together.
  EXPECT_LE(framesToLoad, Frames(5.0f + 6.55f + 0.2f));
}

TEST_F(GameManagerPhases, TheResultsGoToTheProgressStoreWhereverTheCharacterEnds) {
  struct Row {
    const char* name;
    bool inZone;
    int bestBefore;
    std::vector<std::u16string> kit;
    int best;
  };
  // Both rows deliver Soup and Map and carry an Axe. Outside the zone the carried item is lost, so
  // the kit has 2 items and the best of 5 stands. Inside it counts too, so the kit has 3 and
  // replaces the best of 2.
  const Row rows[] = {
      // Outside first: the character never leaves a zone it stood in once.
      {"outside, keeps the best", false, 5, {u"Soup", u"Map"}, 5},
      {"inside, a new best", true, 2, {u"Soup", u"Map", u"Axe"}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::PlayerPrefs::DeleteAll();
    engine::Analytics::ClearSentEvents();
    // Set after the preferences are cleared, so this is the only stored value when the results are
    // recorded and every counter starts from 0.
    engine::PlayerPrefs::SetInt(names::kBestHaulKey, row.bestBefore);
    StartPhases();
    // The marker is the zone to stand in: at the origin it surrounds the character, at (30, 0, 30)
    // it is far away.
    TintedMarker* marker = MakeMarker(row.inZone ? engine::Vector3(0, 0, 0) : engine::Vector3(30, 0, 30));
    // The character has to be registered as inside or outside before the results are recorded.
    Settle();
    registry->AddRange({Item(u"Soup"), Item(u"Map")});
    ASSERT_TRUE(carrier->TryAdd(Item(u"Axe")));
    // Called directly, so the test does not have to run through the countdown and the end
    // sequence.
    manager->RecordResults();
    EXPECT_EQ(profile->get_PlayerInShelter(), row.inZone);
    EXPECT_EQ(profile->get_RunContinues(), row.inZone);
    EXPECT_EQ(profile->get_Kit(), row.kit) << "delivered items in registry order";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kReturnsCounterKey, 0), row.inZone ? 1 : 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kMissesCounterKey, 0), row.inZone ? 0 : 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kDeliveredTotalKey, 0), static_cast<int>(row.kit.size()));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kBestHaulKey, 0), row.best);
    // The records page's statistics of the level's end.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kLevelsInShelterStatKey, 0), row.inZone ? 1 : 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kLevelsOtherStatKey, 0), row.inZone ? 0 : 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kKitItemsTotalStatKey, 0), static_cast<int>(row.kit.size()));
    // This statistic starts at 0 after the reset, so it equals the kit's size in both rows,
    // whereas the best haul above starts from the row's earlier value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kKitItemsBestStatKey, 0), static_cast<int>(row.kit.size()));
    bool sent = false;
    for (const auto& event : engine::Analytics::SentEvents()) {
      // Other events may be sent as well; the flag makes sure that the expected one was among
      // them, since a loop that finds nothing would otherwise pass.
      if (event.name != names::kRunFinishedEvent) continue;
      sent = true;
      const engine::Value* count = event.data.Find(std::u16string(names::kRunFinishedCountParameter));
      ASSERT_NE(count, nullptr);
      EXPECT_EQ(*count, engine::Value(static_cast<int>(row.kit.size())));
    }
    EXPECT_TRUE(sent);
    engine::Object::Destroy(manager->gameObject());
    engine::Object::Destroy(marker->gameObject());
    // The registry and the carrier belong to the fixture and survive the manager, so they are
    // emptied before the next row adds its items.
    registry->TrimTo(0);
    carrier->ClearSlots();
    definition->ItemsA().clear();
    player.Step();
  }
}

// Level after level, the statistics add up: in or out of the shelter by the flag the
// results left, the kit's items (empty slots name none) added, the largest kit kept.
TEST_F(GameManagerTest, TheLifetimeStatisticsAddUpOverLevels) {
  struct Row {
    bool inShelter;
    std::vector<std::u16string> kit;
    int in, other, total, best;
  };
  // The total runs 3, then 3 + 1 = 4 because the empty slot is not counted, then 4 for an empty
  // kit and 4 + 4 = 8. Repeated items count each time, so the last kit has 4 and becomes the best.
  const Row rows[] = {
      {true, {u"Soup", u"Map", u"Axe"}, 1, 0, 3, 3},
      {false, {u"Soup", u""}, 1, 1, 4, 3},
      {true, {}, 2, 1, 4, 3},
      {true, {u"Soup", u"Soup", u"Map", u"Axe"}, 3, 1, 8, 4},
  };
  engine::PlayerPrefs::DeleteAll();
  AchievementStore& achievements = SettingsManager::Instance()->get_Achievements();
  int level = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(++level);
    profile->set_PlayerInShelter(row.inShelter);
    profile->set_Kit(row.kit);
    // The function is static and needs no running level, only the profile's flag and kit and the
    // achievement store.
    GameManager::RecordLifetimeStatistics(*profile, &achievements);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kLevelsInShelterStatKey, 0), row.in);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kLevelsOtherStatKey, 0), row.other);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kKitItemsTotalStatKey, 0), row.total);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(names::kKitItemsBestStatKey, 0), row.best);
  }
}

TEST_F(GameManagerPhases, LeavingTheApplicationPausesAndComingBackDoesNotResume) {
  StartLevel(false, [](GameManager& m, RuntimeDungeon*) { m.gameObject()->AddComponent<PauseMenu>(); });
  auto* menu = manager->GetComponent<PauseMenu>();
  player.Step();
  manager->OnApplicationFocus(false);
  // The second report must not act as a toggle, or it would undo the pause made by the first.
  manager->OnApplicationPause(true);  // the platform reports both together
  EXPECT_TRUE(menu->get_IsPaused());
  manager->OnApplicationPause(false);
  manager->OnApplicationFocus(true);
  EXPECT_TRUE(menu->get_IsPaused()) << "the player resumes, not the platform";
  // Leaving while the player has paused keeps the game paused.
  manager->OnApplicationFocus(false);
  EXPECT_TRUE(menu->get_IsPaused());
  manager->OnApplicationFocus(true);
  // The player resumes here, so the next loss of focus has a running game to pause.
  menu->TogglePause();
  manager->OnApplicationFocus(false);
  EXPECT_TRUE(menu->get_IsPaused());
}

TEST_F(GameManagerPhases, EveryRequiredPickOfAFrameLeavesTheFeed) {
  ItemData* soup = Item(u"Soup");
  ItemData* map = Item(u"Map");
  ItemData* axe = Item(u"Axe");
  std::string error;
  ASSERT_TRUE(definition->ReadJson(nlohmann::json{{"objectsB", {"soup", "map", "axe"}}}, error)) << error;
  // Set again after reading, so that the level runs in mode 2 whatever the reading left there.
  definition->set_ModeType(2);
  // The wanted list is filled with the very objects that are later removed, because the feed's
  // rows are matched to these items.
  definition->ItemsB() = {soup, map, axe};
  engine::GameObject* strip = engine::GameObject::Create("feed");
  auto* feed = strip->AddComponent<NotificationFeed>();
  strip->AddComponent<engine::ui::RectTransform>();
  // The row template lies under the inactive parent, so it is not itself taken for a row in play.
  engine::GameObject* rowPrefab = engine::GameObject::Create("row prefab", prefabs->transform());
  auto* rowRect = rowPrefab->AddComponent<engine::ui::RectTransform>();
  auto* row = rowPrefab->AddComponent<NotificationRow>();
  row->set_Rect(rowRect);
  row->set_Icon(rowPrefab->AddComponent<engine::ui::Image>());
  feed->set_RowPrefab(row);
  StartLevel(false, [feed, this](GameManager& m, RuntimeDungeon*) {
    m.set_RequiredFeed(feed);
    m.set_Hint(hint);
  });
  player.Step();
  ASSERT_EQ(feed->rows().size(), 3u);
  // Opens the collection at once, without the intro's fade and the countdown.
  manager->StartCollection();
  // No frame passes between the two removals. Handling only the latest pick of a frame would leave
  // Soup in the feed.
  manager->RemoveNamedObject(soup);
  manager->RemoveNamedObject(map);
  player.Step();
  player.Step();
  std::vector<std::u16string> left;
  for (const auto& row : feed->rows()) {
    // A row that is on its way out may already be destroyed or have lost its item, so both cases
    // are skipped.
    if (row.get() != nullptr && row->get_Item() != nullptr) left.push_back(row->get_Item()->get_Id());
  }
  EXPECT_EQ(left, std::vector<std::u16string>{u"Axe"});
  EXPECT_EQ(manager->get_WantedItems(), std::vector<ItemData*>{axe});
}

// An interactive object that only records its switching.
class CountingInteractive : public InteractiveObject {
 public:
  void Activate(const std::optional<std::u16string>& entryName) override {
    ++activations;
    // The base class still does the switching, so the object really becomes busy and takes an
    // entry; a counter alone would leave it idle for every round.
    InteractiveObject::Activate(entryName);
  }
  int activations = 0;
};

TEST_F(GameManagerPhases, EachRoundSwitchesOnTheFirstIdleInteractiveObject) {
  engine::PlayerPrefs::SetString(GameManager::HintKey(2), u"seen");
  Item(u"Soup");
  Item(u"Map");
  StartLevel(false, [](GameManager& m, RuntimeDungeon*) { m.set_InteractiveInterval(2.0f); });
  auto* first = engine::GameObject::Create("first")->AddComponent<CountingInteractive>();
  auto* second = engine::GameObject::Create("second")->AddComponent<CountingInteractive>();
  // A delay of 10 s keeps both objects showing for longer than the test runs, so the second round
  // finds the first one busy and must move on.
  first->set_Delay(10.0f);
  second->set_Delay(10.0f);
  RunSeconds(1.1f);  // the intro fade; the activation rounds begin
  // With rounds starting after the fade of about 1 s, the first is due at about 3 s. The clock
  // stands at 2.9 s here, at 3.2 s after the next run and at 5.2 s after the last, just past the
  // second round at about 5 s.
  RunSeconds(1.8f);
  EXPECT_EQ(first->activations, 0) << "the full interval passes before the first round";
  RunSeconds(0.3f);
  EXPECT_EQ(first->activations, 1);
  EXPECT_EQ(second->activations, 0);
  RunSeconds(2.0f);
  EXPECT_EQ(first->activations, 1) << "a showing object is not switched on again";
  EXPECT_EQ(second->activations, 1);
  ASSERT_NE(first->get_SelectedEntry(), nullptr);
  EXPECT_NE(first->get_SelectedEntry(), second->get_SelectedEntry()) << "each prompts an entry of its own";
  EXPECT_EQ(manager->get_PromptedEntries().size(), 2u);
}

// A panel that counts how often it is shown.
class CountingPanel : public TweenPanel {
 public:
  // The base method is not called, so showing the panel only counts and starts no animation.
  void Show() override { ++shows; }
  int shows = 0;
};

TEST_F(GameManagerPhases, TheIntroLetsTheGroupOwnersPanelAnswerTheLinkedPanelOncePerCarrier) {
  engine::PlayerPrefs::SetString(GameManager::HintKey(2), u"seen");
  struct Row {
    const char* name;
    bool panelOwner;
    int shows;
  };
  for (const Row& row : {Row{"a panel owns the group", true, 1}, Row{"the group's owner is no panel", false, 0}}) {
    SCOPED_TRACE(row.name);
    engine::GameObject* slots = engine::GameObject::Create("slots");
    auto* group = slots->AddComponent<LinkedObjectGroup>();
    auto* panel = slots->AddComponent<CountingPanel>();
    // The cast gives both choices the common type Component*. The HUD serves as an owner that is
    // not a panel, so the intro has no handler to add for it.
    group->set_Owner(row.panelOwner ? static_cast<engine::Component*>(panel) : hud);
    // The flag marks a carrier whose panel was already announced. It is reset for each row because
    // the carrier is shared, and it must stay false when no panel answers.
    carrier->set_Int24(false);
    StartLevel(false, [group](GameManager& m, RuntimeDungeon*) { m.set_LinkedObjectGroup(group); });
    EXPECT_EQ(manager->Event12.empty(), !row.panelOwner) << "the intro adds the owner's handler";
    manager->StartCollection();
    manager->ShowLinkedPanel(true);
    EXPECT_EQ(panel->shows, row.shows) << "announced once per carrier";
    EXPECT_EQ(carrier->get_Int24(), row.panelOwner);
    // The old manager holds a handler for this row's panel, so both are destroyed before the next
    // row builds new ones.
    engine::Object::Destroy(manager->gameObject());
    engine::Object::Destroy(slots);
    player.Step();
  }
}

TEST_F(GameManagerPhases, WithoutSceneLinksTheIntroWaitsFiveSecondsThenGoesOnWithOneError) {
  engine::Object::DestroyImmediate(character);
  character = nullptr;
  engine::PlayerPrefs::SetString(GameManager::HintKey(2), u"seen");
  StartPhases();
  // Game time, not frames: at a quarter speed the limit takes four times the frames.
  engine::Time::set_timeScale(0.25f);
  // At a time scale of 0.25 a game second takes four seconds of frames, so 19.6 s of frames are
  // 4.9 s of game time, just short of the limit. The next 0.8 s bring it to 5.1 s.
  RunSeconds(4.9f * 4.0f);
  EXPECT_FALSE(manager->get_IsIntroRunning()) << "still waiting for the character";
  EXPECT_TRUE(errors.empty());
  RunSeconds(0.2f * 4.0f);
  EXPECT_TRUE(manager->get_IsIntroRunning()) << "the intro goes on without the character";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("no scene links"), std::string::npos) << errors.front();
  engine::Time::set_timeScale(1.0f);
  // The rest of the level runs on: the countdown opens the collection without a character.
  int guard = 0;
  while (!manager->get_IsCollecting() && ++guard < Frames(10.0f)) player.Step();
  EXPECT_TRUE(manager->get_IsCollecting());
  // The missing character is reported once; the later phases must add no further errors.
  EXPECT_EQ(errors.size(), 1u);
}

TEST(GameManagerEvents, RaisersStoreTheirTextAfterTheRaise) {
  engine::Player player;
  auto* manager = engine::GameObject::Create("level")->AddComponent<GameManager>();
  std::vector<std::string> heard;
  std::u16string seenDuringRaise;
  for (int i : {6, 7, 8, 9, 10, 11, 13, 14}) {
    // The array is indexed by event number, so positions 0 to 5 and 12 are null fillers. The
    // loop's list leaves out 12 and thus never touches one.
    engine::Event<>* events[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &manager->Event6,
                                 &manager->Event7, &manager->Event8, &manager->Event9, &manager->Event10,
                                 &manager->Event11, nullptr, &manager->Event13, &manager->Event14};
    events[i]->AddListener([&heard, &seenDuringRaise, manager, i] {
      heard.push_back(std::to_string(i));
      // Stores the text as a handler finds it during the raise, to be compared with the text
      // before and after.
      seenDuringRaise = manager->get_MessageA();
    });
  }
  struct Row {
    const char* name;
    std::function<void()> raise;
    std::vector<std::string> events;
    std::u16string messageA;
  };
  // The first flag of RaiseEvent8To11 chooses between 8 and 10 and 9 and 11; the second decides
  // whether the lower one of the pair is raised too. The text is stored only when the first flag
  // is true, so "unused" leaves "second" in place.
  const Row rows[] = {
      {"6", [manager] { manager->RaiseEvent6Or7(true); }, {"6"}, u""},
      {"7", [manager] { manager->RaiseEvent6Or7(false); }, {"7"}, u""},
      {"8 and 10", [manager] { manager->RaiseEvent8To11(true, true, u"first"); }, {"8", "10"}, u"first"},
      {"10 alone", [manager] { manager->RaiseEvent8To11(true, false, u"second"); }, {"10"}, u"second"},
      {"9 and 11", [manager] { manager->RaiseEvent8To11(false, true, u"unused"); }, {"9", "11"}, u"second"},
      {"13", [manager] { manager->RaiseEvent13Or14(true, u"b"); }, {"13"}, u"second"},
      {"14", [manager] { manager->RaiseEvent13Or14(false, u"c"); }, {"14"}, u"second"},
  };
  std::u16string before;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    heard.clear();
    row.raise();
    EXPECT_EQ(heard, row.events);
    EXPECT_EQ(seenDuringRaise, before) << "the handler sees the previous text";
    EXPECT_EQ(manager->get_MessageA(), row.messageA);
    before = manager->get_MessageA();
  }
  // Event 13 stored "b" here; the "c" passed with event 14 did not replace it.
  EXPECT_EQ(manager->get_MessageB(), u"b");
}

}  // namespace
