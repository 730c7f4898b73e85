/*
 * Decides how much of a control's geometry reaches the destination buffer. PerformClipping tests
 * the bounds against the planes through GetIntersectingPlanes, then merges the geometry whole,
 * drops it or passes only the crossing planes to ClipToPlanes. Regions come from a shared pool and
 * go back to it through Release.
 */
#include "ui/core/df_triangle_clipping_region.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "ui/core/df_clipping_util.h"
#include "ui/core/df_control.h"

std::vector<dfTriangleClippingRegion*>& dfTriangleClippingRegion::Pool() {
  // Lives for the program: regions are reused, never freed.
  static auto* pool = new std::vector<dfTriangleClippingRegion*>();
  return *pool;
}

int dfTriangleClippingRegion::PoolCount() { return static_cast<int>(Pool().size()); }

dfTriangleClippingRegion* dfTriangleClippingRegion::Obtain() {
  auto& pool = Pool();
  if (pool.empty()) return new dfTriangleClippingRegion();
  dfTriangleClippingRegion* region = pool.front();
  pool.erase(pool.begin());
  region->pooled_ = false;
  return region;
}

dfTriangleClippingRegion* dfTriangleClippingRegion::Obtain(const dfTriangleClippingRegion* parent, dfControl& control) {
  dfTriangleClippingRegion* region = Obtain();
  const auto& own = control.GetClippingPlanes();
  region->planes_.assign(own.begin(), own.end());
  // The parent's planes are copied, so a nested region carries those of its ancestors and does not
  // depend on the parent afterwards.
  if (parent != nullptr) region->planes_.insert(region->planes_.end(), parent->planes_.begin(), parent->planes_.end());
  return region;
}

void dfTriangleClippingRegion::Release() {
  planes_.clear();
  if (pooled_) return;
  pooled_ = true;
  Pool().push_back(this);
}

const std::vector<engine::Plane>* dfTriangleClippingRegion::GetIntersectingPlanes(const engine::Bounds& bounds,
                                                                                  int& code) {
  // Shared by all regions: the returned pointer holds this result only until the next call.
  static std::vector<engine::Plane> cutting;
  cutting.clear();
  if (planes_.empty()) {
    code = 1;
    return nullptr;
  }
  const engine::Vector3 c = bounds.center;
  const engine::Vector3 e = bounds.extents;
  for (const engine::Plane& plane : planes_) {
    const engine::Vector3 n = plane.normal();
    // s is the signed distance of the centre from the plane, r the reach of the box along the
    // normal. With normal (1, 0, 0), distance 0 and x extent 2, a centre at x = 3 is inside, at 1
    // is cut (1 <= 2) and at -3 is outside (-3 < -2).
    const float s = engine::Vector3::Dot(n, c) + plane.distance();
    const float r = e.x * std::fabs(n.x) + e.y * std::fabs(n.y) + e.z * std::fabs(n.z);
    if (std::fabs(s) <= r) {
      cutting.push_back(plane);
    } else if (s < -r) {
      code = 0;
      // Being outside one plane settles it, even if other planes cut the box.
      return nullptr;
    }
  }
  code = cutting.empty() ? 1 : 2;
  return code == 2 ? &cutting : nullptr;
}

void dfTriangleClippingRegion::ClipToPlanes(const std::vector<engine::Plane>& planes, const dfRenderData& source,
                                            dfRenderData& dest) {
  if (source.Vertices.Count() == 0) return;
  if (planes.empty()) {
    dest.MergeTransformed(source);
    return;
  }
  dfClippingUtil::Clip(std::span<const engine::Plane>(planes.data(), planes.size()), source, dest);
}

bool dfTriangleClippingRegion::PerformClipping(dfRenderData& dest, const engine::Bounds& bounds, std::uint32_t checksum,
                                               dfRenderData& controlData) {
  if (planes_.empty()) {
    dest.MergeTransformed(controlData);
    return true;
  }
  // The cached verdict ignores the region and the bounds, so the caller must change the checksum
  // when either changes. A cut verdict falls through, because the cutting planes are not cached.
  if (checksum == controlData.Checksum) {
    if (controlData.Intersection == dfRenderData::kOutside) return false;
    if (controlData.Intersection == dfRenderData::kInside) {
      dest.MergeTransformed(controlData);
      return true;
    }
  }
  int code = 0;
  const std::vector<engine::Plane>* cutting = GetIntersectingPlanes(bounds, code);
  bool result = false;
  if (code == 2) {
    ClipToPlanes(*cutting, controlData, dest);
    result = true;
  } else if (code == 1) {
    dest.MergeTransformed(controlData);
    result = true;
  }
  controlData.Checksum = checksum;
  // The code is stored as it is, so its values must agree with kOutside and kInside.
  controlData.Intersection = code;
  return result;
}
