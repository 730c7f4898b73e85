/*
 * Merges the bounds of the renderers and then the colliders found under an object into one box.
 */
#include "layout_generator/data/object_bounds.h"

#include <optional>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace ObjectBounds {

engine::Bounds Calculate(const engine::GameObject& object, bool includeInactive, bool /*ignoreSecondaryRenderers*/) {
  // Starts empty, not as a zero box: encapsulating into that would stretch the result to the
  // origin for objects standing far from it.
  std::optional<engine::Bounds> box;
  const auto add = [&box](const engine::Bounds& bounds) {
    if (box) {
      box->Encapsulate(bounds);
    } else {
      box = bounds;
    }
  };
  for (const engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>(includeInactive)) {
    add(renderer->bounds());
  }
  for (const engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>(includeInactive)) {
    add(collider->bounds());
  }
  return box.value_or(engine::Bounds());
}

}  // namespace ObjectBounds
