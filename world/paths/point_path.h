#pragma once
// A path given by a few points, held by reference: the path shares the array it was
// made from, as its holder may change the points in place. A path may hold no array.
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class PointPath {
 public:
  using Points = std::shared_ptr<std::vector<engine::Vector3>>;

  PointPath() = default;
  explicit PointPath(Points points) : points_(std::move(points)) {}

  const Points& get_Points() const { return points_; }
  void set_Points(Points points) { points_ = std::move(points); }

  // 0 without an array.
  int get_Count() const { return points_ ? static_cast<int>(points_->size()) : 0; }
  // std::out_of_range outside the array; std::logic_error without one.
  engine::Vector3 get_Item(int index) const;

  static PointPath FromPoints(Points points) { return PointPath(std::move(points)); }
  // The path's array as it is (perhaps none); a new empty array for no path.
  static Points ToPoints(const PointPath* path);
  // A new array of the world positions, read now, in order. A missing element is a
  // std::invalid_argument.
  static PointPath FromTransforms(std::span<engine::Transform* const> transforms);
  static PointPath FromGameObjects(std::span<engine::GameObject* const> objects);

 private:
  Points points_;
};
