#pragma once
// Cloning support for Instantiate: while a tree is cloned, every object of the
// original has a handle reserved for its clone, so a Ref copied along with a
// component's fields is redirected to the clone when it pointed into the original tree.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace engine {

namespace detail {
struct SlotHandle {
  std::uint32_t slot;
  std::uint32_t generation;
};
// A slot taken from the table with no object in it yet.
SlotHandle ReserveSlot();
void BindSlot(SlotHandle handle, Object* object);
// Returns a reserved slot that was never bound (or whose object is gone).
void FreeSlot(SlotHandle handle);
}  // namespace detail

class GameObject;
class Transform;

class CloneContext {
 public:
  // Builds the clone of `original` (not yet placed in any scene, not woken).
  static std::unique_ptr<GameObject> CloneTree(const GameObject& original);

  // Places a new tree under `parent` (keeping its local placement) or as a root of the
  // target scene, then wakes it.
  static GameObject* Place(std::unique_ptr<GameObject> tree, Transform* parent);

  // Used by Ref's copy: redirects a handle of the original tree to its clone.
  static void Remap(std::uint32_t& slot, std::uint32_t& generation) noexcept;

 private:
  void Reserve(const Object& original);
  void Adopt(Object& clone, const Object& original);
  std::unique_ptr<GameObject> CloneNode(const GameObject& original);

  std::unordered_map<std::uint64_t, detail::SlotHandle> reserved_;
  // Reservations taken by a clone; the rest are freed afterwards.
  std::vector<std::uint64_t> bound_;
  static CloneContext* active_;
};

}  // namespace engine
