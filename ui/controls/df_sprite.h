#pragma once
// dfSprite: draws one atlas sprite as a quad of two triangles, optionally mirrored and
// filled. The static routines build that quad for any control that draws a plain sprite.
//
// Geometry convention: pixels from the control's upper-left corner, x right and y up
// (the control spans y 0 to -height); vertices in the order top-left, top-right,
// bottom-right, bottom-left.
#include <array>

#include "ui/core/df_render_data.h"
#include "ui/core/render_options.h"

class dfSprite {
 public:
  // Two triangles over the quad's vertices 0..3, clockwise as the UI material draws.
  static constexpr std::array<int, 6> kQuadTriangles = {0, 1, 3, 3, 1, 2};

  // Appends a quad for `options` (nothing when fillAmount is zero or less) and sets
  // options.baseIndex to its first vertex.
  static void renderSprite(dfRenderData& renderData, RenderOptions& options);

  static void RenderTriangles(dfRenderData& renderData, const RenderOptions& options);
  static void RenderVertices(dfRenderData& renderData, const RenderOptions& options);
  static void RenderUV(dfRenderData& renderData, const RenderOptions& options);
  static void RenderColors(dfRenderData& renderData, const RenderOptions& options);
  static void RenderFill(dfRenderData& renderData, const RenderOptions& options);
};
