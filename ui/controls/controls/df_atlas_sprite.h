#pragma once
// Draws one atlas sprite for a control: as a plain quad when its nine-slice borders are
// empty on both axes, else nine-sliced.
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_atlas.h"
#include "ui/core/render_options.h"

inline void dfRenderAtlasSprite(dfRenderData& renderData, RenderOptions& options) {
  const engine::RectOffset& border = options.spriteInfo->border;
  if (border.horizontal() <= 0 && border.vertical() <= 0) {
    dfSprite::renderSprite(renderData, options);
  } else {
    dfSlicedSprite::renderSprite(renderData, options);
  }
}
