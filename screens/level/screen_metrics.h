#pragma once
// Physical measures of the screen the game runs on, from the engine's pixel size and
// density. Nothing is cached: the density is read and checked on every call.
class ScreenMetrics {
 public:
  // A dpi outside this range is a device that reports nonsense (0 when unknown).
  static constexpr float kMinimumDpi = 25.0f;
  static constexpr float kMaximumDpi = 1000.0f;
  static constexpr float kFallbackDpi = 150.0f;

  // The screen's density when plausible (kMinimumDpi..kMaximumDpi inclusive), else the fallback.
  static float GetDpi();
  static float GetWidthInches();
  static float GetHeightInches();
  // The diagonal in pixels over the effective density.
  static float GetDiagonalInches();
  static float InchesToPixels(float inches);
};
