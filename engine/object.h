#pragma once
// Base of everything the engine creates and destroys: a name, an instance id and the
// weak-handle slot that engine::Ref<T> resolves. Destroying an object invalidates
// every handle to it at once; the memory goes away with its owner.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// How an object shows to editing tools; the game itself shows none of them.
enum class HideFlags : int { None = 0, HideInHierarchy = 1, HideInInspector = 2, DontSave = 52, HideAndDontSave = 61 };

class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  // A component's name is its game object's name, as the engine has it.
  virtual const std::string& name() const { return name_; }
  virtual void set_name(std::string name) { name_ = std::move(name); }

  // Unique for the run of the program; never reused, unlike the handle slot.
  int GetInstanceID() const { return instanceId_; }

  // Kept for tools (a scene view, a hierarchy listing); a copy starts with none.
  HideFlags hideFlags() const { return hideFlags_; }
  void set_hideFlags(HideFlags value) { hideFlags_ = value; }

  // Deferred: the object stays alive (and its Ref tests true) until the end of the
  // frame, or until `delaySeconds` of game time have passed. Null is ignored.
  static void Destroy(Object* object, float delaySeconds = 0.0f);
  // Destroys at once: callbacks run and every Ref tests false on return.
  static void DestroyImmediate(Object* object);
  // Moves the object's root game object into the persistent scene.
  static void DontDestroyOnLoad(Object* object);

  // Clones a live game object tree (components keep their field values, references
  // inside the tree point into the clone); the clone wakes as a new object does.
  static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Builds the registered prefab `prefabName` under `parent` (a scene root when null).
  // Returns null and logs an error when no such prefab is registered.
  static GameObject* Instantiate(std::string_view prefabName, Transform* parent = nullptr);

  // The first live object of type T in any loaded scene (active objects only unless
  // includeInactive), or null.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  // True from the moment the object is destroyed (Ref tests false from then on).
  bool isDestroyed() const { return destroyed_; }
  // True once Destroy was asked for, even while the object still lives.
  bool isDestroyRequested() const { return destroyRequested_; }

 protected:
  explicit Object(std::string name = {});
  // A copy is a new object: fresh handle and instance id, same name. Used by cloning.
  Object(const Object& other);

  // What destroying this kind of object means (run callbacks, leave the owner). Called
  // once, by DestroyImmediate and by the end-of-frame flush.
  virtual void DestroyObject() = 0;
  // Invalidates every Ref to this object; the owner frees the memory afterwards.
  void MarkDestroyed();
  // False when destruction is already under way (callbacks that destroy again).
  bool BeginDestroy();
  bool isBeingDestroyed() const { return destroying_; }

 private:
  template <class T>
  friend class Ref;
  friend class CloneContext;

  void AcquireHandle();
  void ReleaseHandle();

  std::string name_;
  int instanceId_ = 0;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  bool destroyed_ = false;
  bool destroyRequested_ = false;
  bool destroying_ = false;
  HideFlags hideFlags_ = HideFlags::None;
};

namespace detail {
// Visits every game object whose scene is loaded, scene by scene, depth first in
// sibling order (active ones only unless includeInactive), until `visit` returns true.
// Allocates nothing. `visit` must not change the hierarchy.
using GameObjectVisitor = bool (*)(GameObject& object, void* context);
void VisitLoadedGameObjects(bool includeInactive, GameObjectVisitor visit, void* context);

template <class F>
void ForEachLoadedGameObject(bool includeInactive, F&& visit) {
  using Visit = std::remove_reference_t<F>;
  VisitLoadedGameObjects(
      includeInactive, [](GameObject& object, void* context) { return (*static_cast<Visit*>(context))(object); },
      const_cast<void*>(static_cast<const void*>(&visit)));
}
}  // namespace detail

}  // namespace engine
