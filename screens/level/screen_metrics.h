#pragma once
// Physical measures of the screen the game runs on.
class ScreenMetrics {
 public:
  // A dpi outside this range is a device that reports nonsense (0 when unknown).
  static constexpr float kMinimumDpi = 25.0f;
  static constexpr float kMaximumDpi = 1000.0f;
  static constexpr float kFallbackDpi = 150.0f;

  // The diagonal in pixels over the screen's dots per inch.
  static float GetDiagonalInches();
};
