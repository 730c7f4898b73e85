// Instantiate: cloning a live tree, and building registered prefabs.
#include "engine/clone_context.h"

#include <map>

#include "engine/behaviour_registry.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/ref.h"
#include "engine/scene_store.h"
#include "engine/transform.h"

namespace engine {

// The clone being copied right now, or null. Ref copies reach it through Remap, which has no other
// way to find the context.
CloneContext* CloneContext::active_ = nullptr;

namespace {

// Slot in the high half, generation in the low half, so distinct handles get distinct keys: slot
// 2, generation 5 becomes 0x0000000200000005.
std::uint64_t KeyOf(std::uint32_t slot, std::uint32_t generation) {
  return (static_cast<std::uint64_t>(slot) << 32) | generation;
}

constexpr const char* kCloneSuffix = "(Clone)";

}  // namespace

void CloneContext::Remap(std::uint32_t& slot, std::uint32_t& generation) noexcept {
  if (active_ == nullptr || slot == 0) return;
  const auto found = active_->reserved_.find(KeyOf(slot, generation));
  // Not part of the tree being cloned, so the copied reference goes on pointing at the same
  // outside object.
  if (found == active_->reserved_.end()) return;
  slot = found->second.slot;
  generation = found->second.generation;
}

void CloneContext::Reserve(const Object& original) {
  // ReserveSlot runs even if the key is already present, so each original must be reserved once
  // only, or the extra slot would be lost.
  reserved_.emplace(KeyOf(original.slot_, original.generation_), detail::ReserveSlot());
}

void CloneContext::Adopt(Object& clone, const Object& original) {
  const auto found = reserved_.find(KeyOf(original.slot_, original.generation_));
  if (found == reserved_.end()) return;
  // The clone gives back the handle it was made with and takes the reserved one, which
  // the copied references already point at.
  clone.ReleaseHandle();
  clone.slot_ = found->second.slot;
  clone.generation_ = found->second.generation;
  detail::BindSlot(found->second, &clone);
  // Records the original's key, which tells CloneTree that this reservation is in use and must not
  // be freed.
  bound_.push_back(found->first);
}

// Copies one object and its components, then recurses into the children. The handles must be
// reserved and active_ set beforehand, or references inside the tree would keep pointing at the
// originals.
std::unique_ptr<GameObject> CloneContext::CloneNode(const GameObject& original) {
  auto clone = std::unique_ptr<GameObject>(new GameObject(original.name()));
  Adopt(*clone, original);
  clone->tag_ = original.tag_;
  clone->layer_ = original.layer_;
  clone->activeSelf_ = original.activeSelf_;

  Transform* transform = clone->transform_;
  const Transform* source = original.transform_;
  Adopt(*transform, *source);
  transform->localPosition_ = source->localPosition_;
  transform->localRotation_ = source->localRotation_;
  transform->localScale_ = source->localScale_;

  // Starts at 1 because the new object already has its transform, which was filled in above.
  for (std::size_t i = 1; i < original.components_.size(); ++i) {
    const Component& component = *original.components_[i];
    std::unique_ptr<Component> copy = component.Clone();
    if (!copy) {
      Debug::LogWarning("Instantiate: a component of '" + original.name() + "' cannot be copied and is left out");
      continue;
    }
    Adopt(*copy, component);
    // Handed on so that the clone can itself be cloned later.
    copy->cloner_ = component.cloner_;
    // The clone is not in a scene yet, so attaching wakes nothing.
    clone->AttachComponent(std::move(copy));
  }
  for (const auto& child : original.children_) {
    std::unique_ptr<GameObject> childClone = CloneNode(*child);
    childClone->parent_ = clone.get();
    clone->children_.push_back(std::move(childClone));
  }
  return clone;
}

std::unique_ptr<GameObject> CloneContext::CloneTree(const GameObject& original) {
  CloneContext context;
  // Every handle of the original tree is reserved before anything is copied, so a
  // reference to a component later in the tree is already redirected when copied.
  std::vector<const GameObject*> pending{&original};
  // The visiting order does not matter, since copying starts only after the whole tree is
  // reserved.
  while (!pending.empty()) {
    const GameObject* node = pending.back();
    pending.pop_back();
    context.Reserve(*node);
    for (const auto& component : node->components_) context.Reserve(*component);
    for (const auto& child : node->children_) pending.push_back(child.get());
  }

  // Saved because copying a component may start another clone; the outer one must resume with its
  // own context.
  CloneContext* outer = active_;
  active_ = &context;
  detail::gCloning = true;
  std::unique_ptr<GameObject> clone;
  try {
    clone = context.CloneNode(original);
  } catch (...) {
    // The context is a local about to go away, so active_ must stop pointing at it before the
    // exception leaves.
    active_ = outer;
    detail::gCloning = outer != nullptr;
    throw;
  }
  active_ = outer;
  detail::gCloning = outer != nullptr;

  // Reservations of components that could not be copied go back to the table.
  for (const auto& [key, handle] : context.reserved_) {
    // Only unbound keys are freed, as the others now belong to live clones. With five objects
    // reserved and one component left out, four are bound and one slot goes back.
    if (std::find(context.bound_.begin(), context.bound_.end(), key) == context.bound_.end()) {
      detail::FreeSlot(handle);
    }
  }
  return clone;
}

// ---------------------------------------------------------------------------------
// Instantiate

namespace {

}  // namespace

GameObject* CloneContext::Place(std::unique_ptr<GameObject> tree, Transform* parent) {
  // Kept as a raw pointer because ownership moves into the parent's child list or the scene below.
  GameObject* result = tree.get();
  if (parent != nullptr && !parent->isDestroyed()) {
    GameObject* parentObject = parent->gameObject();
    result->parent_ = parentObject;
    SceneStore::SetSceneHandle(*result, parentObject->scene().handle());
    parentObject->children_.push_back(std::move(tree));
    parent->ChildListChanged();
  } else {
    // Also taken when the given parent has been destroyed: the tree becomes a root instead of
    // being dropped.
    SceneStore::AddRoot(SceneStore::Target(), std::move(tree));
  }
  // Comes after linking, so that the active state is worked out with the new parent in place.
  result->RefreshActive();
  return result;
}

namespace {

struct PrefabEntry {
  std::string name;
  Prefab::Builder build;
};

// A function-local static is built on first use, so prefabs can be registered during static
// initialization, whatever the order of the source files.
std::vector<PrefabEntry>& Prefabs() {
  static std::vector<PrefabEntry> prefabs;
  return prefabs;
}

}  // namespace

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
  if (original.isDestroyed()) {
    Debug::LogError("Instantiate: the object to clone has been destroyed");
    return nullptr;
  }
  std::unique_ptr<GameObject> clone = CloneContext::CloneTree(original);
  // Renamed before Place wakes the tree, so callbacks already see the final name, such as
  // "Enemy(Clone)" for "Enemy".
  clone->set_name(original.name() + kCloneSuffix);
  return CloneContext::Place(std::move(clone), parent);
}

GameObject* Object::Instantiate(std::string_view prefabName, Transform* parent) {
  // A copy, not a pointer into the list: the recipe may register or unregister prefabs while it
  // runs, which can move or erase the entry.
  Prefab::Builder build;
  for (const PrefabEntry& entry : Prefabs()) {
    if (entry.name == prefabName) build = entry.build;
  }
  if (!build) {
    Debug::LogError("Instantiate: no prefab named '" + std::string(prefabName) + "'");
    return nullptr;
  }
  // The recipe's objects wake only once it has set them up and they are in place.
  WakeHold hold;
  GameObject* root = build();
  // A recipe that destroys its own root counts as having built nothing, just like one that returns
  // null.
  if (root == nullptr || root->isDestroyed()) {
    Debug::LogError("Instantiate: prefab '" + std::string(prefabName) + "' built nothing");
    return nullptr;
  }
  root->set_name(root->name() + kCloneSuffix);
  if (parent != nullptr) root->transform()->SetParent(parent, false);
  return root;
}

void Prefab::Register(std::string name, Builder builder) {
  for (PrefabEntry& entry : Prefabs()) {
    if (entry.name == name) {
      // Replacing in place keeps names unique, which the lookups rely on, and keeps the entry's
      // position in RegisteredNames.
      entry.build = std::move(builder);
      return;
    }
  }
  Prefabs().push_back({std::move(name), std::move(builder)});
}

bool Prefab::IsRegistered(std::string_view name) {
  for (const PrefabEntry& entry : Prefabs()) {
    if (entry.name == name) return true;
  }
  return false;
}

void Prefab::Unregister(std::string_view name) {
  // An unknown name erases nothing and is not reported.
  std::erase_if(Prefabs(), [name](const PrefabEntry& entry) { return entry.name == name; });
}

std::vector<std::string> Prefab::RegisteredNames() {
  std::vector<std::string> names;
  for (const PrefabEntry& entry : Prefabs()) names.push_back(entry.name);
  return names;
}

}  // namespace engine
