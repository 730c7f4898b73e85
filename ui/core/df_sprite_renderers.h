#pragma once
// dfSpriteRenderers: how the core draws sprite geometry without depending on the sprite
// controls. The plain and the nine-sliced sprite register their geometry builders here
// from their own code at start-up, and dfInteractiveBase draws its backgrounds through
// them. The table is program configuration, set once before main, not state: it is not
// reset between runs.
#include "ui/core/df_render_data.h"
#include "ui/core/render_options.h"

class dfSpriteRenderers {
 public:
  using Renderer = void (*)(dfRenderData& renderData, RenderOptions& options);
  enum class Kind { Plain, Sliced };

  // Returns true, so a registration can initialise a constant.
  static bool Register(Kind kind, Renderer renderer);
  // Null until its sprite control's code has registered it.
  static Renderer Get(Kind kind);
};
