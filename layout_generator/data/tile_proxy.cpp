/*
 * Stands a box in for a prefab and picks among the prefab's doorways by socket and direction. The
 * constructor reads the prefab once, so set_Prefab leaves Doorways, Sockets and the box unchanged.
 * Doorways belong to the prefab, not to the proxy object, and include inactive ones, so their
 * indices need not match TilePlacement::AllDoorways.
 */
#include "layout_generator/data/tile_proxy.h"

#include <algorithm>

#include "engine/physics/box_collider.h"
#include "engine/transform.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/object_bounds.h"
#include "layout_generator/data/random_stream.h"

namespace {
// The square of 1e-5: two directions this close count as the same.
constexpr float kSameDirectionSqr = 9.9999994e-11f;
}  // namespace

TileProxy::TileProxy(engine::GameObject& prefab, bool ignoreSecondaryRenderers) : prefab_(&prefab) {
  engine::GameObject* proxy = engine::GameObject::Create(prefab.name() + kNameSuffix);
  proxyObject_ = engine::Ref<engine::GameObject>(proxy);
  engine::Bounds box = ObjectBounds::Calculate(prefab, true, ignoreSecondaryRenderers);
  auto* collider = proxy->AddComponent<engine::BoxCollider>();
  collider->set_center(box.center);
  // The centre stays put, so the shrink is shared by both sides: a width of 8 becomes 7.92,
  // leaving 0.04 free at each end.
  collider->set_size(box.size() * kShrink);
  for (Doorway* doorway : prefab.GetComponentsInChildren<Doorway>(true)) {
    Doorways.emplace_back(doorway);
    if (!HasSocket(doorway->Socket)) Sockets.push_back(doorway->Socket);
  }
}

bool TileProxy::HasSocket(std::int32_t socket) const {
  return std::find(Sockets.begin(), Sockets.end(), socket) != Sockets.end();
}

// Climbs by each object's own flag and stops at the prefab, so an inactive holder above it does
// not count. A doorway outside the prefab gives false.
bool TileProxy::IsActiveInPrefab(const Doorway& doorway) const {
  const engine::GameObject* prefab = prefab_.get();
  for (const engine::Transform* node = doorway.transform(); node != nullptr; node = node->parent()) {
    if (!node->gameObject()->activeSelf()) return false;
    if (node->gameObject() == prefab) return true;
  }
  return false;
}

bool TileProxy::PickDoorway(RandomStream& random, std::optional<std::int32_t> socket,
                            std::optional<engine::Vector3> direction, int& index, Doorway*& doorway) const {
  index = -1;
  doorway = nullptr;
  std::vector<int> candidates;
  for (std::size_t i = 0; i < Doorways.size(); ++i) {
    Doorway* candidate = Doorways[i].get();
    if (candidate == nullptr) continue;
    if (socket && !DoorwaySockets::CanConnect(candidate->Socket, *socket)) continue;
    // Compares with the doorway's facing in the prefab, not as the proxy is turned. The direction
    // must have unit length, or nothing matches.
    if (direction && (candidate->transform()->forward() - *direction).sqrMagnitude() >= kSameDirectionSqr) continue;
    candidates.push_back(static_cast<int>(i));
  }
  if (candidates.empty()) return false;
  // The draw is a place among the candidates: with candidates 1 and 4, a draw of 1 gives index 4.
  const int k = random.Next(0, static_cast<int>(candidates.size()));
  index = candidates[static_cast<std::size_t>(k)];
  doorway = Doorways[static_cast<std::size_t>(index)].get();
  return true;
}
