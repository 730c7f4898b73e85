// Transform: placement maths and hierarchy moves. World values are computed from the
// parent chain on demand and kept until the next change of this transform or an
// ancestor (Touch marks the whole subtree).
#include "engine/transform.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/behaviour_registry.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/scene_store.h"
#include "engine/structure_version.h"

namespace engine {

namespace {

// A zero divisor hands the value back unchanged, so a parent flattened on one axis cannot put an
// infinity or NaN into a child's local scale: 3 over 0 stays 3.
float SafeDivide(float value, float by) { return by != 0.0f ? value / by : value; }

}  // namespace

// The link is held by the game objects, not by the transforms, so a change of the owner's parent_
// shows here at once. Null means a root object or no owner.
Transform* Transform::parent() const {
  GameObject* owner = gameObject();
  return owner != nullptr && owner->parent_ != nullptr ? owner->parent_->transform_ : nullptr;
}

Transform* Transform::root() const {
  const Transform* node = this;
  while (Transform* up = node->parent()) node = up;
  return const_cast<Transform*>(node);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject()->children_;
  if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
    Debug::LogError("Transform child out of bounds: " + std::to_string(index) + " of " +
                    std::to_string(children.size()));
    return nullptr;
  }
  return children[static_cast<std::size_t>(index)]->transform_;
}

// Each '/'-separated part is matched against direct children only, and the first child with that
// name is taken for good. With two children "a" of which only the second holds "b", "a/b" gives
// null. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : node->gameObject()->children_) {
      if (child->name() == part) {
        next = child->transform_;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    node = next;
  }
  return const_cast<Transform*>(node);
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  if (ancestor == nullptr) return false;
  for (const Transform* node = this; node != nullptr; node = node->parent()) {
    if (node == ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = gameObject();
  if (self == nullptr || self->isBeingDestroyed() || self->isDestroyed()) return;
  if (newParent != nullptr && (newParent->isDestroyed() || newParent->gameObject()->isBeingDestroyed())) return;
  if (newParent == parent()) return;
  // Also catches newParent == this. A cycle would leave root() looping and Touch() recursing
  // without end.
  if (newParent != nullptr && newParent->IsChildOf(this)) {
    Debug::LogError("Cannot make '" + self->name() + "' a child of its own descendant '" + newParent->name() + "'");
    return;
  }

  // Read while the old parent is still linked; after the move the same getters would combine the
  // local values with the new parent.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();

  // From here `taken` owns the object until a child list or a scene's root list receives it;
  // `self` stays usable because only the owning pointer moves.
  std::unique_ptr<GameObject> taken = SceneStore::Take(*self);
  if (!taken) return;
  if (newParent != nullptr) {
    GameObject* parentObject = newParent->gameObject();
    self->parent_ = parentObject;
    SceneStore::SetSceneHandle(*self, parentObject->sceneHandle_);
    parentObject->children_.push_back(std::move(taken));
    newParent->ChildListChanged();
  } else {
    // An unparented object stays in the scene it was in.
    SceneRecord* scene = SceneStore::Find(self->sceneHandle_);
    SceneStore::AddRoot(scene != nullptr && scene->loaded ? *scene : SceneStore::Active(), std::move(taken));
  }

  // Without worldPositionStays the local values are kept as they are, so the object takes up the
  // same placement relative to its new parent.
  if (worldPositionStays) {
    set_position(worldPosition);
    set_rotation(worldRotation);
    const Vector3 parentScale = newParent != nullptr ? newParent->lossyScale() : Vector3{1.0f, 1.0f, 1.0f};
    // Undoes the per-axis product of lossyScale(): a world scale of 6 under a parent scale of 2 is
    // stored as 3.
    localScale_ = Vector3{SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                          SafeDivide(worldScale.z, parentScale.z)};
  }
  // localScale_ was written directly, and without worldPositionStays no setter ran, so the cached
  // world values of the subtree are marked stale here.
  Touch();
  self->RefreshActive();
}

void Transform::DetachChildren() {
  // The children as they are now: a child being destroyed refuses to move, and
  // callbacks of the moves may add or remove children.
  std::vector<Ref<Transform>> children;
  for (const auto& child : gameObject()->children_) children.emplace_back(child->transform_);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Transform* child = it->get();
    // A callback of an earlier move may have destroyed this child or given it another parent;
    // either way it is left alone.
    if (child != nullptr && child->parent() == this) child->SetParent(nullptr, true);
  }
}

int Transform::GetSiblingIndex() const {
  GameObject* self = gameObject();
  const auto& siblings = SceneStore::OwnerList(*self);
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == self) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* self = gameObject();
  auto& siblings = SceneStore::OwnerList(*self);
  const int from = GetSiblingIndex();
  // Negative indices go to the front and too large ones to the end: in a list of 4, 9 becomes 3.
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == to) return;
  // Ownership is lifted out first, so the erase drops an empty pointer rather than destroying the
  // object.
  std::unique_ptr<GameObject> moving = std::move(siblings[static_cast<std::size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  // `to` counts in the list after the erase: moving A from 0 to 2 in A B C D leaves B C D, then
  // gives B C A D.
  siblings.insert(siblings.begin() + to, std::move(moving));
  TouchStructure();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SceneStore::OwnerList(*gameObject()).size()) - 1); }

// Equal values are not filtered out: writing the current position again still sets hasChanged_ and
// raises changeVersion_ through the subtree.
void Transform::set_localPosition(const Vector3& value) {
  localPosition_ = value;
  Touch();
}

void Transform::set_localRotation(const Quaternion& value) {
  localRotation_ = value;
  Touch();
}

void Transform::set_localScale(const Vector3& value) {
  localScale_ = value;
  Touch();
}

Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::set_localEulerAngles(const Vector3& degrees) { set_localRotation(Quaternion::Euler(degrees)); }

// Only the parent's matrix is needed, since a transform's own rotation and scale do not move its
// origin.
Vector3 Transform::position() const {
  const Transform* up = parent();
  return up != nullptr ? up->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

// The world point is brought into the parent's space before storing: under an unrotated, unscaled
// parent at (10, 0, 0), world (12, 0, 0) is stored as (2, 0, 0).
void Transform::set_position(const Vector3& value) {
  const Transform* up = parent();
  set_localPosition(up != nullptr ? up->worldToLocalMatrix().MultiplyPoint3x4(value) : value);
}

// Cached apart from the matrix. Trusting a clean flag without asking the ancestors works only
// because Touch() marks every descendant.
Quaternion Transform::rotation() const {
  if (rotationDirty_) {
    const Transform* up = parent();
    worldRotation_ = up != nullptr ? up->rotation() * localRotation_ : localRotation_;
    rotationDirty_ = false;
  }
  return worldRotation_;
}

void Transform::set_rotation(const Quaternion& value) {
  const Transform* up = parent();
  // World rotation is parent * local, so the parent's inverse has to go on the left.
  set_localRotation(up != nullptr ? Quaternion::Inverse(up->rotation()) * value : value);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::set_eulerAngles(const Vector3& degrees) { set_rotation(Quaternion::Euler(degrees)); }

// Multiplies scales axis by axis up the chain and ignores rotation, so it cannot express the skew
// a rotated child gets under an unevenly scaled parent. It is not cached; each call walks to the
// root.
Vector3 Transform::lossyScale() const {
  const Transform* up = parent();
  if (up == nullptr) return localScale_;
  const Vector3 parentScale = up->lossyScale();
  return Vector3{parentScale.x * localScale_.x, parentScale.y * localScale_.y, parentScale.z * localScale_.z};
}

Vector3 Transform::right() const { return rotation() * Vector3{1.0f, 0.0f, 0.0f}; }
Vector3 Transform::up() const { return rotation() * Vector3{0.0f, 1.0f, 0.0f}; }
Vector3 Transform::forward() const { return rotation() * Vector3{0.0f, 0.0f, 1.0f}; }

// Rebuilds without testing worldDirty_, and writes the cached fields although the method is const.
const Matrix4x4& Transform::computeWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  const Transform* up = parent();
  localToWorld_ = up != nullptr ? up->worldMatrix() * local : local;
  worldDirty_ = false;
  return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  // Has its own flag, so the inverse is worked out only when someone asks for it after a change.
  if (inverseDirty_) {
    worldToLocal_ = localToWorldMatrix().inverse();
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
  return localToWorldMatrix().MultiplyPoint3x4(point);
}
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  return worldToLocalMatrix().MultiplyPoint3x4(point);
}
// Directions are only rotated and keep their length, while vectors are scaled too and points are
// also moved. Under a uniform world scale of 2, (1, 0, 0) has length 1 as a direction and 2 as a
// vector.
Vector3 Transform::TransformDirection(const Vector3& direction) const { return rotation() * direction; }
Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return Quaternion::Inverse(rotation()) * direction;
}
Vector3 Transform::TransformVector(const Vector3& vector) const { return localToWorldMatrix().MultiplyVector(vector); }
Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
  return worldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  // Self follows the object's axes but not its scale: (0, 0, 1) moves one world unit even at scale
  // 2.
  set_position(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case below multiplies
    // on the left to turn about the world's.
    set_localRotation(localRotation_ * turn);
  } else {
    set_rotation(turn * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees) {
  const Quaternion turn = Quaternion::AngleAxis(angleDegrees, axis);
  // Swings the offset from the point: around the origin, 180 degrees about Y takes (1, 0, 0) to
  // (-1, 0, 0). The rotation is then turned by the same amount, so the object keeps its facing
  // relative to the point.
  set_position(point + turn * (position() - point));
  set_rotation(turn * rotation());
}

// Clearing the flag notifies nobody, and neither value touches the cached world values or
// changeVersion_.
void Transform::set_hasChanged(bool value) {
  hasChanged_ = value;
  if (value) NotifyFollowers();
}

// Does not stop at transforms that are already dirty: each descendant still needs its flag,
// version and follower notice for this change. The cost therefore grows with the subtree on every
// setter call.
void Transform::Touch() {
  hasChanged_ = true;
  worldDirty_ = inverseDirty_ = rotationDirty_ = true;
  ++changeVersion_;
  NotifyFollowers();
  for (const auto& child : gameObject()->children_) child->transform_->Touch();
}

// A changed child list leaves this transform's own placement valid, so no cached values are marked
// stale.
void Transform::ChildListChanged() {
  TouchStructure();
  NotifyFollowers();
}

void Transform::NotifyFollowers() {
  GameObject* owner = gameObject();
  // The follower count keeps objects that nobody follows out of the registry, which matters as
  // Touch() comes here for every node.
  if (owner != nullptr && owner->transformFollowers_ > 0) BehaviourRegistry::JoinFollowers(*owner);
}

std::unique_ptr<Component> Transform::Clone() const {
  // A transform is cloned with its game object, never on its own.
  return nullptr;
}

// Only logs; the transform stays in place.
void Transform::DestroyObject() {
  Debug::LogError("Destroying the Transform of '" + name() + "' is not permitted; destroy the game object instead");
}

}  // namespace engine
