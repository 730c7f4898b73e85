#include "screens/level/screen_metrics.h"

#include <cmath>
#include <cstdint>

#include "engine/screen.h"

float ScreenMetrics::GetDpi() {
  const float dpi = engine::Screen::dpi();
  return dpi < kMinimumDpi || dpi > kMaximumDpi ? kFallbackDpi : dpi;
}

float ScreenMetrics::GetWidthInches() { return static_cast<float>(engine::Screen::width()) / GetDpi(); }

float ScreenMetrics::GetHeightInches() { return static_cast<float>(engine::Screen::height()) / GetDpi(); }

float ScreenMetrics::GetDiagonalInches() {
  // The sum of squares is formed in 32-bit integers; 64-bit arithmetic keeps an
  // oversized screen from overflowing while giving the same value for every real one.
  const std::int64_t w = engine::Screen::width();
  const std::int64_t h = engine::Screen::height();
  return std::sqrt(static_cast<float>(w * w + h * h)) / GetDpi();
}

float ScreenMetrics::InchesToPixels(float inches) { return GetDpi() * inches; }
