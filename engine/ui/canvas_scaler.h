#pragma once
// Sets its canvas's scale factor from the screen size. With a reference resolution
// Wref x Href and a width-or-height match m (0 follows the width, 1 the height), the scale
// is 2^((1 - m) * log2(W / Wref) + m * log2(H / Href)), a blend in log space so that
// halving one side and doubling the other cancels out. It reads the screen each time it
// is asked, so it follows a resized window at once.
#include "engine/behaviour.h"
#include "engine/math/vector2.h"

namespace engine::ui {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler final : public Behaviour {
 public:
  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void set_scaleMode(CanvasScaleMode value) { scaleMode_ = value; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void set_referenceResolution(Vector2 value) { referenceResolution_ = value; }
  float matchWidthOrHeight() const { return match_; }
  // Clamped to 0..1.
  void set_matchWidthOrHeight(float value);
  // The factor for constant pixel size.
  float constantScale() const { return constantScale_; }
  void set_constantScale(float value) { constantScale_ = value; }

  // The scale for the current screen (screen pixels per canvas unit).
  float scaleFactor() const;
  // The scale for a screen of width x height.
  float ScaleFor(float width, float height) const;

 private:
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{800.0f, 600.0f};
  float match_ = 0.0f;
  float constantScale_ = 1.0f;
};

}  // namespace engine::ui
