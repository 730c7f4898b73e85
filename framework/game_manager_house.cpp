// The level's start: the house (fixed, or generated and checked), then the character
// and the items at their placeholders, then the intro once the character's links stand.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/static_reset.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/core/runtime_dungeon.h"
#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_set.h"
#include "screens/level/hud_panel.h"
#include "screens/level/notification_feed.h"
#include "ui/tweens/df_tween_event_binding.h"
#include "world/character/item_data.h"
#include "world/character/player_controller.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"
#include "world/scene/random_placement.h"
#include "world/tutorial/sequence_director.h"

namespace names = framework_names;

namespace {

// The cast gives null both for a null object and for an object of another type, so callers need a
// single null check.
engine::GameObject* AsGameObject(engine::Object* object) { return dynamic_cast<engine::GameObject*>(object); }

// Does nothing when the prefab is null or is not a game object, so a level without a house prefab
// passes through here quietly.
void InstantiateHouse(engine::Object* prefab) {
  if (engine::GameObject* house = AsGameObject(prefab)) engine::Object::Instantiate(*house);
}

// The tile count a generation along the flow must reach: the most main-path tiles plus
// the most branches of the first archetype.
int ExpectedTileCount(const DungeonFlow& flow) {
  // Despite its name, GetStartNode is used here as the flow's archetype list; just its front entry
  // counts. With a Length.Max of 8 and a BranchCount.Max of 3 the result is 11; an empty list or a
  // null front entry adds 0 branches and gives 8.
  const std::vector<std::shared_ptr<DungeonArchetype>> archetypes = flow.GetStartNode();
  const int branches = !archetypes.empty() && archetypes.front() ? archetypes.front()->BranchCount.Max : 0;
  return flow.Length.Max + branches;
}

// The function-local static is built on first use, so the slot can be set before a manager exists.
// It returns a reference, which lets the setter and the reset assign to it in place.
GameManager::HouseSeedSource& HouseSeedSlot() {
  static GameManager::HouseSeedSource source;
  return source;
}

// A run's seed is the run's: a player's teardown forgets it, so a later game in the same
// process (or the next test) generates its houses as an unseeded game would.
void ForgetHouseSeedSource() { HouseSeedSlot() = nullptr; }

}  // namespace

// Registers the reset along with the source, so a seed set for one run does not outlive it.
void GameManager::set_HouseSeedSource(HouseSeedSource source) {
  engine::StaticReset::Register(&ForgetHouseSeedSource);
  HouseSeedSlot() = std::move(source);
}

void GameManager::Awake() {
  // A level needs the progress store's game definition; without one there is no level.
  if (Definition() != nullptr) BeginLevel();
}

void GameManager::Start() {
  if (Definition() != nullptr) BeginRequiredList();
}

// Polling covers the case the drop-zone event cannot: the last required item being crossed off
// while the character already stands in the zone.
void GameManager::Update() { CheckObjective(); }

// Prepares the level's side objects first and builds the house last, because BuildHouse may
// already start the routine that leads to the intro.
void GameManager::BeginLevel() {
  ProfileStore* profile = ProfileStore::Instance();
  GameDefinition* definition = Definition();
  if (profile == nullptr || definition == nullptr) return;
  profile->set_Phase(1);
  // The feed stays only in a level with required items. Elsewhere its object is destroyed, which
  // is why later code tests requiredFeed_.get() before each use.
  if (definition->HasObjectsB()) {
    if (NotificationFeed* feed = requiredFeed_.get()) feed->SetVisible(true);
  } else if (NotificationFeed* feed = requiredFeed_.get()) {
    engine::Object::Destroy(feed->gameObject());
  }
  // Mode 1 gets a SequenceDirector tied to this manager and keeps the scripted panel; other modes
  // drop the panel.
  if (definition->get_ModeType() == 1) {
    gameObject()->AddComponent<SequenceDirector>()->set_GameManager(this);
  } else if (engine::GameObject* panel = get_ScriptedPanelObject()) {
    engine::Object::Destroy(panel);
  }
  BuildHouse();
  // Entering the drop-off zone ends an objective level's wait at once.
  add_Event15([this] { CheckObjective(); }, this);
}

// Picks one of four ways to a house: the one already in the scene, the level's prefab, a fixed
// variant, or a generated one. The first three start AfterHouseRoutine here. A generated house
// starts it from OnHouseGenerationStatus instead, so a successful Generate must not be followed by
// another start in this method.
void GameManager::BuildHouse() {
  GameDefinition* definition = Definition();
  if (definition == nullptr) return;
  promptItems_.clear();
  for (const auto& entry : definition->get_FilteredItemsA()) {
    if (entry.get() != nullptr && entry->get_IsPickable()) promptItems_.emplace_back(entry->gameObject());
  }

  // A missing or disabled component means nothing is instantiated; the level uses what the scene
  // already contains.
  auto* dungeon = GetComponent<RuntimeDungeon>();
  if (dungeon == nullptr || !dungeon->enabled()) {
    usedFixedHouse_ = true;
    StartCoroutine(AfterHouseRoutine());
    return;
  }
  // The manager generates, or nothing does: the component must not generate at its start.
  dungeon->GenerateOnStart = false;
  const SLevelData& level = definition->get_LevelData();
  // Without a flow there is nothing to generate from, so the prefab is the whole house and the
  // dungeon component goes.
  if (!level.get_LayoutFlow()) {
    InstantiateHouse(level.get_HousePrefab());
    engine::Object::Destroy(dungeon);
    usedFixedHouse_ = true;
    StartCoroutine(AfterHouseRoutine());
    return;
  }
  // Here the flag is an input, set through set_UsedFixedHouse before the level begins; on the
  // other paths it is a result. The level's prefab is placed as well as the variant, as on the
  // generated path.
  if (usedFixedHouse_) {
    // The scene asks for a fixed house although the level has a flow: a variant it is.
    SceneUtils::Log("GameManager: the level's fixed-house flag is set; placing a fixed variant");
    InstantiateHouse(level.get_HousePrefab());
    FallBackToVariant();
    StartCoroutine(AfterHouseRoutine());
    return;
  }
  DungeonGenerator& generator = *dungeon->Generator;
  // The house gets a root object of its own, so removing it leaves the manager.
  generator.Flow = level.get_LayoutFlow();
  // Subscribes before Generate so that a completion raised during the call is heard, and just
  // once, since a second listener would start AfterHouseRoutine twice for one house.
  if (!houseSubscribed_) {
    houseSubscribed_ = true;
    generator.OnGenerationStatusChanged.AddListener(
        this, [this](DungeonGenerator& g, GenerationStatus status) { OnHouseGenerationStatus(g, status); });
  }
  const HouseSeedSource& seed = HouseSeedSlot();
  // A seed source is asked for a fresh number per house. On a false result the partly built
  // dungeon is removed before the variant goes in, so the two do not stand in the same place.
  if (!(seed ? generator.Generate(seed()) : generator.Generate())) {
    engine::Debug::LogError("GameManager: the house could not be generated; placing a fixed variant");
    if (GeneratedDungeon* left = generator.get_CurrentDungeon()) engine::Object::Destroy(left->gameObject());
    InstantiateHouse(level.get_HousePrefab());
    FallBackToVariant();
    StartCoroutine(AfterHouseRoutine());
  }
}

// Reacts to Completed alone. A generation that fails is handled in BuildHouse through Generate's
// return value.
void GameManager::OnHouseGenerationStatus(DungeonGenerator& generator, GenerationStatus status) {
  if (status != GenerationStatus::Completed) return;
  GameDefinition* definition = Definition();
  if (definition == nullptr) return;
  const SLevelData& level = definition->get_LevelData();
  InstantiateHouse(level.get_HousePrefab());
  const int placed = static_cast<int>(engine::Object::FindObjectsOfType<Tile>().size());
  // Without a flow there is no expected count, so it is set to the placed count and the check
  // passes.
  const int expected = generator.Flow ? ExpectedTileCount(*generator.Flow) : placed;
  // The match must be exact: with 11 expected, both 10 and 12 tiles lead to the variant.
  if (placed != expected) {
    SceneUtils::Log("GameManager: the generated house has " + std::to_string(placed) + " tiles, not " +
                    std::to_string(expected) + "; placing a fixed variant");
    // Removes just the generated dungeon's object; the prefab instantiated above stays and goes
    // with the variant.
    if (GeneratedDungeon* house = generator.get_CurrentDungeon()) engine::Object::Destroy(house->gameObject());
    FallBackToVariant();
  }
  StartCoroutine(AfterHouseRoutine());
}

// A missing definition, a level without variants and a variant that is not a game object all end
// in the same error. The flag is set after the instantiation, so it stays unchanged when no
// variant was placed.
void GameManager::FallBackToVariant() {
  GameDefinition* definition = Definition();
  engine::GameObject* variant = definition != nullptr ? AsGameObject(definition->get_LevelData().GetRandomVariant())
                                                      : nullptr;
  if (variant == nullptr) {
    engine::Debug::LogError("GameManager: the level has no fixed house variant; going on without a house");
    return;
  }
  engine::Object::Instantiate(*variant);
  usedFixedHouse_ = true;
}

// Looks before it waits, so links that already exist cost no frame. It reports nothing back:
// callers must ask get_SceneLinks again to learn whether the wait succeeded or ran out. At 0.02 s
// a frame it gives up after about 250 frames.
engine::Routine GameManager::WaitForSceneLinks() {
  float waited = 0.0f;
  while (get_SceneLinks() == nullptr && waited < kWaitLimitSeconds) {
    co_await engine::NextFrame{};
    waited += engine::Time::deltaTime();
  }
}

// The order matters: PlaceItems brings in the character, whose scene links the wait then looks
// for, and the intro needs those links to set the controls.
engine::Routine GameManager::AfterHouseRoutine() {
  GameDefinition* definition = Definition();
  ProfileStore* profile = ProfileStore::Instance();
  if (definition == nullptr || profile == nullptr) co_return;
  // Tests the level's flow, not usedFixedHouse_, so a variant that replaced a generated house
  // still gets its items placed at random. Mode 1 keeps its items where they are.
  const bool randomPlacement = definition->get_LevelData().get_LayoutFlow() != nullptr && definition->get_ModeType() != 1;
  PlaceItems(AsGameObject(profile->GetPlayerPrefab()), randomPlacement);
  BindHudInfoTween();

  co_await WaitForSceneLinks();
  // Missing links or a missing registry are logged, not fatal; the intro starts in either case, so
  // the level cannot hang here.
  if (SceneLinks* links = get_SceneLinks()) {
    if (links->get_FirstLink() == nullptr) SceneUtils::LogError("GameManager: the scene links have no character controller");
    if (get_NameRegistry() == nullptr) SceneUtils::LogError("GameManager: the level has no delivered-item registry");
  } else {
    engine::Debug::LogError("GameManager: no scene links after 5 s; the intro starts without the character");
  }
  if (TintedMarker* marker = get_TaggedController()) marker->FindAndHide();
  BeginIntro();
}

void GameManager::PlaceItems(engine::GameObject* playerPrefab, bool randomPlacement) {
  SceneUtils::Log("GameManager: placing the character and the items");
  GameDefinition* definition = Definition();
  ProfileStore* profile = ProfileStore::Instance();
  if (definition == nullptr || profile == nullptr) return;
  // The filter runs before get_FilteredItemsA is read below, so the items placed are those for the
  // chosen character.
  definition->FilterByCharacter(profile->get_PlayerCharacter());

  // Without a prefab the character is skipped, but the items are still placed.
  if (playerPrefab != nullptr) {
    engine::GameObject* spawn = engine::GameObject::FindWithTag(names::kSpawnTag);
    auto* placement = spawn != nullptr ? spawn->GetComponent<RandomPlacement>() : nullptr;
    if (placement == nullptr) {
      SceneUtils::LogError("GameManager: no spawn placeholder for the character");
    } else {
      placement->set_Target(playerPrefab);
      // The spawn placeholder is removed only once the character stands; after a failure it
      // remains in the scene.
      if (placement->Place(nullptr)) {
        engine::Object::Destroy(spawn);
      } else {
        SceneUtils::LogError("GameManager: the character could not be placed");
      }
    }
  }
  if (!randomPlacement) return;

  const std::vector<engine::GameObject*> spots = engine::GameObject::FindGameObjectsWithTag(names::kItemPlaceholderTag);
  // One list of spots per item object, in the filtered list's order; entries sharing an
  // object share its list.
  std::vector<std::pair<engine::GameObject*, std::vector<RandomPlacement*>>> table;
  // Returns a pointer into the table, which a later emplace_back could invalidate. The pointers
  // are therefore kept only after the first loop has finished filling the table; during that loop
  // the result is just compared with null.
  auto listOf = [&table](const engine::GameObject* object) -> std::vector<RandomPlacement*>* {
    for (auto& [key, list] : table) {
      if (key == object) return &list;
    }
    return nullptr;
  };
  const GameDefinition::Items& items = definition->get_FilteredItemsA();
  for (const auto& entry : items) {
    engine::GameObject* object = entry.get() != nullptr ? entry->gameObject() : nullptr;
    if (object != nullptr && listOf(object) == nullptr) table.emplace_back(object, std::vector<RandomPlacement*>{});
  }
  // Walking backwards stores the spots in reverse of the order they were found in. The random
  // index below picks from these lists, so changing the direction changes where a seeded run puts
  // its items.
  for (auto it = spots.rbegin(); it != spots.rend(); ++it) {
    auto* placement = (*it)->GetComponent<RandomPlacement>();
    std::vector<RandomPlacement*>* list = placement != nullptr ? listOf(placement->get_Target()) : nullptr;
    if (list != nullptr) {
      list->push_back(placement);
    } else {
      // A placeholder without a RandomPlacement, or one meant for an object outside the filtered
      // list, has no use in this run and is removed.
      engine::Object::Destroy(*it);
    }
  }
  for (const auto& entry : items) {
    engine::GameObject* object = entry.get() != nullptr ? entry->gameObject() : nullptr;
    std::vector<RandomPlacement*>* list = object != nullptr ? listOf(object) : nullptr;
    // When more entries share an object than there are spots for it, the surplus entries are
    // skipped without an error.
    if (list == nullptr || list->empty()) continue;
    // The upper bound is exclusive: three spots give an index of 0, 1 or 2. The check above
    // guarantees at least one spot.
    const auto chosen = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list->size())));
    RandomPlacement* placement = (*list)[chosen];
    if (placement->Place(object)) {
      // The used spot leaves the list before its object is destroyed, so a later entry sharing the
      // item cannot pick it. With spots A, B, C and index 1, B is used and the next entry chooses
      // between A and C. After a failed placement the spot stays available.
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(chosen));
      engine::Object::Destroy(placement->gameObject());
    } else {
      SceneUtils::LogError("GameManager: the item " + object->name() + " could not be placed");
    }
  }
}

// Points the HUD's info tween at this manager's event. Source and event name must be set before
// Bind, and the name constant has to match an event the manager exposes by name.
void GameManager::BindHudInfoTween() {
  HudPanel* hud = get_Hud();
  // The HUD holds its info panel as a plain object; the level flow binds it when it is a tween binding.
  auto* binding = hud != nullptr ? dynamic_cast<dfTweenEventBinding*>(hud->get_InfoPanel()) : nullptr;
  if (binding == nullptr) return;
  binding->EventSource = engine::Ref<engine::Component>(this);
  binding->StartEvent = std::u16string(names::kHudInfoTweenEvent);
  binding->Bind();
}
