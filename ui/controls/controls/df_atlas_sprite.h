#pragma once
// Atlas sprites of the controls: which atlas a control draws from, and one sprite drawn
// as a plain quad when its nine-slice borders are empty on both axes, else nine-sliced.
#include "engine/ref.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/render_options.h"

inline void dfRenderAtlasSprite(dfRenderData& renderData, RenderOptions& options) {
  const engine::RectOffset& border = options.spriteInfo->border;
  if (border.horizontal() <= 0 && border.vertical() <= 0) {
    dfSprite::renderSprite(renderData, options);
  } else {
    dfSlicedSprite::renderSprite(renderData, options);
  }
}

// A control's own atlas, else its GUI manager's default atlas, which it then keeps.
inline dfAtlas* dfOwnOrDefaultAtlas(engine::Ref<dfAtlas>& own, dfControl& control) {
  if (!own) {
    if (dfGUIManager* manager = control.GetManager()) own = manager->get_DefaultAtlas();
  }
  return own.get();
}

// Stores an atlas that is not the same one (dfAtlas::Equals) and redraws the control.
inline void dfStoreAtlas(engine::Ref<dfAtlas>& own, dfAtlas* value, dfControl& control) {
  if (dfAtlas::Equals(value, own.get())) return;
  own = value;
  control.Invalidate();
}
