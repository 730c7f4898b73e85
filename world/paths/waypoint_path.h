#pragma once
// A path through WaypointNode components in order. Neighbouring nodes are joined by
// links: straight, or quadratic or cubic Bezier curves through the handles the nodes
// have; a closed path adds a link from the last node back to the first. The length is
// sampled (samplesPerLink steps a link) and cached until something marks it dirty (a
// node added or removed, moved or given new handles, closing or opening). A parameter
// 0..1 is shared among the links in proportion to their lengths.
//
// Failures the callers are to see are thrown: an index outside the nodes and GetPoint
// at t <= 0 or t >= 1 on a path without nodes are std::out_of_range, a missing first
// node of a link std::invalid_argument.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "world/paths/waypoint_node.h"

class WaypointPath : public engine::Behaviour {
 public:
  static constexpr int kDefaultSamplesPerLink = 30;

  // Colour of the debug lines.
  engine::Color gizmoColor{1.0f, 1.0f, 1.0f, 1.0f};

  // Sample steps per link, for the length and for drawing; values below 1 are refused
  // with a warning (the old value stays).
  int get_SamplesPerLink() const { return samplesPerLink_; }
  void set_SamplesPerLink(int value);

  // The point at t: the first node at t <= 0, the last (a closed path: the first) at
  // t >= 1. A path of one node is that node everywhere, one of none the zero vector
  // between 0 and 1.
  engine::Vector3 GetPoint(float t);
  float get_Length();
  int get_NodeCount() const { return static_cast<int>(nodes_.size()); }
  WaypointNode* GetNode(int index) const;
  std::vector<WaypointNode*> GetNodes() const;
  int IndexOf(const WaypointNode* node) const;
  // Appends (no duplicate check) / removes the first entry; both mark the length.
  void AddNode(WaypointNode* node);
  void RemoveNode(const WaypointNode* node);
  // A new node object under the path at a world position, named with its index,
  // appended to the path.
  WaypointNode* CreateNode(const engine::Vector3& position);

  bool get_Closed() const { return closed_; }
  void set_Closed(bool value);
  bool get_LengthDirty() const { return lengthDirty_; }
  void set_LengthDirty(bool value) { lengthDirty_ = value; }
  void SetDirty() { lengthDirty_ = true; }
  void Refresh() { lengthDirty_ = true; }

  // Editing aid: draws every link in the gizmo colour.
  void OnDrawGizmos();

  // The point on the link from `from` to `to` at t (missing nodes: the zero vector).
  static engine::Vector3 EvaluateLink(const WaypointNode* from, const WaypointNode* to, float t);
  // The link's length over `samples` steps (below 1: 0).
  static float LinkLength(const WaypointNode* from, const WaypointNode* to, int samples);
  static void DrawLink(const WaypointNode* from, const WaypointNode* to, int samples);

  // Bezier points with t clamped to 0..1 (LinearPoint does not clamp).
  static engine::Vector3 CubicPoint(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                    const engine::Vector3& p3, float t);
  static engine::Vector3 QuadraticPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                        const engine::Vector3& p2, float t);
  static engine::Vector3 LinearPoint(const engine::Vector3& a, const engine::Vector3& b, float t);
  // A Bezier curve of any degree through its control points (none: the zero vector).
  static engine::Vector3 BezierPoint(std::span<const engine::Vector3> points, float t);
  // n! / (k! (n - k)!), exact to n = 60 (0 for k outside 0..n).
  static std::uint64_t Binomial(int k, int n);
  // n!, 1 for n <= 0; exact to 20!.
  static std::uint64_t Factorial(int n);

 private:
  // The links' lengths in order (the closing one last), measured with the total.
  void Measure();

  int samplesPerLink_ = kDefaultSamplesPerLink;
  bool lengthDirty_ = false;
  bool closed_ = false;
  float cachedLength_ = 0.0f;
  std::vector<float> linkLengths_;
  std::vector<engine::Ref<WaypointNode>> nodes_;
};
