// GameObject: creation, components, activation and destruction of subtrees, and the
// scene-wide searches.
#include "engine/game_object.h"

#include "engine/behaviour.h"
#include "engine/behaviour_registry.h"
#include "engine/coroutine_scheduler.h"
#include "engine/debug.h"
#include "engine/scene.h"
#include "engine/scene_store.h"
#include "engine/structure_version.h"
#include "engine/transform.h"

namespace engine {

// The Transform goes in first, so it sits at index 0, and AddComponent refuses to make a second
// one. components_ owns it; transform_ is a plain pointer that stays right when the vector grows,
// because only the unique_ptr moves.
GameObject::GameObject(std::string name) : Object(std::move(name)) {
  auto transform = std::unique_ptr<Transform>(new Transform());
  transform_ = transform.get();
  transform_->gameObject_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Children first, so that every object is gone before the components it may point at.
  children_.clear();
  components_.clear();
}

// A destroyed parent counts as none, so the object becomes a root. RefreshActive comes last
// because ParentActive reads the parent link or scene handle. activeInHierarchy_ starts false, so
// that call is what switches the new object on; under an inactive parent it stays off.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* result = object.get();
  if (parent != nullptr && !parent->isDestroyed()) {
    GameObject* parentObject = parent->gameObject();
    result->parent_ = parentObject;
    result->sceneHandle_ = parentObject->sceneHandle_;
    parentObject->children_.push_back(std::move(object));
    parent->ChildListChanged();
  } else {
    SceneStore::AddRoot(SceneStore::Target(), std::move(object));
  }
  result->RefreshActive();
  return result;
}

Scene GameObject::scene() const { return SceneStore::MakeHandle(sceneHandle_); }

// On an inactive object the component is only stored; its behaviours are woken when RefreshActive
// finds the object active.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* result = component.get();
  result->gameObject_ = this;
  components_.push_back(std::move(component));
  TouchStructure();
  if (activeInHierarchy_ && !isBeingDestroyed()) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(result)) {
      if (BehaviourRegistry::holding()) {
        BehaviourRegistry::WakeObject(*this);
      } else {
        BehaviourRegistry::Wake(*behaviour);
      }
    }
  }
  return result;
}

// Erasing the unique_ptr frees the component, so `component` dangles afterwards. A pointer that is
// not in the list changes nothing.
void GameObject::RemoveComponent(Component* component) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() == component) {
      TouchStructure();
      components_.erase(it);
      return;
    }
  }
}

// Reads the parent's cached flag and not the whole chain, so a parent must be updated before its
// children. A root depends on its scene: no record, or one that is not loaded, means inactive.
bool GameObject::ParentActive() const {
  if (parent_ != nullptr) return parent_->activeInHierarchy_;
  const SceneRecord* record = SceneStore::Find(sceneHandle_);
  return record != nullptr && record->loaded;
}

// Under an inactive parent only activeSelf_ changes: RefreshActive gets the same result and
// returns, and the new value counts once the parent turns active.
void GameObject::SetActive(bool value) {
  if (activeSelf_ == value || isDestroyed()) return;
  activeSelf_ = value;
  RefreshActive();
}

// A parent comes before its children, so the first entry is the object the call started on;
// DestroyObject relies on that.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (auto& child : children_) child->CollectSubtree(out);
}

// Works in two passes: the flags of the whole subtree are set first and the callbacks run after,
// so no callback meets a half-updated subtree.
void GameObject::RefreshActive() {
  const bool now = activeSelf_ && ParentActive() && !isBeingDestroyed();
  if (now == activeInHierarchy_) return;
  TouchStructure();

  std::vector<Ref<GameObject>> changed;
  std::vector<GameObject*> pending{this};
  while (!pending.empty()) {
    GameObject* node = pending.back();
    pending.pop_back();
    const bool active = node->activeSelf_ && node->ParentActive() && !node->isBeingDestroyed();
    // An unchanged node ends the walk on its branch, since its descendants depend on it. With A
    // over B over C and B switched off itself, deactivating A changes A alone: B was inactive
    // already, so C is not visited.
    if (active == node->activeInHierarchy_) continue;
    node->activeInHierarchy_ = active;
    changed.emplace_back(node);
    // Reverse push keeps the walk in sibling order.
    for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) pending.push_back(it->get());
  }

  for (const Ref<GameObject>& ref : changed) {
    GameObject* node = ref.get();
    // An earlier callback may have destroyed this object, which empties the Ref, or switched it
    // again, which the flag checks below catch.
    if (node == nullptr) continue;
    if (now) {
      if (node->activeInHierarchy_) BehaviourRegistry::WakeObject(*node);
    } else if (!node->activeInHierarchy_) {
      // Deactivation disables the live behaviours and ends every routine on the object,
      // those of disabled behaviours included.
      std::vector<Ref<Behaviour>> behaviours;
      // Gathered as Refs before anything is called, because a callback may add or remove
      // components and so upset a loop over components_.
      for (auto& component : node->components_) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.emplace_back(behaviour);
      }
      for (const Ref<Behaviour>& behaviourRef : behaviours) {
        if (Behaviour* behaviour = behaviourRef.get()) {
          behaviour->StopAllCoroutines();
          BehaviourRegistry::Disable(*behaviour);
        }
      }
    }
  }
}

void GameObject::DestroyObject() {
  if (!BeginDestroy()) return;
  TouchStructure();
  std::vector<GameObject*> nodes;
  CollectSubtree(nodes);
  std::vector<Ref<GameObject>> subtree(nodes.begin(), nodes.end());
  // Marks every node before the first callback: RefreshActive and AttachComponent test
  // isBeingDestroyed, so an OnDisable or OnDestroy cannot switch a node back on or wake a
  // component added to it.
  for (GameObject* node : nodes) node->BeginDestroy();

  // OnDisable for everything live, as a deactivation would, then OnDestroy.
  std::vector<Ref<Behaviour>> behaviours;
  for (GameObject* node : nodes) {
    for (auto& component : node->components_) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.emplace_back(behaviour);
    }
  }
  for (const Ref<Behaviour>& ref : behaviours) {
    if (Behaviour* behaviour = ref.get()) {
      behaviour->StopAllCoroutines();
      BehaviourRegistry::Disable(*behaviour);
    }
  }
  for (const Ref<GameObject>& ref : subtree) {
    // Cleared only after the loop above, so the flag still reads active while behaviours are being
    // disabled. Going through RefreshActive would disable them a second time.
    if (GameObject* node = ref.get()) node->activeInHierarchy_ = false;
  }
  for (const Ref<Behaviour>& ref : behaviours) {
    Behaviour* behaviour = ref.get();
    // Skips a behaviour that is gone or whose own destruction has begun, so its OnDestroy is not
    // run twice.
    if (behaviour == nullptr || !behaviour->BeginDestroy()) continue;
    // Ends routines that a callback started after the first pass. A behaviour that never woke gets
    // no OnDestroy.
    behaviour->StopAllCoroutines();
    if (behaviour->awoken_) BehaviourRegistry::Call(ref, "OnDestroy", [behaviour] { behaviour->OnDestroy(); });
  }

  // An OnDestroy that destroyed an ancestor took this whole subtree with it.
  if (!subtree.front()) return;

  // From here on every handle into the subtree is dead.
  for (const Ref<GameObject>& ref : subtree) {
    GameObject* node = ref.get();
    if (node == nullptr) continue;
    // The whole subtree is marked before any of it is freed, so a destructor that follows a Ref to
    // a neighbour finds null.
    for (auto& component : node->components_) component->MarkDestroyed();
    node->MarkDestroyed();
  }
  // Ownership moves into `self`, so `this` is deleted on return and no member may be used after
  // this line.
  std::unique_ptr<GameObject> self = SceneStore::Take(*this);
  // `self` frees the subtree here.
}

// The last argument picks the receivers: 0 is this object alone, 1 adds its descendants and -1 its
// ancestors. A null argument pointer means the message carries no value.
void GameObject::SendMessage(std::string_view methodName, SendMessageOptions options) {
  SendMessageImpl(methodName, nullptr, options, 0);
}
void GameObject::SendMessage(std::string_view methodName, const Value& argument, SendMessageOptions options) {
  SendMessageImpl(methodName, &argument, options, 0);
}
void GameObject::BroadcastMessage(std::string_view methodName, SendMessageOptions options) {
  SendMessageImpl(methodName, nullptr, options, 1);
}
void GameObject::BroadcastMessage(std::string_view methodName, const Value& argument, SendMessageOptions options) {
  SendMessageImpl(methodName, &argument, options, 1);
}
void GameObject::SendMessageUpwards(std::string_view methodName, SendMessageOptions options) {
  SendMessageImpl(methodName, nullptr, options, -1);
}
void GameObject::SendMessageUpwards(std::string_view methodName, const Value& argument, SendMessageOptions options) {
  SendMessageImpl(methodName, &argument, options, -1);
}

namespace {

// Returning true from the lambda ends the walk, so the first match wins. Null means that no active
// object matched.
GameObject* FindFirst(bool (*matches)(const GameObject&, std::string_view), std::string_view key) {
  GameObject* result = nullptr;
  detail::ForEachLoadedGameObject(false, [&](GameObject& object) {
    if (matches(object, key)) result = &object;
    return result != nullptr;
  });
  return result;
}

bool HasName(const GameObject& object, std::string_view name) { return object.name() == name; }
bool HasTag(const GameObject& object, std::string_view tag) { return object.CompareTag(tag); }

}  // namespace

// "/a/b" splits into first "a" and rest "b" and starts only at a root; "a/b" may start at an
// object named a at any depth. A trailing slash leaves rest empty, so "a/" finds a itself.
GameObject* GameObject::Find(std::string_view name) {
  if (name.find('/') == std::string_view::npos) return FindFirst(&HasName, name);
  const bool rootOnly = name.front() == '/';
  if (rootOnly) name.remove_prefix(1);
  const std::size_t slash = name.find('/');
  const std::string_view first = name.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
  GameObject* result = nullptr;
  detail::ForEachLoadedGameObject(false, [&](GameObject& object) {
    if (object.name() != first || (rootOnly && object.parent_ != nullptr)) return false;
    if (rest.empty()) {
      result = &object;
      return true;
    }
    Transform* found = object.transform()->Find(rest);
    // A missing or inactive target does not end the search; the walk goes on to the next object
    // with the same first name.
    if (found != nullptr && found->gameObject()->activeInHierarchy()) result = found->gameObject();
    return result != nullptr;
  });
  return result;
}

GameObject* GameObject::FindGameObjectWithTag(std::string_view tag) { return FindFirst(&HasTag, tag); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> result;
  detail::ForEachLoadedGameObject(false, [&](GameObject& object) {
    if (object.tag_ == tag) result.push_back(&object);
    return false;
  });
  return result;
}

}  // namespace engine
