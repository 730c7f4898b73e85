#pragma once
// A clipping region made of planes (the clipping planes of a control and of the regions
// around it). Geometry is appended whole when its bounds lie inside every plane, skipped
// when they lie outside one, and cut otherwise; the verdict is cached in the render data
// under the caller's checksum. Regions are pooled.
#include <cstdint>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/plane.h"
#include "ui/core/df_render_data.h"

class dfControl;

class dfTriangleClippingRegion {
 public:
  // An empty region (no planes) from the pool.
  static dfTriangleClippingRegion* Obtain();
  // The control's clipping planes followed by the parent's (parent may be null).
  static dfTriangleClippingRegion* Obtain(const dfTriangleClippingRegion* parent, dfControl& control);
  // Empties the region and returns it to the pool; a second release adds nothing.
  void Release();
  void Dispose() { Release(); }

  // Appends controlData to dest as the region allows; true when something was appended
  // or cut, false when it lies outside.
  bool PerformClipping(dfRenderData& dest, const engine::Bounds& bounds, std::uint32_t checksum,
                       dfRenderData& controlData);
  // The bounds test: 0 outside, 1 inside, 2 cut (then the cutting planes are returned).
  const std::vector<engine::Plane>* GetIntersectingPlanes(const engine::Bounds& bounds, int& code);
  static void ClipToPlanes(const std::vector<engine::Plane>& planes, const dfRenderData& source, dfRenderData& dest);

  const std::vector<engine::Plane>& planes() const { return planes_; }
  static int PoolCount();

 private:
  dfTriangleClippingRegion() = default;
  static std::vector<dfTriangleClippingRegion*>& Pool();

  std::vector<engine::Plane> planes_;
  bool pooled_ = false;
};
