#include "screens/level/screen_metrics.h"

#include <cmath>

#include "engine/screen.h"

float ScreenMetrics::GetDiagonalInches() {
  float dpi = engine::Screen::dpi();
  if (dpi < kMinimumDpi || dpi > kMaximumDpi) dpi = kFallbackDpi;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  return std::sqrt(w * w + h * h) / dpi;
}
