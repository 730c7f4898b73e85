#pragma once
// A scene object whose one behaviour runs only while its box overlaps the box of an
// OverlapChecker. Members register themselves while enabled; the checker tests them all
// every frame.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/physics/box_collider.h"
#include "engine/ref.h"
#include "engine/static_reset.h"

class OverlapMember : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Enables the box (a disabled collider has empty bounds) and returns its world bounds.
  engine::Bounds GetBounds();
  // Switches the target behaviour; only on a change is the box size re-applied.
  void SetTargetEnabled(bool value);

  // Scene data.
  void set_TargetBehaviour(engine::Behaviour* value) { target_ = value; }
  void set_Box(engine::BoxCollider* value) { box_ = value; }
  void set_BoxSize(const engine::Vector3& value) { boxSize_ = value; }

  // Members in the order they were enabled.
  static const std::vector<OverlapMember*>& Members() { return members_; }

 protected:
  // Sets the box to the box size, when one is given.
  void ApplyBoxSize();
  engine::BoxCollider* box() const { return box_.get(); }

 private:
  static void ClearMembers() { members_.clear(); }
  inline static std::vector<OverlapMember*> members_;

  engine::Ref<engine::Behaviour> target_;
  engine::Ref<engine::BoxCollider> box_;
  engine::Vector3 boxSize_{0.0f, 0.0f, 0.0f};
};
