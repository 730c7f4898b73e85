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
#include <cstdint>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {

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

 protected:
  Behaviour() = default;
  // A copy keeps the enabled flag and field values; it has not woken and runs no
  // routines.
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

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
  // Routines this behaviour runs, so stopping them is free when there are none.
  std::uint32_t coroutineCount_ = 0;
};

}  // namespace engine
