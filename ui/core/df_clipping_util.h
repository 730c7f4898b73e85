#pragma once
// dfClippingUtil: appends a buffer's triangles to another buffer in world space, cut
// against clipping planes so that only the parts on the positive side of every plane
// remain. ClipTriangle cuts one triangle against one plane.
#include <array>
#include <vector>

#include "engine/math/color32.h"
#include "engine/math/plane.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "ui/core/df_list.h"
#include "ui/core/df_render_data.h"

struct dfClipTriangle {
  std::array<engine::Vector3, 3> Vertices{};
  std::array<engine::Vector2, 3> UV{};
  std::array<engine::Color32, 3> Colors{};

  void CopyTo(dfClipTriangle& target) const { target = *this; }
  // Appends the triangle as three new vertices with its own indices.
  void CopyTo(dfRenderData& destination) const;
};

class dfClippingUtil {
 public:
  // Appends source's triangles, transformed by its matrix, cut against every plane; a
  // triangle wholly on the negative side of any plane is dropped. No planes: every
  // triangle whole. Normals and tangents are not carried; source is not changed.
  static void Clip(const dfList<engine::Plane>& planes, const dfRenderData& source, dfRenderData& destination);
  static void Clip(std::span<const engine::Plane> planes, const dfRenderData& source, dfRenderData& destination);

  // Writes the part of `triangle` on the positive side of `plane` (a corner on the plane
  // is outside) to destination[destinationIndex] and, when it takes two triangles, to the
  // next entry too; returns how many were written (0, 1 or 2). The destination must have
  // room for two entries from destinationIndex.
  static int ClipTriangle(const engine::Plane& plane, const dfClipTriangle& triangle,
                          std::span<dfClipTriangle> destination, int destinationIndex);
};
