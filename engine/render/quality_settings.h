#pragma once
// The quality level's settings that game code reads: how far shadows reach and the
// multi-sample count of the screen (0 means none).
namespace engine {

class QualitySettings {
 public:
  static float shadowDistance() { return shadowDistance_; }
  static void set_shadowDistance(float value);
  // 0, 2, 4 or 8; other values read as the nearest lower one.
  static int antiAliasing() { return antiAliasing_; }
  static void set_antiAliasing(int value);
  static void Reset();

  static constexpr float kDefaultShadowDistance = 40.0f;

 private:
  inline static float shadowDistance_ = kDefaultShadowDistance;
  inline static int antiAliasing_ = 0;
};

}  // namespace engine
