#pragma once
// Distances of a control's edges from its parent's, as recorded by the anchor layout:
// pixels when absolute, fractions of the parent's width or height when proportional.
#include <string>
#include "engine/text/format.h"

class dfAnchorMargins {
 public:
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  // "[L:1.00, T:2.00, R:3.00, B:4.00]"
  std::u16string ToString() const {
    return engine::FormatOrRaw(u"[L:{0:F2}, T:{1:F2}, R:{2:F2}, B:{3:F2}]", left, top, right, bottom);
  }
};
