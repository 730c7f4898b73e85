#pragma once
// Transform: position, rotation and scale of a game object relative to its parent, and
// the hierarchy itself (parent, children in sibling order). Every game object has
// exactly one, made with it. Children are owned by their parent's game object; the
// Transform reads and reorders them.
//
// World values (matrices, rotation) are cached and recomputed only after a change: every
// change marks the transform and its whole subtree, so a clean cache is always valid.
// Setters call no one; behaviours that asked to (Behaviour::SetUpdateOnTransformChange)
// are only put back into the Update pass.
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  // Null for a root object.
  Transform* parent() const;
  // Same as SetParent(parent, true).
  void set_parent(Transform* parent) { SetParent(parent, true); }
  // Moves this object under `parent` (a root of its scene when null) as the last
  // child. With worldPositionStays the world position, rotation and scale are kept;
  // otherwise the local values are. Refused (logged) when `parent` is this object or
  // one of its descendants.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const;
  // Child `index` in sibling order, or null (logged) when out of range.
  Transform* GetChild(int index) const;
  // The descendant at the relative path "a/b/c" (names of children, one level per part),
  // inactive ones included; null when there is none.
  Transform* Find(std::string_view path) const;
  // True when this is `ancestor` or one of its descendants.
  bool IsChildOf(const Transform* ancestor) const;
  // Unparents every child, keeping their world placement.
  void DetachChildren();

  int GetSiblingIndex() const;
  // Clamped to the valid range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& value);
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& value);
  Vector3 localScale() const { return localScale_; }
  void set_localScale(const Vector3& value);
  Vector3 localEulerAngles() const;
  void set_localEulerAngles(const Vector3& degrees);

  Vector3 position() const;
  void set_position(const Vector3& value);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& value);
  Vector3 eulerAngles() const;
  void set_eulerAngles(const Vector3& degrees);
  // World scale, exact without rotations and approximate with skew.
  Vector3 lossyScale() const;

  Vector3 right() const;
  Vector3 up() const;
  Vector3 forward() const;

  Matrix4x4 localToWorldMatrix() const { return worldMatrix(); }
  // The same matrix, read in place: valid until the transform or an ancestor next changes.
  // A clean cache is read inline (every render of every control copies it).
  const Matrix4x4& worldMatrix() const {
    if (worldDirty_) [[unlikely]] return computeWorldMatrix();
    return localToWorld_;
  }
  Matrix4x4 worldToLocalMatrix() const;

  Vector3 TransformPoint(const Vector3& point) const;
  Vector3 InverseTransformPoint(const Vector3& point) const;
  // Rotation only.
  Vector3 TransformDirection(const Vector3& direction) const;
  Vector3 InverseTransformDirection(const Vector3& direction) const;
  // Rotation and scale.
  Vector3 TransformVector(const Vector3& vector) const;
  Vector3 InverseTransformVector(const Vector3& vector) const;

  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees);

  // Set whenever the placement changes; game code clears it. Setting it counts as a
  // change for the behaviours that follow this transform.
  bool hasChanged() const { return hasChanged_; }
  void set_hasChanged(bool value);

  // Grows whenever this transform or an ancestor moves, or this one changes parent: a
  // cache of anything computed from the world placement holds while it is unchanged.
  std::uint32_t changeVersion() const { return changeVersion_; }
  // Asks for the lines holding the change version and the world matrix, for a walk
  // over many transforms that reads them a little later.
  void PrefetchWorld() const {
    __builtin_prefetch(&changeVersion_);
    __builtin_prefetch(reinterpret_cast<const char*>(&localToWorld_) + sizeof localToWorld_ - 1);
  }
  // For a walk that reads the change version alone.
  void PrefetchChangeVersion() const { __builtin_prefetch(&changeVersion_); }

  std::unique_ptr<Component> Clone() const override;

 protected:
  void DestroyObject() override;

 private:
  friend class CloneContext;
  friend class GameObject;
  friend class SceneStore;
  Transform() = default;
  // A copy starts with its world values unknown: it is placed elsewhere.
  Transform(const Transform& other)
      : Component(other),
        localPosition_(other.localPosition_),
        localRotation_(other.localRotation_),
        localScale_(other.localScale_),
        hasChanged_(other.hasChanged_) {}
  // Marks this subtree moved.
  void Touch();
  // Fills the world matrix cache from the parent chain.
  const Matrix4x4& computeWorldMatrix() const;
  // The child list of this transform gained or lost an entry.
  void ChildListChanged();
  void NotifyFollowers();

  Vector3 localPosition_{0.0f, 0.0f, 0.0f};
  Quaternion localRotation_{0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  bool hasChanged_ = true;

  // World caches, valid while their flag is clear. The change version sits beside the
  // flags and the world matrix: a walk that checks whether a cache of its own still
  // holds reads the version and then the matrix, from the same lines.
  mutable bool worldDirty_ = true;
  mutable bool inverseDirty_ = true;
  mutable bool rotationDirty_ = true;
  std::uint32_t changeVersion_ = 0;
  mutable Matrix4x4 localToWorld_;
  mutable Matrix4x4 worldToLocal_;
  mutable Quaternion worldRotation_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace engine
