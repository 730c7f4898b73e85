#pragma once
// One node of a waypoint path: where the path passes, with two Bezier handles (toward
// the previous and the next node, offsets in the node's own space, so they move, turn
// and scale with it). A handle counts when it is not the zero vector. The handle mode
// couples them: setting one mirrors the other (Mirrored), leaves it (Free), or leaves it
// and turns the mode to Free (FreeOnEdit). Each frame the node marks its path's length
// for recomputing when it has moved.
#include "engine/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"

class WaypointPath;

enum class HandleMode : int { Mirrored = 0, Free = 1, FreeOnEdit = 2 };

class WaypointNode : public engine::Behaviour {
 public:
  WaypointPath* get_Path() const;
  // Leaves the current path (if any) and joins the end of `path`. A null path is
  // refused with std::invalid_argument, after the node has left its old one.
  void SetPath(WaypointPath* path);

  engine::Vector3 get_Position() const;
  void set_Position(const engine::Vector3& value);
  engine::Vector3 get_LocalPosition() const;
  void set_LocalPosition(const engine::Vector3& value);

  HandleMode get_HandleMode() const { return handleMode_; }
  void set_HandleMode(HandleMode value) { handleMode_ = value; }
  // Handle setters apply the handle mode and mark the path; a value equal to the current
  // one changes nothing. Without a path they set the handle and then throw
  // std::logic_error.
  engine::Vector3 get_InHandle() const { return inHandle_; }
  void set_InHandle(const engine::Vector3& value);
  engine::Vector3 get_OutHandle() const { return outHandle_; }
  void set_OutHandle(const engine::Vector3& value);
  bool HasInHandle() const;
  bool HasOutHandle() const;
  // The handles as world points.
  engine::Vector3 get_InHandleWorld() const;
  void set_InHandleWorld(const engine::Vector3& value);
  engine::Vector3 get_OutHandleWorld() const;
  void set_OutHandleWorld(const engine::Vector3& value);

  // The movement check.
  void Update() override;

 private:
  enum class Side { In, Out };
  void SetHandle(Side side, const engine::Vector3& value);

  engine::Ref<WaypointPath> path_;
  HandleMode handleMode_ = HandleMode::Mirrored;
  engine::Vector3 inHandle_;
  engine::Vector3 outHandle_;
  engine::Vector3 lastPosition_;
};
