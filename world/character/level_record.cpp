#include "world/character/level_record.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/animator.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/json_read.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "framework/framework_names.h"
#include "screens/level/marker_tween.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/flow_reader.h"
#include "layout_generator/data/tile_library.h"
#include "world/character/carrier.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"
#include "world/character/player_controller.h"
#include "world/character/player_motor.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"
#include "world/character/world_names.h"
#include "world/highlighting/highlighter.h"
#include "world/scene/random_placement.h"

namespace names = framework_names;

namespace {

using engine::GameObject;
using engine::Vector3;

// Item meshes are drawn at a few times their modelled size, to be seen from above.
constexpr float kItemScale = 3.0f;
constexpr float kItemReachRadius = 0.5f;  // in the item's scaled units: 1.5 world units
constexpr float kDropOffZoneRadius = 2.0f;
constexpr float kItemSpotHeight = 0.25f;
constexpr float kGroundSize = 400.0f;

struct Built {
  std::string asset;
  bool loaded = false;
  std::unique_ptr<TileLibrary> library;
  std::vector<std::shared_ptr<engine::MeshAsset>> meshes;
  std::unique_ptr<engine::Material> material;
  // The drop-off marker's colour cycles, so it has a material of its own.
  std::unique_ptr<engine::Material> markerMaterial;
  engine::Ref<GameObject> holder;
  SLevelData record;
};

Built& State() {
  static Built state;
  return state;
}

engine::Mesh* MeshNamed(const std::string& name) {
  auto asset = engine::Resources::Load<engine::MeshAsset>("meshes/" + name);
  if (!asset) return nullptr;
  State().meshes.push_back(asset);
  return asset->mesh();
}

// Gives `object` the mesh of that name (the crate when there is none).
void Draw(GameObject* object, const std::string& mesh) {
  engine::Mesh* shape = MeshNamed(mesh);
  if (shape == nullptr) shape = MeshNamed("crate");
  object->AddComponent<engine::MeshFilter>()->set_sharedMesh(shape);
  object->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(State().material.get());
}

// The file's numbers are checked before they become floats: a value beyond float's range
// would not convert safely. Members of the wrong type elsewhere throw, and Load reports
// them as a failed file.

// The member `key`, or `fallback` when the file leaves it out.
bool ReadNumber(const nlohmann::json& object, const char* key, float fallback, float& out) {
  const auto it = object.find(key);
  if (it == object.end()) {
    out = fallback;
    return true;
  }
  return engine::ReadFloat(*it, out);
}

// A place on the floor, written [x, z].
bool ReadPlace(const nlohmann::json& at, Vector3& out) {
  float x = 0.0f;
  float z = 0.0f;
  if (!at.is_array() || at.size() != 2 || !engine::ReadFloat(at[0], x) || !engine::ReadFloat(at[1], z)) return false;
  out = Vector3(x, 0.0f, z);
  return true;
}

GameObject* Child(const std::string& name, GameObject* parent, Vector3 at) {
  GameObject* child = GameObject::Create(name, parent->transform());
  child->transform()->set_localPosition(at);
  return child;
}

// A trigger on the ignore-raycast layer, so the character's line of sight passes it.
void Trigger(GameObject* parent, const char* name, float radius) {
  GameObject* zone = GameObject::Create(name, parent->transform());
  zone->set_layer(engine::Physics::kIgnoreRaycastLayer);
  auto* sphere = zone->AddComponent<engine::SphereCollider>();
  sphere->set_radius(radius);
  sphere->set_isTrigger(true);
}

// The catalogue's items get their look in the house once per run.
void DressItems() {
  for (const auto& ref : ItemCatalogue::LoadTemplates()) {
    ItemData* item = ref.get();
    if (item == nullptr || item->transform()->Find("reach") != nullptr) continue;
    GameObject* object = item->gameObject();
    object->set_tag(world_names::kItemTag);
    object->transform()->set_localScale({kItemScale, kItemScale, kItemScale});
    // Family members stand in the house as figures.
    Draw(object, item->get_CharacterNumber() != 0 ? std::string("figure_torso") : item->get_MeshName());
    object->AddComponent<Highlighter>();
    Trigger(object, "reach", kItemReachRadius);
  }
}

std::vector<GameObject*> PickableItems() {
  std::vector<GameObject*> items;
  for (const auto& ref : ItemCatalogue::LoadTemplates()) {
    if (ref.get() != nullptr && ref->get_IsPickable()) items.push_back(ref->gameObject());
  }
  return items;
}

void AddSpawnSpot(GameObject* room) {
  GameObject* spot = Child("spawn", room, {0, 0, 0});
  spot->set_tag(std::string(names::kSpawnTag));
  spot->AddComponent<RandomPlacement>();
}

void AddDropOff(GameObject* room, GameObject* holder) {
  GameObject* dropOff = Child("DropOff", room, {0, 0.01f, 0});
  dropOff->set_tag(world_names::kControllerTag);
  Trigger(dropOff, "zone", kDropOffZoneRadius);
  GameObject* glow = Child(world_names::kMarkerFoundObjectName, dropOff, {0, 0.05f, 0});
  glow->transform()->set_localScale({0.6f, 1.0f, 0.6f});
  Draw(glow, "dropoff");
  GameObject* ring = GameObject::Create("drop-off ring", holder->transform());
  Draw(ring, "dropoff");
  ring->GetComponent<engine::MeshRenderer>()->set_sharedMaterial(State().markerMaterial.get());
  auto* marker = dropOff->AddComponent<TintedMarker>();
  marker->set_Placeholder(Child("ring spot", dropOff, {0, 0, 0}));
  marker->set_MarkerPrefab(ring);
  Child("shelter entry", room, {0, 0, 2})->set_tag(world_names::kShelterEntryTag);
}

// Spots spread over the room's floor, each meant for the next pickable item in turn.
void AddItemSpots(GameObject* room, float width, float depth, int count, const std::vector<GameObject*>& items,
                  std::size_t& next) {
  if (items.empty()) return;
  // Places a quarter of the way in from each wall, then the middle of each half.
  const Vector3 places[LevelRecord::kMaxItemSpotsPerRoom] = {
      {-0.25f, 0, -0.25f}, {0.25f, 0, 0.25f}, {0.25f, 0, -0.25f}, {-0.25f, 0, 0.25f},
      {0, 0, -0.3f},       {0, 0, 0.3f},      {-0.3f, 0, 0},      {0.3f, 0, 0}};
  for (int i = 0; i < std::min(count, LevelRecord::kMaxItemSpotsPerRoom); ++i) {
    // A little above the floor: the character's line of sight to an item starts at the item.
    const Vector3 at(places[i].x * width, kItemSpotHeight, places[i].z * depth);
    GameObject* spot = Child("item spot", room, at);
    spot->set_tag(std::string(names::kItemPlaceholderTag));
    auto* placement = spot->AddComponent<RandomPlacement>();
    placement->set_Target(items[next++ % items.size()]);
    placement->set_RotationRange({0, 360, 0});
  }
}

// The character's moves as timed states: each calls the controller's operations by name
// at its moment (the grab, the end of a pick-up or delivery, the end pose).
void DescribeMoves(engine::Animator& animator) {
  struct Move {
    const char* state;
    const char* flag;
    float seconds;
    std::vector<std::pair<float, const char*>> events;
  };
  const Move moves[] = {
      {"PickUp", world_names::kPickUpFlag, 0.8f, {{0.35f, "OnGrab"}, {0.75f, "OnPickUpFinished"}}},
      {"Deliver", world_names::kDeliveryFlag, 0.8f, {{0.7f, "OnDeliveryFinished"}}},
      {"EnterShelter", world_names::kShelterEntryFlag, 1.5f, {{1.4f, "OnEnteredShelter"}}},
      {"LeftOutside", world_names::kLeftOutsideFlag, 1.5f, {{1.4f, "OnLeftOutside"}}},
  };
  animator.AddState("Idle", 0.0f);
  for (const Move& move : moves) {
    // The two end poses hold; the actions go back to standing.
    const bool ending = move.flag == world_names::kShelterEntryFlag || move.flag == world_names::kLeftOutsideFlag;
    animator.AddState(move.state, move.seconds, ending ? std::string() : std::string("Idle"));
    for (const auto& [at, method] : move.events) animator.AddEvent(move.state, at, method);
    animator.AddBoolTransition(move.state, move.flag);
  }
  animator.Play("Idle");
}

GameObject* MakePlayer(const nlohmann::json& data, GameObject* holder) {
  GameObject* character = GameObject::Create(data.value("name", std::string("player")), holder->transform());
  auto* body = character->AddComponent<engine::CharacterController>();
  auto* animator = character->AddComponent<engine::Animator>();
  DescribeMoves(*animator);
  auto* carrier = character->AddComponent<Carrier>();
  carrier->set_EmptySlotSprite(world_names::kEmptySlotSprite);
  auto* motor = character->AddComponent<PlayerMotor>();
  motor->set_Animator(animator);
  motor->set_Controller(body);
  auto* controller = character->AddComponent<PlayerController>();
  controller->set_LineOfSightMask(engine::Physics::kDefaultRaycastLayers);
  character->AddComponent<SceneLinks>()->set_Links(controller, carrier, motor);
  struct Part {
    const char* name;
    const char* mesh;
    Vector3 at;
  };
  const Part parts[] = {{"torso", "figure_torso", {0, 0.8f, 0}},      {"head", "figure_head", {0, 1.42f, 0}},
                        {"left arm", "figure_arm", {-0.32f, 1.38f, 0}}, {"right arm", "figure_arm", {0.32f, 1.38f, 0}},
                        {"left leg", "figure_leg", {-0.12f, 0.8f, 0}},  {"right leg", "figure_leg", {0.12f, 0.8f, 0}}};
  for (const Part& part : parts) Draw(Child(part.name, character, part.at), part.mesh);
  return character;
}

// What stands around every house: the ground and the end sequence's camera holders and
// the spot outside where a character that did not get back ends.
GameObject* MakeSurroundings(GameObject* holder) {
  GameObject* house = GameObject::Create("house surroundings", holder->transform());
  GameObject* ground = Child(world_names::kGroundObjectName, house, {0, -0.02f, 10});
  ground->transform()->set_localScale({12, 1, 12});
  Draw(ground, "floor");
  // The rooms draw their floors but do not carry them: one solid ground under everything.
  GameObject* solid = Child("solid ground", house, {0, -0.5f, 0});
  solid->AddComponent<engine::BoxCollider>()->set_size({kGroundSize, 1.0f, kGroundSize});
  struct Holder {
    std::string_view tag;
    Vector3 at;
  };
  for (const Holder& end : {Holder{names::kEndSuccessTag, {0, 14, 20}}, Holder{names::kEndFailureTag, {0, 10, -16}}}) {
    GameObject* holderObject = Child(std::string(end.tag), house, end.at);
    holderObject->set_tag(std::string(end.tag));
    GameObject* eye = Child("end camera", holderObject, {0, 0, 0});
    eye->transform()->set_localEulerAngles({55, 0, 0});
    eye->AddComponent<engine::Camera>()->set_depth(1);
    eye->SetActive(false);
  }
  Child("left outside", house, {0, 0, -5})->set_tag(world_names::kLeftOutsideTag);
  return house;
}

// Rooms placed side by side meet at doorways that stand at one place: those open, as the
// generator opens the doorways it joins.
void OpenJoinedDoorways(GameObject& variant) {
  constexpr float kJoinDistance = 0.3f;
  const std::vector<Doorway*> doorways = variant.GetComponentsInChildren<Doorway>(true);
  // The room a doorway belongs to is the variant's child it stands under: the templates
  // never woke, so their doorways know no tile yet.
  auto roomOf = [&variant](const Doorway* doorway) {
    engine::Transform* at = doorway->transform();
    while (at->parent() != nullptr && at->parent() != variant.transform()) at = at->parent();
    return at;
  };
  for (std::size_t i = 0; i < doorways.size(); ++i) {
    for (std::size_t j = i + 1; j < doorways.size(); ++j) {
      if (roomOf(doorways[i]) == roomOf(doorways[j])) continue;
      const Vector3 apart = doorways[i]->transform()->position() - doorways[j]->transform()->position();
      if (apart.magnitude() > kJoinDistance) continue;
      for (Doorway* joined : {doorways[i], doorways[j]}) {
        for (const auto& filler : joined->UnusedOnlyObjects) {
          if (GameObject* live = filler.get()) engine::Object::DestroyImmediate(live);
        }
      }
    }
  }
}

GameObject* MakeVariant(const nlohmann::json& rooms, const TileLibrary& library, GameObject* holder, int index,
                        std::string& error) {
  GameObject* variant = GameObject::Create("house variant " + std::to_string(index), holder->transform());
  if (!rooms.is_array() || rooms.size() > static_cast<std::size_t>(LevelRecord::kMaxRoomsPerVariant)) {
    error = "a variant is not a list of rooms";
    return nullptr;
  }
  for (const nlohmann::json& place : rooms) {
    const std::string name = place.value("room", std::string());
    GameObject* room = library.Find(name);
    Vector3 at;
    float turn = 0.0f;
    if (room == nullptr || !ReadPlace(place.value("at", nlohmann::json()), at) || !ReadNumber(place, "turn", 0.0f, turn)) {
      error = "a variant names an unknown room or no place: " + name;
      return nullptr;
    }
    GameObject* copy = engine::Object::Instantiate(*room, variant->transform());
    copy->transform()->set_localPosition(at);
    copy->transform()->set_localEulerAngles({0, turn, 0});
  }
  OpenJoinedDoorways(*variant);
  return variant;
}

// [SECTION] a fixed house: rooms placed by the file, its zones and its items

// A floor marking the character walks into: hidden (scale 0, renderer off) until the
// level's tween shows it; its trigger remembers who entered.
bool AddZone(const nlohmann::json& data, GameObject* house, std::string& error) {
  const std::string name = data.value("name", std::string());
  Vector3 at;
  float radius = 0.0f;
  if (name.empty() || !ReadPlace(data.value("at", nlohmann::json()), at) || !ReadNumber(data, "radius", 1.2f, radius) ||
      !(radius > 0.0f && radius <= LevelRecord::kMaxZoneRadius)) {
    error = std::string("a zone needs a name, a place and a radius above 0 and up to ")
                .append(std::to_string(static_cast<int>(LevelRecord::kMaxZoneRadius)));
    return false;
  }
  GameObject* zone = Child(name, house, {at.x, 0.03f, at.z});
  zone->set_layer(engine::Physics::kIgnoreRaycastLayer);
  zone->transform()->set_localScale({0.0f, 0.0f, 0.0f});
  Draw(zone, "dropoff");
  zone->GetComponent<engine::MeshRenderer>()->set_enabled(false);
  auto* sphere = zone->AddComponent<engine::SphereCollider>();
  sphere->set_radius(1.0f);
  sphere->set_isTrigger(true);
  auto* tween = zone->AddComponent<MarkerTween>();
  tween->set_Target(zone);
  tween->set_ShownScale({radius, 1.0f, radius});
  tween->set_PulseAmount({1.15f, 1.0f, 1.15f});  // a factor of the shown scale
  tween->set_PulseTime(0.8f);
  tween->set_SpinAmount({0.0f, 1.0f, 0.0f});
  tween->set_SpinTime(6.0f);
  tween->set_Steps({MarkerTween::kPulse, MarkerTween::kSpin});
  return true;
}

// A copy of the catalogue's item of that id, standing where the file says.
bool AddItem(const nlohmann::json& data, GameObject* house, std::string& error) {
  const std::string id = data.value("id", std::string());
  Vector3 at;
  float turn = 0.0f;
  ItemData* item = nullptr;
  for (const auto& ref : ItemCatalogue::LoadTemplates()) {
    if (ref.get() != nullptr && ref->get_Id() == engine::ToUtf16(id)) item = ref.get();
  }
  if (item == nullptr || !ReadPlace(data.value("at", nlohmann::json()), at) || !ReadNumber(data, "turn", 0.0f, turn)) {
    error = std::string("an item of the house is not in the catalogue or has no place: ").append(id);
    return false;
  }
  GameObject* copy = engine::Object::Instantiate(*item->gameObject(), house->transform());
  if (const std::string name = data.value("name", std::string()); !name.empty()) copy->set_name(name);
  copy->transform()->set_localPosition({at.x, kItemSpotHeight, at.z});
  copy->transform()->set_localEulerAngles({0, turn, 0});
  return true;
}

// The house of a level without a flow: the surroundings, the rooms where the file puts
// them (spawn and drop-off in the start and goal rooms), its zones and its items.
GameObject* MakeFixedHouse(const nlohmann::json& data, const TileLibrary& library, GameObject* holder,
                           std::string& error) {
  GameObject* house = MakeSurroundings(holder);
  GameObject* rooms = MakeVariant(data.value("house", nlohmann::json()), library, house, 0, error);
  if (rooms == nullptr) return nullptr;
  const nlohmann::json zones = data.value("zones", nlohmann::json::array());
  const nlohmann::json items = data.value("items", nlohmann::json::array());
  if (!zones.is_array() || !items.is_array() || zones.size() > static_cast<std::size_t>(LevelRecord::kMaxFixedObjects) ||
      items.size() > static_cast<std::size_t>(LevelRecord::kMaxFixedObjects)) {
    error = std::string("the house's zones and items are lists of up to ")
                .append(std::to_string(LevelRecord::kMaxFixedObjects));
    return nullptr;
  }
  for (const nlohmann::json& zone : zones) {
    if (!zone.is_object() || !AddZone(zone, house, error)) return nullptr;
  }
  for (const nlohmann::json& item : items) {
    if (!item.is_object() || !AddItem(item, house, error)) return nullptr;
  }
  return house;
}

bool Build(std::string_view asset, Built& state, std::string& error) {
  const auto file = engine::Resources::Load<engine::TextAsset>(asset);
  if (!file) {
    error = "no level file";
    return false;
  }
  const nlohmann::json data = nlohmann::json::parse(file->bytes(), nullptr, false);
  if (!data.is_object()) {
    error = "the level file is not a JSON object";
    return false;
  }
  const std::string roomsAsset = data.value("rooms", std::string());
  state.library = std::make_unique<TileLibrary>();
  // A level with its own house has no flow: its rooms stand where the file puts them.
  const bool fixedHouse = data.contains("house");
  std::shared_ptr<DungeonFlow> flow;
  if (fixedHouse) {
    const auto roomsText = engine::Resources::Load<engine::TextAsset>(roomsAsset);
    if (!roomsText) {
      error = "the house's rooms are missing";
      return false;
    }
    if (!state.library->Load(roomsText->bytes(), error)) return false;
  } else {
    flow = LevelRecord::ReadHouse(roomsAsset, data.value("flow", std::string()), *state.library, error);
    if (!flow) return false;
  }
  state.material = std::make_unique<engine::Material>();
  state.markerMaterial = std::make_unique<engine::Material>();
  GameObject* holder = GameObject::Create("level templates");
  holder->SetActive(false);
  engine::Object::DontDestroyOnLoad(holder);
  state.holder = holder;
  // The rooms' own holder lives as long as the record.
  if (GameObject* anyRoom = state.library->Find(LevelRecord::kStartRoom)) {
    anyRoom->transform()->parent()->SetParent(holder->transform(), false);
  }

  DressItems();
  const std::vector<GameObject*> items = PickableItems();
  float spots = 0.0f;
  if (!ReadNumber(data, "itemSpotsPerRoom", 3.0f, spots)) {
    error = "itemSpotsPerRoom must be a number";
    return false;
  }
  const int spotsPerRoom =
      static_cast<int>(std::clamp(spots, 0.0f, static_cast<float>(LevelRecord::kMaxItemSpotsPerRoom)));
  const nlohmann::json rooms = nlohmann::json::parse(engine::Resources::Load<engine::TextAsset>(roomsAsset)->bytes(),
                                                     nullptr, false);
  std::size_t nextItem = 0;
  for (const nlohmann::json& room : rooms.value("rooms", nlohmann::json::array())) {
    const std::string name = room.value("name", std::string());
    GameObject* prefab = state.library->Find(name);
    const nlohmann::json size = room.value("size", nlohmann::json::array());
    if (prefab == nullptr || !size.is_array() || size.size() != 2) continue;
    // A room's box gives the generator its bounds; the character walks inside it.
    if (auto* box = prefab->GetComponent<engine::BoxCollider>()) box->set_isTrigger(true);
    prefab->set_layer(engine::Physics::kIgnoreRaycastLayer);
    if (name == LevelRecord::kStartRoom) {
      AddSpawnSpot(prefab);
    } else if (name == LevelRecord::kGoalRoom) {
      AddDropOff(prefab, holder);
    } else if (!fixedHouse) {
      // A fixed house brings its own items; only a generated one draws them at spots.
      AddItemSpots(prefab, size[0].get<float>(), size[1].get<float>(), spotsPerRoom, items, nextItem);
    }
  }

  SLevelData& record = state.record;
  GameObject* house = fixedHouse ? MakeFixedHouse(data, *state.library, holder, error) : MakeSurroundings(holder);
  if (house == nullptr) return false;
  record.set_HousePrefab(house);
  record.set_LayoutFlow(flow);
  const nlohmann::json players = data.value("players", nlohmann::json::array());
  if (!players.is_array() || players.empty()) {
    error = "the level has no player";
    return false;
  }
  record.set_PlayerPrefabOne(MakePlayer(players[0], holder));
  record.set_PlayerPrefabTwo(MakePlayer(players.size() > 1 ? players[1] : players[0], holder));
  if (fixedHouse) return true;
  std::vector<SLevelData::ObjectRef> variants;
  const nlohmann::json fixed = data.value("variants", nlohmann::json::array());
  if (!fixed.is_array() || fixed.empty() || fixed.size() > static_cast<std::size_t>(LevelRecord::kMaxVariants)) {
    error = "a level with a flow needs one to " + std::to_string(LevelRecord::kMaxVariants) + " fixed variants";
    return false;
  }
  int index = 0;
  for (const nlohmann::json& variant : fixed) {
    GameObject* built = MakeVariant(variant, *state.library, holder, index++, error);
    if (built == nullptr) return false;
    variants.emplace_back(built);
  }
  record.set_Variants(std::move(variants));
  return true;
}

}  // namespace

std::shared_ptr<DungeonFlow> LevelRecord::ReadHouse(std::string_view roomsAsset, std::string_view flowAsset,
                                                    TileLibrary& library, std::string& error) {
  const auto rooms = engine::Resources::Load<engine::TextAsset>(roomsAsset);
  const auto flowText = engine::Resources::Load<engine::TextAsset>(flowAsset);
  if (!rooms || !flowText) {
    error = "the house's rooms or flow are missing";
    return nullptr;
  }
  if (!library.Load(rooms->bytes(), error)) return nullptr;
  return FlowReader::Read(flowText->bytes(), [&library](std::string_view name) { return library.Find(name); }, error);
}

const SLevelData* LevelRecord::Load(std::string_view asset) {
  Built& state = State();
  if (state.loaded && state.asset == asset && state.holder.get() != nullptr) return &state.record;
  Reset();
  std::string error;
  bool built = false;
  try {
    built = Build(asset, state, error);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();  // a field of the wrong JSON type
  }
  if (!built) {
    engine::Debug::LogError("LevelRecord " + std::string(asset) + ": " + error);
    Reset();
    return nullptr;
  }
  state.asset = std::string(asset);
  state.loaded = true;
  return &state.record;
}

std::string_view LevelRecord::AssetForMode(int modeType) {
  return modeType == 1 ? kTutorialLevelAsset : kHouseLevelAsset;
}

void LevelRecord::Reset() {
  Built& state = State();
  if (GameObject* holder = state.holder.get()) engine::Object::DestroyImmediate(holder);
  state = Built{};
}
