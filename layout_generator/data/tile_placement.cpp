/*
 * Turns a proxy into a live tile instance and keeps the doorway lists that picking, matching and
 * finalising work from. Create fills AllDoorways once and copies it to UnusedDoorways, leaving
 * UsedDoorways empty. FinaliseDoorways takes those lists as they stand, so joined doorways must
 * have moved to UsedDoorways before it runs.
 */
#include "layout_generator/data/tile_placement.h"

#include <vector>

#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/transform.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/object_bounds.h"
#include "layout_generator/data/random_stream.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_proxy.h"

// Returns null when the proxy has no prefab or no instance came of it; a record that is returned
// started with both an instance and a Tile.
std::shared_ptr<TilePlacement> TilePlacement::Create(const TileProxy& proxy, bool isOnMainPath,
                                                     std::shared_ptr<DungeonArchetype> archetype,
                                                     std::shared_ptr<TileSet> tileSet) {
  // The constructor is private, so std::make_shared cannot reach it.
  std::shared_ptr<TilePlacement> placement(new TilePlacement());
  engine::GameObject* prefab = proxy.get_Prefab();
  engine::GameObject* instance = prefab != nullptr ? engine::Object::Instantiate(*prefab) : nullptr;
  if (instance == nullptr) return nullptr;
  placement->instance_ = engine::Ref<engine::GameObject>(instance);
  // The box is the proxy's collider where it stands now, at 0.99 of the prefab's size. Without a
  // proxy object or collider, Bounds keeps its default until RecalculateBounds, which applies no
  // such shrink.
  if (engine::GameObject* proxyObject = proxy.get_ProxyObject()) {
    if (const auto* collider = proxyObject->GetComponent<engine::BoxCollider>()) placement->Bounds = collider->bounds();
  }
  placement->IsOnMainPath = isOnMainPath;
  Tile* tile = instance->GetComponent<Tile>();
  if (tile == nullptr) tile = instance->AddComponent<Tile>();
  placement->tile_ = engine::Ref<Tile>(tile);
  tile->set_Placement(placement);
  tile->set_Archetype(std::move(archetype));
  tile->set_TileSet(std::move(tileSet));
  for (Doorway* doorway : instance->GetComponentsInChildren<Doorway>(false)) {
    doorway->set_Tile(tile);
    placement->AllDoorways.emplace_back(doorway);
  }
  placement->UnusedDoorways = placement->AllDoorways;
  // Switched off only after the doorways are gathered: the search above skips inactive objects, so
  // under an inactive root it would find none.
  instance->SetActive(false);
  return placement;
}

Tile* TilePlacement::get_Tile() const { return tile_.get(); }

void TilePlacement::RecalculateBounds(bool ignoreSecondaryRenderers) {
  if (const engine::GameObject* instance = instance_.get()) {
    Bounds = ObjectBounds::Calculate(*instance, true, ignoreSecondaryRenderers);
  }
}

// The draw is made in the chosen list, but the answer is always a position in AllDoorways. With
// AllDoorways A, B, C and UnusedDoorways A, C, a draw of 1 picks C and returns 2.
int TilePlacement::PickRandomDoorwayIndex(RandomStream& random, bool unusedOnly) const {
  const auto& source = unusedOnly ? UnusedDoorways : AllDoorways;
  if (source.empty()) return -1;
  const engine::Ref<Doorway>& picked = source[static_cast<std::size_t>(random.Next(0, static_cast<int>(source.size())))];
  for (std::size_t i = 0; i < AllDoorways.size(); ++i) {
    if (AllDoorways[i] == picked) return static_cast<int>(i);
  }
  return -1;
}

Doorway* TilePlacement::PickRandomDoorway(RandomStream& random, bool unusedOnly) const {
  const int index = PickRandomDoorwayIndex(random, unusedOnly);
  return index < 0 ? nullptr : AllDoorways[static_cast<std::size_t>(index)].get();
}

// A joined doorway loses its UnusedOnlyObjects and an unjoined one its InUseOnlyObjects.
void TilePlacement::FinaliseDoorways() {
  const auto destroyAll = [](const std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (const auto& object : objects) {
      if (engine::GameObject* live = object.get()) engine::Object::DestroyImmediate(live);
    }
  };
  for (const auto& doorway : UsedDoorways) {
    if (Doorway* live = doorway.get()) destroyAll(live->UnusedOnlyObjects);
  }
  for (const auto& doorway : UnusedDoorways) {
    if (Doorway* live = doorway.get()) destroyAll(live->InUseOnlyObjects);
  }
  for (const auto& doorway : AllDoorways) {
    if (Doorway* live = doorway.get()) live->Finalised = true;
  }
}

// Sibling indices match only while the instance keeps the prefab's hierarchy, so call this before
// FinaliseDoorways destroys objects.
Doorway* TilePlacement::CounterpartOf(const Doorway& prefabDoorway, const engine::GameObject& prefab) const {
  // The doorway's place: its index among the Doorways of its object, and the sibling
  // indices from the prefab's root down to that object.
  const engine::GameObject* owner = prefabDoorway.gameObject();
  const std::vector<Doorway*> ownDoorways = owner->GetComponents<Doorway>();
  std::size_t ordinal = 0;
  while (ordinal < ownDoorways.size() && ownDoorways[ordinal] != &prefabDoorway) ++ordinal;
  std::vector<int> path;
  const engine::Transform* node = owner->transform();
  // Collects indices from the doorway upwards, so they are walked in reverse below: child 0 of the
  // root's child 2 is stored as 0, 2 and followed as 2, then 0.
  while (node != nullptr && node->gameObject() != &prefab) {
    path.push_back(node->GetSiblingIndex());
    node = node->parent();
  }
  // The climb passed the top without meeting the prefab, so the doorway is not part of it.
  if (node == nullptr) return nullptr;
  const engine::GameObject* instance = instance_.get();
  if (instance == nullptr) return nullptr;
  const engine::Transform* at = instance->transform();
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    if (*step < 0 || *step >= at->childCount()) return nullptr;
    at = at->GetChild(*step);
  }
  const std::vector<Doorway*> counterparts = at->gameObject()->GetComponents<Doorway>();
  if (ordinal >= counterparts.size()) return nullptr;
  Doorway* counterpart = counterparts[ordinal];
  // A doorway that was inactive at Create is not listed and gives null, even though it exists in
  // the instance.
  for (const auto& listed : AllDoorways) {
    if (listed.get() == counterpart) return counterpart;
  }
  return nullptr;
}
