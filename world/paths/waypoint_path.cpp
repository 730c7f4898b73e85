/*
 * Maps a parameter to a point on a chain of links, giving each link a share of 0..1 by its
 * measured length. Changes to the nodes or settings only set lengthDirty_; get_Length then runs
 * Measure and caches the total along with the length of each link. GetPoint finds the link from
 * those lengths and passes EvaluateLink the parameter within it. Measuring and drawing step along
 * the links through the same EvaluateLink, so they follow the same curves.
 */
#include "world/paths/waypoint_path.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/gizmos.h"
#include "engine/transform.h"

using engine::Vector3;

namespace {

constexpr char kNodeNamePrefix[] = "Waypoint ";

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

const WaypointNode* Live(const engine::Ref<WaypointNode>& node) { return node.get(); }

}  // namespace

void WaypointPath::set_SamplesPerLink(int value) {
  if (value < 1) {
    engine::Debug::LogWarning("WaypointPath: " + std::to_string(value) +
                              " samples per link refused; a link needs at least one");
    return;
  }
  // The length is a sum over samples, so a different count can change it even when no node has
  // moved.
  if (value != samplesPerLink_) lengthDirty_ = true;
  samplesPerLink_ = value;
}

void WaypointPath::set_Closed(bool value) {
  if (value != closed_) lengthDirty_ = true;
  closed_ = value;
}

WaypointNode* WaypointPath::GetNode(int index) const {
  if (index < 0 || index >= get_NodeCount()) {
    throw std::out_of_range("WaypointPath: node " + std::to_string(index) + " of " + std::to_string(get_NodeCount()));
  }
  return nodes_[static_cast<std::size_t>(index)].get();
}

std::vector<WaypointNode*> WaypointPath::GetNodes() const {
  std::vector<WaypointNode*> copy;
  copy.reserve(nodes_.size());
  for (const auto& node : nodes_) copy.push_back(node.get());
  return copy;
}

int WaypointPath::IndexOf(const WaypointNode* node) const {
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].get() == node) return static_cast<int>(i);
  }
  return -1;
}

void WaypointPath::AddNode(WaypointNode* node) {
  nodes_.emplace_back(node);
  lengthDirty_ = true;
}

void WaypointPath::RemoveNode(const WaypointNode* node) {
  const int index = IndexOf(node);
  // Only the first match goes, so a node added twice stays in the list once.
  if (index >= 0) nodes_.erase(nodes_.begin() + index);
  lengthDirty_ = true;
}

WaypointNode* WaypointPath::CreateNode(const Vector3& position) {
  // The count before the append is the new node's index, so the first is "Waypoint 0". Names can
  // repeat: after removing one of three nodes, the next is "Waypoint 2" again.
  engine::GameObject* object = engine::GameObject::Create(kNodeNamePrefix + std::to_string(get_NodeCount()));
  object->transform()->set_parent(transform());
  // Set after parenting, so the requested world position holds whatever the parent's own transform
  // is.
  object->transform()->set_position(position);
  auto* node = object->AddComponent<WaypointNode>();
  // SetPath rather than AddNode, because the node must also record its path; SetPath does the
  // append.
  node->SetPath(this);
  return node;
}

void WaypointPath::Measure() {
  linkLengths_.clear();
  const std::size_t count = nodes_.size();
  // Written as i + 1 < count because count - 1 would wrap around for an empty list. Three nodes
  // give two links here, and a closed path gets a third below.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    linkLengths_.push_back(LinkLength(Live(nodes_[i]), Live(nodes_[i + 1]), samplesPerLink_));
  }
  if (closed_) {
    if (count == 0) throw std::out_of_range("WaypointPath: a closed path without nodes has no closing link");
    linkLengths_.push_back(LinkLength(Live(nodes_[count - 1]), Live(nodes_[0]), samplesPerLink_));
  }
}

float WaypointPath::get_Length() {
  if (!lengthDirty_) return cachedLength_;
  Measure();
  float total = 0.0f;
  for (const float length : linkLengths_) total += length;
  cachedLength_ = total;
  // Cleared only after Measure has succeeded; if it throws, the path stays dirty and the next call
  // measures again.
  lengthDirty_ = false;
  return cachedLength_;
}

Vector3 WaypointPath::GetPoint(float t) {
  const std::size_t count = nodes_.size();
  if (t <= 0.0f || t >= 1.0f) {
    if (count == 0) throw std::out_of_range("WaypointPath: a path without nodes has no ends");
    // The ends are answered from the nodes directly, without measuring anything.
    if (t <= 0.0f || closed_) return nodes_.front()->get_Position();
    return nodes_.back()->get_Position();
  }
  if (count == 0) return Vector3::zero;
  if (count == 1) return nodes_.front()->get_Position();
  const float total = get_Length();
  // The links' lengths go with the total; measured again only when they were not.
  if (linkLengths_.size() != count - 1 + (closed_ ? 1u : 0u)) Measure();
  // Nodes that all lie on one spot give a total of 0, which must not become a divisor below.
  if (!(total > 0.0f)) return nodes_.front()->get_Position();
  float acc = 0.0f;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const float share = linkLengths_[i] / total;
    // With links of length 3 and 1 the shares are 0.75 and 0.25, so t = 0.875 falls in the second
    // link at (0.875 - 0.75) / 0.25 = 0.5. A link of zero length is never chosen, as t is already
    // at least acc, so its share never divides.
    if (t < acc + share) return EvaluateLink(Live(nodes_[i]), Live(nodes_[i + 1]), (t - acc) / share);
    acc += share;
  }
  if (closed_) {
    // The closing link takes whatever the others left, with no upper test, so rounding in the
    // shares cannot leave t without a link.
    const float share = linkLengths_.back() / total;
    return EvaluateLink(Live(nodes_.back()), Live(nodes_.front()), (t - acc) / share);
  }
  // The shares' rounding left t just short of 1: the end of the last link.
  return EvaluateLink(Live(nodes_[count - 2]), Live(nodes_[count - 1]), 1.0f);
}

void WaypointPath::OnDrawGizmos() {
  engine::Gizmos::set_color(gizmoColor);
  const std::size_t count = nodes_.size();
  if (count < 2) return;
  for (std::size_t i = 0; i + 1 < count; ++i) DrawLink(Live(nodes_[i]), Live(nodes_[i + 1]), samplesPerLink_);
  if (closed_) DrawLink(Live(nodes_.back()), Live(nodes_.front()), samplesPerLink_);
}

// ---- Links ----

Vector3 WaypointPath::EvaluateLink(const WaypointNode* from, const WaypointNode* to, float t) {
  if (from == nullptr || to == nullptr) return Vector3::zero;
  const Vector3 a = from->get_Position();
  const Vector3 b = to->get_Position();
  // Only the handles facing this link count: the first node's out handle and the second's in
  // handle. One of them alone becomes the control point of a quadratic, both make a cubic.
  const bool out = from->HasOutHandle();
  const bool in = to->HasInHandle();
  if (out && in) return CubicPoint(a, from->get_OutHandleWorld(), to->get_InHandleWorld(), b, t);
  if (out) return QuadraticPoint(a, from->get_OutHandleWorld(), b, t);
  if (in) return QuadraticPoint(a, to->get_InHandleWorld(), b, t);
  return LinearPoint(a, b, t);
}

float WaypointPath::LinkLength(const WaypointNode* from, const WaypointNode* to, int samples) {
  if (from == nullptr) throw std::invalid_argument("WaypointPath: a link without its first node has no length");
  if (samples < 1) return 0.0f;
  Vector3 previous = from->get_Position();
  float sum = 0.0f;
  for (int i = 0; i <= samples; ++i) {
    const Vector3 q = EvaluateLink(from, to, static_cast<float>(i) / static_cast<float>(samples));
    // Summing chords makes a curved link come out slightly short, less so with more samples. A
    // straight link of 6 in 3 samples gives 0 + 2 + 2 + 2 = 6.
    sum += Vector3::Distance(previous, q);
    previous = q;
  }
  return sum;
}

void WaypointPath::DrawLink(const WaypointNode* from, const WaypointNode* to, int samples) {
  if (from == nullptr) throw std::invalid_argument("WaypointPath: a link without its first node cannot be drawn");
  if (samples < 1) return;
  Vector3 previous = from->get_Position();
  // Starts at 1, as previous already holds the link's start.
  for (int i = 1; i <= samples; ++i) {
    const Vector3 q = EvaluateLink(from, to, static_cast<float>(i) / static_cast<float>(samples));
    engine::Gizmos::DrawLine(previous, q);
    previous = q;
  }
}

// ---- Curves ----

Vector3 WaypointPath::CubicPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  const float c = Clamp01(t);
  const float v = 1.0f - c;
  // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
  return p0 * std::pow(v, 3.0f) + p1 * (3.0f * v * v * c) + p2 * (3.0f * v * c * c) + p3 * std::pow(c, 3.0f);
}

Vector3 WaypointPath::QuadraticPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
  const float c = Clamp01(t);
  const float v = 1.0f - c;
  return p0 * (v * v) + p1 * (2.0f * v * c) + p2 * (c * c);
}

Vector3 WaypointPath::LinearPoint(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 WaypointPath::BezierPoint(std::span<const Vector3> points, float t) {
  const float c = Clamp01(t);
  const int n = static_cast<int>(points.size());
  Vector3 sum = Vector3::zero;
  for (int k = 0; k < n; ++k) {
    // k counts back from the last point, so the powers of c and 1 - c swap places compared with
    // the usual form. For three points at t = 0.25 the weights are 0.0625 for the last, 0.375 for
    // the middle and 0.5625 for the first. At the ends std::pow(0, 0) is 1, which leaves exactly
    // the end point.
    const float weight = static_cast<float>(Binomial(k, n - 1)) * std::pow(c, static_cast<float>(n - 1 - k)) *
                         std::pow(1.0f - c, static_cast<float>(k));
    sum = sum + points[static_cast<std::size_t>(n - 1 - k)] * weight;
  }
  return sum;
}

std::uint64_t WaypointPath::Binomial(int k, int n) {
  if (k < 0 || k > n) return 0;
  // Choosing k or n - k gives the same count, and the smaller one needs fewer steps.
  k = std::min(k, n - k);
  // Multiplicatively: each partial product is itself a binomial coefficient, so the
  // division is exact and nothing overflows up to n = 60.
  std::uint64_t result = 1;
  for (int i = 1; i <= k; ++i) {
    // The multiplication must come before the division. For k = 4 and n = 6, k becomes 2 and
    // result goes 1 * 5 / 1 = 5, then 5 * 6 / 2 = 15.
    result = result * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
  }
  return result;
}

std::uint64_t WaypointPath::Factorial(int n) {
  std::uint64_t result = 1;
  // Beyond n = 20 the unsigned product wraps around silently.
  for (int i = 2; i <= n; ++i) result *= static_cast<std::uint64_t>(i);
  return result;
}
