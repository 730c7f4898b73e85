/*
 * Turns the screen size into a canvas scale, as a fixed factor or as a log-space blend of both
 * side ratios.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/screen.h"

namespace engine::ui {

void CanvasScaler::set_matchWidthOrHeight(float value) { match_ = std::clamp(value, 0.0f, 1.0f); }

float CanvasScaler::ScaleFor(float width, float height) const {
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return constantScale_;
  // The negated tests also send NaN sizes here, before log2 sees them.
  if (!(referenceResolution_.x > 0.0f) || !(referenceResolution_.y > 0.0f) || !(width > 0.0f) || !(height > 0.0f)) {
    return 1.0f;
  }
  const float logWidth = std::log2(width / referenceResolution_.x);
  const float logHeight = std::log2(height / referenceResolution_.y);
  // Reference 800 x 600, screen 1600 x 600, match 0.5: logs 1 and 0 give 2^0.5, about 1.41.
  return std::exp2((1.0f - match_) * logWidth + match_ * logHeight);
}

float CanvasScaler::scaleFactor() const {
  return ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

}  // namespace engine::ui
