#pragma once
// dfSlicedSprite: the sprite control that draws its atlas sprite with nine-slice scaling.
// The border keeps its pixel size at the four corners; edges stretch along one axis and
// the centre along both. Its static routines (standing in for dfSprite's plain ones)
// build the sixteen vertices (four corner blocks of four, each in the quad order of
// dfSprite) for any control whose sprite has a border.
#include <array>
#include <string>

#include "ui/controls/df_class_description_attribute.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_render_data.h"
#include "ui/core/render_options.h"

class dfSlicedSprite : public dfSprite {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfslicedsprite"};
  static inline const dfClassDescriptionAttribute kDescription{"Displays a sprite from a Texture Atlas using 9-slice scaling"};
  // A sprite without any border draws as the plain quad.
  void OnRebuildRenderData() override;

  // Nine cells, two triangles each, split like dfSprite's quad.
  static const std::array<int, 54> kTriangles;

  // Appends the nine-slice geometry (nothing when fillAmount is zero or less) and sets
  // options.baseIndex to its first vertex.
  static void renderSprite(dfRenderData& renderData, RenderOptions& options);

  // The plain quad for a sprite without a border, else the nine-slice geometry.
  static void renderPlainOrSliced(dfRenderData& renderData, RenderOptions& options);
  // A container's background: the atlas sprite of that name over the whole control, in
  // `color` with the control's opacity, plain or nine-sliced. Nothing without an atlas,
  // a name or such a sprite.
  static void renderBackground(dfControl& control, dfRenderData& renderData, dfAtlas* atlas,
                               const std::string& spriteName, engine::Color32 color);

  static void RenderTriangles(dfRenderData& renderData, const RenderOptions& options);
  static void RenderVertices(dfRenderData& renderData, const RenderOptions& options);
  static void RenderUV(dfRenderData& renderData, const RenderOptions& options);
  static void RenderColors(dfRenderData& renderData, const RenderOptions& options);
  static void RenderFill(dfRenderData& renderData, const RenderOptions& options);

  // The four grid lines along the fill axis, each listing its vertices by increasing
  // coordinate, offset by baseIndex. Shared scratch: valid until the next call.
  static std::array<std::array<int, 4>, 4>& FillLines(dfFillDirection direction, int baseIndex);
};
