/*
 * Keeps a node and its path in step. SetPath updates both sides of the membership, the handle
 * setters all end in SetHandle, and Update watches for movement. Handle changes and moves only
 * mark the path dirty; the measuring waits until the path's length is next needed.
 */
#include "world/paths/waypoint_node.h"

#include <stdexcept>

#include "engine/transform.h"
#include "world/paths/waypoint_path.h"

using engine::Vector3;

WaypointPath* WaypointNode::get_Path() const { return path_.get(); }

void WaypointNode::SetPath(WaypointPath* path) {
  // Leaving comes first, so joining the same path again moves the node to its end instead of
  // listing it twice.
  if (WaypointPath* old = path_.get()) old->RemoveNode(this);
  path_ = engine::Ref<WaypointPath>();
  if (path == nullptr) throw std::invalid_argument("WaypointNode: no path to join");
  path_ = engine::Ref<WaypointPath>(path);
  path->AddNode(this);
}

Vector3 WaypointNode::get_Position() const { return transform()->position(); }
void WaypointNode::set_Position(const Vector3& value) { transform()->set_position(value); }
Vector3 WaypointNode::get_LocalPosition() const { return transform()->localPosition(); }
void WaypointNode::set_LocalPosition(const Vector3& value) { transform()->set_localPosition(value); }

bool WaypointNode::HasInHandle() const { return !(inHandle_ == Vector3::zero); }
bool WaypointNode::HasOutHandle() const { return !(outHandle_ == Vector3::zero); }

void WaypointNode::SetHandle(Side side, const Vector3& value) {
  Vector3& handle = side == Side::In ? inHandle_ : outHandle_;
  Vector3& other = side == Side::In ? outHandle_ : inHandle_;
  // An equal value returns before the mode is looked at, so FreeOnEdit stays in force until a
  // handle really changes.
  if (value == handle) return;
  handle = value;
  // Setting one handle to (1, 0, 2) makes the other (-1, 0, -2).
  if (handleMode_ == HandleMode::Mirrored) other = -value;
  if (handleMode_ == HandleMode::FreeOnEdit) handleMode_ = HandleMode::Free;
  WaypointPath* path = path_.get();
  if (path == nullptr) throw std::logic_error("WaypointNode: a handle was set on a node that belongs to no path");
  path->SetDirty();
}

void WaypointNode::set_InHandle(const Vector3& value) { SetHandle(Side::In, value); }
void WaypointNode::set_OutHandle(const Vector3& value) { SetHandle(Side::Out, value); }
Vector3 WaypointNode::get_InHandleWorld() const { return transform()->TransformPoint(inHandle_); }
void WaypointNode::set_InHandleWorld(const Vector3& value) { set_InHandle(transform()->InverseTransformPoint(value)); }
Vector3 WaypointNode::get_OutHandleWorld() const { return transform()->TransformPoint(outHandle_); }
void WaypointNode::set_OutHandleWorld(const Vector3& value) { set_OutHandle(transform()->InverseTransformPoint(value)); }

void WaypointNode::Update() {
  // A node on no path has no length to mark.
  WaypointPath* path = path_.get();
  // While the path is already dirty lastPosition_ is left alone, so a move made in that time is
  // still noticed by the first Update after the length has been measured.
  if (path == nullptr || path->get_LengthDirty()) return;
  const Vector3 now = get_Position();
  if (!(now == lastPosition_)) {
    path->SetDirty();
    lastPosition_ = now;
  }
}
