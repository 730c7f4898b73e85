#pragma once
// GameObject: a named node of a scene with a Transform, a tag, a layer, an active
// flag and components. Scenes own their root objects and objects own their children
// and components, so destroying an object takes its whole subtree with it.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/send_message.h"

namespace engine {

class Behaviour;
class Transform;
class Scene;
class Value;

class GameObject final : public Object {
 public:
  static constexpr const char* kDefaultName = "New Game Object";
  static constexpr const char* kUntagged = "Untagged";

  // Creates an active object: a root of the scene being built or of the active scene
  // when `parent` is null, else the last child of `parent`. The scene owns it; the
  // pointer stays valid until the object is destroyed.
  static GameObject* Create(std::string name = kDefaultName, Transform* parent = nullptr);

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene scene() const;

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Asks for the line holding the active flag and the transform pointer, for a walk over
  // many objects that reads them a little later (the walk is bound by memory).
  void PrefetchState() const { __builtin_prefetch(&activeSelf_); }
  // Active itself, under active parents, in a loaded scene.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation wakes behaviours that never woke (Awake) and enables the enabled ones
  // (OnEnable); deactivation disables them and stops their routines.
  void SetActive(bool value);

  // Adds a component; on an active object its Awake and OnEnable run before this
  // returns, and Start runs before its first Update. A component whose class has a
  // member `OnAddedAs(std::type_identity<T>)` is told T first, so a base class can
  // record what the class it was made as declares.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object and its descendants, depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object and its ancestors, nearest first; active objects only.
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  std::size_t componentCount() const { return components_.size(); }
  // Component `index` in the order they were added (0 is the Transform). Valid until
  // a component is added or removed.
  Component* GetComponentAt(std::size_t index) const { return components_[index].get(); }

  // Calls the method registered under `methodName` on every behaviour of this object
  // that has one (disabled ones too, as the engine does), passing `argument` when the
  // method takes one.
  void SendMessage(std::string_view methodName, SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void SendMessage(std::string_view methodName, const Value& argument,
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);
  // The same on this object and every active descendant.
  void BroadcastMessage(std::string_view methodName, SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void BroadcastMessage(std::string_view methodName, const Value& argument,
                        SendMessageOptions options = SendMessageOptions::RequireReceiver);
  // The same on this object and every ancestor.
  void SendMessageUpwards(std::string_view methodName, SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void SendMessageUpwards(std::string_view methodName, const Value& argument,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

  // An active object by name, or by path "a/b/c" from a root ("/a/b" forces a root).
  static GameObject* Find(std::string_view name);
  static GameObject* FindGameObjectWithTag(std::string_view tag);
  static GameObject* FindWithTag(std::string_view tag) { return FindGameObjectWithTag(tag); }
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 protected:
  void DestroyObject() override;

 private:
  friend class Transform;
  friend class Component;
  friend class Behaviour;
  friend class SceneStore;
  friend class CloneContext;
  friend class BehaviourRegistry;

  explicit GameObject(std::string name);

  Component* AttachComponent(std::unique_ptr<Component> component);
  void RemoveComponent(Component* component);
  bool ParentActive() const;
  // Recomputes activeInHierarchy for this subtree and runs the callbacks it implies.
  void RefreshActive();
  void CollectSubtree(std::vector<GameObject*>& out);
  void SendMessageImpl(std::string_view methodName, const Value* argument, SendMessageOptions options, int direction);

  // Records which classes declare the behaviour's Update and LateUpdate (defined with
  // Behaviour).
  template <class T>
  static void RecordCallbacks(T& behaviour);
  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& component) {
    return std::make_unique<T>(static_cast<const T&>(component));
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::vector<std::unique_ptr<Component>> components_;
  // Children in sibling order; the Transform reads and reorders them.
  std::vector<std::unique_ptr<GameObject>> children_;
  GameObject* parent_ = nullptr;
  int sceneHandle_ = 0;
  Transform* transform_ = nullptr;
  std::string tag_ = kUntagged;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  // Behaviours of this object that rejoin the Update pass when its transform changes.
  int transformFollowers_ = 0;
};

inline Transform* Component::transform() const { return gameObject_ != nullptr ? gameObject_->transform() : nullptr; }

// ---------------------------------------------------------------------------------
// Template definitions.


template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
  static_assert(!std::is_same_v<T, Transform>, "every game object has its Transform already");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* result = component.get();
  if constexpr (std::is_copy_constructible_v<T>) {
    static_cast<Component*>(result)->cloner_ = &GameObject::CloneAs<T>;
  }
  if constexpr (std::is_base_of_v<Behaviour, T>) RecordCallbacks(*result);
  if constexpr (requires { result->OnAddedAs(std::type_identity<T>{}); }) result->OnAddedAs(std::type_identity<T>{});
  AttachComponent(std::move(component));
  return result;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> result;
  for (const auto& component : components_) {
    if (auto* found = dynamic_cast<T*>(component.get())) result.push_back(found);
  }
  return result;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& component : components_) {
    if (auto* found = dynamic_cast<T*>(component.get())) {
      out.push_back(found);
      if (firstOnly) return;
    }
  }
  for (const auto& child : children_) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, true);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, false);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* node = this; node != nullptr; node = node->parent_) {
    if (!node->activeInHierarchy_) continue;
    if (T* found = node->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> result;
  for (const GameObject* node = this; node != nullptr; node = node->parent_) {
    if (!includeInactive && !node->activeInHierarchy_) continue;
    for (const auto& component : node->components_) {
      if (auto* found = dynamic_cast<T*>(component.get())) result.push_back(found);
    }
  }
  return result;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
  return gameObject_->GetComponentsInParent<T>(includeInactive);
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  T* result = nullptr;
  detail::ForEachLoadedGameObject(includeInactive, [&result](GameObject& object) {
    if constexpr (std::is_same_v<T, GameObject>) {
      result = &object;
    } else {
      result = object.GetComponent<T>();
    }
    return result != nullptr;
  });
  return result;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> result;
  detail::ForEachLoadedGameObject(includeInactive, [&result](GameObject& object) {
    if constexpr (std::is_same_v<T, GameObject>) {
      result.push_back(&object);
    } else {
      for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (auto* found = dynamic_cast<T*>(object.GetComponentAt(i))) result.push_back(found);
      }
    }
    return false;
  });
  return result;
}

}  // namespace engine
