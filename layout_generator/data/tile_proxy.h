#pragma once
// The collider-only stand-in of a tile prefab: one box 0.99 the size of the prefab,
// moved about to test where the tile would fit before a real instance is made.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"

class Doorway;
class RandomStream;

class TileProxy {
 public:
  static constexpr const char* kNameSuffix = " (proxy)";
  // The share of the prefab's box the proxy keeps, so tiles that only touch at their
  // doorways do not count as overlapping.
  static constexpr float kShrink = 0.99f;

  TileProxy(engine::GameObject& prefab, bool ignoreSecondaryRenderers);

  engine::GameObject* get_Prefab() const { return prefab_.get(); }
  void set_Prefab(engine::GameObject* prefab) { prefab_ = engine::Ref<engine::GameObject>(prefab); }
  engine::GameObject* get_ProxyObject() const { return proxyObject_.get(); }
  void set_ProxyObject(engine::GameObject* object) { proxyObject_ = engine::Ref<engine::GameObject>(object); }

  // Distinct sockets of the prefab's doorways, in the order first met.
  std::vector<std::int32_t> Sockets;
  // Every doorway under the prefab, inactive ones included, in hierarchy order.
  std::vector<engine::Ref<Doorway>> Doorways;

  bool HasSocket(std::int32_t socket) const;
  // True when the doorway's object and its ancestors up to the prefab are active by
  // their own flags, so an instance of the prefab lists it among its active doorways.
  bool IsActiveInPrefab(const Doorway& doorway) const;

  // Draws one doorway among those with the socket (and, when given, facing the
  // direction within 1e-5); false without a draw when none qualifies.
  bool PickDoorway(RandomStream& random, std::optional<std::int32_t> socket, std::optional<engine::Vector3> direction,
                   int& index, Doorway*& doorway) const;

 private:
  engine::Ref<engine::GameObject> prefab_;
  engine::Ref<engine::GameObject> proxyObject_;
};
