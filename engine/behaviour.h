#pragma once
// Behaviour: a component with an enabled flag and the engine's callbacks. Game code
// derives from it and overrides the callbacks it needs; the engine calls them in its
// order (see Player for the frame order):
//   Awake        once, when the object is first active (at AddComponent, creation,
//                or the first activation)
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first FixedUpdate or Update
//   FixedUpdate / Update / LateUpdate   each frame while active and enabled
//   OnDisable    each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy    once, when destroyed, if it ever woke
//   OnGUI        per GUI event, after rendering, while live (engine/gui/gui_pass.h)
#include <cstdint>
#include <typeinfo>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {

class Collider;
struct ControllerColliderHit;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  // Enabling an awake behaviour on an active object runs OnEnable (and Start before its
  // next update); disabling runs OnDisable. Its routines keep running either way.
  void set_enabled(bool value);
  // Enabled, on an active object, and past OnEnable.
  bool isActiveAndEnabled() const;

  // Runs the routine's first step now and the rest on this behaviour's schedule. The
  // routine ends with this behaviour (destroyed or its object deactivated). Returns an
  // empty handle when the behaviour's object is inactive (the routine does not start).
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& coroutine);
  void StopAllCoroutines();

  // Takes part in the Update (LateUpdate) pass while set, the default: a behaviour that
  // has nothing to do can leave the pass and costs nothing there. It keeps its place in
  // the behaviour order; one that joins during the pass before its turn is called in
  // that same pass. Kept across disable and enable.
  void SetInUpdatePass(bool value);
  bool inUpdatePass() const { return inUpdatePass_; }
  void SetInLateUpdatePass(bool value);
  bool inLateUpdatePass() const { return inLateUpdatePass_; }
  // While set, the behaviour rejoins the Update pass whenever its transform moves (an
  // ancestor's move included), changes parent, gains or loses a child, or has hasChanged
  // set. Only the pass membership changes; nothing is called from the transform.
  void SetUpdateOnTransformChange(bool value);

  // The class whose Update (LateUpdate) this behaviour runs, as AddComponent<T> saw it;
  // null when not known (then treat the callback as declared by the dynamic type).
  const std::type_info* updateDeclaredBy() const { return updateDeclaredBy_; }
  const std::type_info* lateUpdateDeclaredBy() const { return lateUpdateDeclaredBy_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // The immediate-mode GUI: called once per GUI event while the GUI pass runs.
  virtual void OnGUI() {}
  // On the camera's object: before the camera's frame is recorded (Camera::RunPreRender).
  virtual void OnPreRender() {}
  // Physics (engine/physics/character_controller.h): a character controller on this
  // object, or the trigger on this object, began or ended touching `other`; the
  // controller on this object touched a solid collider during a move.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

 protected:
  Behaviour() = default;
  // A copy keeps the enabled flag and field values; it has not woken and runs no
  // routines.
  Behaviour(const Behaviour& other)
      : Component(other),
        enabled_(other.enabled_),
        updateDeclaredBy_(other.updateDeclaredBy_),
        lateUpdateDeclaredBy_(other.lateUpdateDeclaredBy_),
        fixedUpdateDeclared_(other.fixedUpdateDeclared_) {}

  void DestroyObject() override;

 private:
  friend class GameObject;
  friend class BehaviourRegistry;
  friend class CoroutineScheduler;

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  // OnEnable ran and OnDisable has not: the behaviour is in the update lists.
  bool live_ = false;
  bool startPending_ = false;
  // Position in the update list while live.
  std::uint32_t updateIndex_ = 0;
  // Routines this behaviour runs, linked through their records.
  std::uint32_t coroutineCount_ = 0;
  detail::CoroutineRecord* firstCoroutine_ = nullptr;
  // Place in the behaviour order, given when it became live; orders the pass lists.
  std::uint64_t passOrder_ = 0;
  bool inUpdatePass_ = true;
  bool inLateUpdatePass_ = true;
  // Listed in the pass (live and in it).
  bool listedUpdate_ = false;
  bool listedLateUpdate_ = false;
  bool listedFixedUpdate_ = false;
  bool followsTransform_ = false;
  const std::type_info* updateDeclaredBy_ = nullptr;
  const std::type_info* lateUpdateDeclaredBy_ = nullptr;
  // False only when AddComponent<T> saw that no class below Behaviour declares it.
  bool fixedUpdateDeclared_ = true;
};

namespace detail {
template <class M>
struct MemberClass;
template <class C, class F>
struct MemberClass<F C::*> {
  using type = C;
};
}  // namespace detail

template <class T>
void GameObject::RecordCallbacks(T& behaviour) {
  Behaviour& base = behaviour;
  // &T::Update names the class that declares the override T runs; a callback that
  // cannot be named from here (not public, overloaded) stays unknown.
  if constexpr (requires { &T::Update; }) {
    base.updateDeclaredBy_ = &typeid(typename detail::MemberClass<decltype(&T::Update)>::type);
  }
  if constexpr (requires { &T::LateUpdate; }) {
    base.lateUpdateDeclaredBy_ = &typeid(typename detail::MemberClass<decltype(&T::LateUpdate)>::type);
  }
  if constexpr (requires { &T::FixedUpdate; }) {
    base.fixedUpdateDeclared_ = !std::is_same_v<typename detail::MemberClass<decltype(&T::FixedUpdate)>::type, Behaviour>;
  }
}

}  // namespace engine
