#pragma once
// The highlight effect placed on the scene camera's object: all of it is the base's.
#include "world/highlighting/highlight_effect_base.h"

class HighlightEffect final : public HighlightEffectBase {
 public:
  HighlightEffect() = default;
  HighlightEffect(const HighlightEffect&) = default;
};
