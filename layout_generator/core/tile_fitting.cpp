// Placing one tile: draw a prefab with a fitting doorway, move its collider-only proxy so
// the doorways meet, refuse it when it overlaps a placed tile, else instantiate it there
// and join the doorways.
#include <cmath>
#include <string>

#include "engine/debug.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/text/number_text.h"
#include "engine/transform.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_placement.h"
#include "layout_generator/data/tile_proxy.h"
#include "layout_generator/data/tile_set.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// Directions this close to parallel (or opposite) are taken as exactly so.
constexpr float kParallel = 0.99999f;

std::string VectorText(const engine::Vector3& v) {
  // Appended piece by piece: g++ 12 misreads a chain of string concatenations here
  // (a false -Wrestrict in Release builds).
  std::string text = "(";
  text.append(engine::ToText(v.x)).append(", ").append(engine::ToText(v.y)).append(", ").append(engine::ToText(v.z));
  text.push_back(')');
  return text;
}

}  // namespace

Tile* DungeonGenerator::TryPlaceTile(Tile* attachTo, const std::shared_ptr<TileSet>& tileSet, Doorway* attachDoorway,
                                     const std::shared_ptr<DungeonArchetype>& archetype, float normalizedDepth) {
  if (attachTo != nullptr && attachDoorway == nullptr) return nullptr;
  if (!tileSet) return nullptr;
  // Socket filter on a copy: is there any prefab of the set that could fit at all?
  WeightedObjectTable copy = tileSet->TileWeights.Clone();
  if (attachTo != nullptr) {
    for (std::size_t i = copy.Entries.size(); i-- > 0;) {
      const TileProxy* proxy = FindProxy(copy.Entries[i].Value.get());
      if (proxy == nullptr || !proxy->HasSocket(attachDoorway->Socket)) copy.Entries.erase(copy.Entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (copy.Entries.empty()) return nullptr;

  const bool onMainPath = status_ == GenerationStatus::BuildingMainPath;
  engine::GameObject* prefab = tileSet->TileWeights.GetRandom(*randomSource_, onMainPath, false, normalizedDepth);
  TileProxy* proxy = FindProxy(prefab);
  if (proxy == nullptr) return nullptr;

  Doorway* proxyDoorway = nullptr;
  if (attachDoorway != nullptr) {
    std::optional<engine::Vector3> direction;
    if (const Tile* prefabTile = prefab->GetComponent<Tile>(); prefabTile != nullptr && !prefabTile->MayRotate) {
      direction = -attachDoorway->transform()->forward();
    }
    int index = -1;
    if (!proxy->PickDoorway(*randomSource_, attachDoorway->Socket, direction, index, proxyDoorway)) return nullptr;
    // An instance lists only active doorways; a picked doorway that is inactive in the
    // prefab would have no counterpart to join, so the candidate is refused here.
    if (!proxy->IsActiveInPrefab(*proxyDoorway)) return nullptr;
    AlignToDoorway(*proxy->get_ProxyObject(), *attachDoorway, *proxyDoorway);
    if (OverlapsPlacedTiles(*proxy->get_ProxyObject())) return nullptr;
  }

  const std::shared_ptr<TilePlacement> placement = TilePlacement::Create(*proxy, onMainPath, archetype, tileSet);
  if (!placement) return nullptr;
  if (attachTo != nullptr) {
    const TilePlacement* from = attachTo->get_Placement();
    if (onMainPath) {
      placement->PathDepth = from->PathDepth + 1;
    } else {
      placement->PathDepth = from->PathDepth;
      placement->BranchDepth = from->IsOnMainPath ? 0 : from->BranchDepth + 1;
    }
  }
  engine::GameObject* instance = placement->get_Instance();
  instance->transform()->SetParent(RootObject.get() != nullptr ? RootObject->transform() : nullptr, true);
  GeneratedDungeon* dungeon = currentDungeon_.get();
  if (attachDoorway != nullptr) {
    Doorway* target = placement->CounterpartOf(*proxyDoorway, *prefab);
    if (target == nullptr) {
      engine::Object::DestroyImmediate(instance);
      return nullptr;
    }
    AlignToDoorway(*instance, *attachDoorway, *target);
    dungeon->MakeConnection(*attachDoorway, *target, *randomSource_);
  }
  Tile* tile = placement->get_Tile();
  dungeon->AddTile(*tile);
  placement->RecalculateBounds(IgnoreSecondaryRenderers);
  return tile;
}

void DungeonGenerator::AlignToDoorway(engine::GameObject& object, const Doorway& attachTo, const Doorway& own) const {
  engine::Transform* transform = object.transform();
  transform->set_position(attachTo.transform()->position() - own.transform()->position());
  transform->set_rotation(engine::Quaternion::identity);
  const engine::Vector3 f = attachTo.transform()->forward();
  const engine::Vector3 ownForward = own.transform()->forward();
  const engine::Vector3 b = -ownForward;
  const float x = engine::Vector3::Dot(f, b);
  float angle = 0.0f;
  if (x >= kParallel) {
    angle = 0.0f;
  } else if (x <= -kParallel) {
    angle = 3.1415927f;
  } else {
    angle = std::acos(x);
  }
  if (std::isnan(angle)) {
    engine::Debug::LogError("Layout: doorways cannot be aligned; dot " + engine::ToText(x) + ", attach forward " +
                            VectorText(f) + ", tile doorway forward " + VectorText(ownForward));
  }
  const float s = engine::Vector3::Dot(UpAxis, engine::Vector3::Cross(f, b));
  transform->RotateAround(attachTo.transform()->position(), UpAxis, (s > 0.0f ? -angle : angle) * kRadiansToDegrees);
}

bool DungeonGenerator::OverlapsPlacedTiles(const engine::GameObject& proxyObject) const {
  const auto* collider = proxyObject.GetComponent<engine::BoxCollider>();
  const GeneratedDungeon* dungeon = currentDungeon_.get();
  if (collider == nullptr || dungeon == nullptr) return false;
  const engine::Bounds box = collider->bounds();
  for (const engine::Ref<Tile>& tile : dungeon->get_AllTiles()) {
    const Tile* live = tile.get();
    if (live != nullptr && live->get_Placement() != nullptr && live->get_Placement()->Bounds.Intersects(box)) return true;
  }
  return false;
}
