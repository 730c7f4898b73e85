#pragma once
// Snapping whole and fractional numbers to steps (pixel grids, slider steps).
#include <cmath>
#include <cstdint>

class dfNumberExtensions {
 public:
  // Truncates toward zero to a multiple of step: -7 with step 5 gives -5. A step of 0
  // or less leaves the value.
  static std::int32_t Quantize(std::int32_t value, std::int32_t step) {
    if (step <= 0) return value;
    return (value / step) * step;
  }

  // Rounds down (toward minus infinity) to a multiple of step: -7 with step 5 gives -10.
  // A step of 0 or less leaves the value.
  static float Quantize(float value, float step) {
    if (step <= 0.0f) return value;
    return std::floor(value / step) * step;
  }

  // Nearest multiple of step, measured from the truncated multiple; a negative
  // remainder keeps the truncated multiple. A step of 0 or less leaves the value.
  static std::int32_t RoundToNearest(std::int32_t value, std::int32_t step) {
    if (step <= 0) return value;
    const std::int32_t q = (value / step) * step;
    const std::int32_t r = value - q;
    return r < step / 2 ? q : q + step;
  }

  // Nearest multiple of step; a value exactly halfway goes up.
  static float RoundToNearest(float value, float step) {
    if (step <= 0.0f) return value;
    const float f = std::floor(value / step) * step;
    return value - f >= step * 0.5f - 1.401298e-45f ? f + step : f;
  }
};
