#pragma once
// A light of the scene: directional (along its transform's forward axis, everywhere),
// point (from its position, fading to nothing at its range) or spot (a point light
// within a cone of spotAngle degrees about its forward axis). Colour times intensity is
// what it adds. Enabled lights on active objects are listed for the renderer.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
// How important the light is to the device's renderer; both renderers here light every
// lit vertex by every light, so it changes nothing they draw.
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

class Light final : public Behaviour {
 public:
  Light() = default;
  Light(const Light&) = default;
  ~Light() override;

  // Enabled lights on active objects, in the order they were enabled; valid for the
  // current call.
  static const std::vector<Light*>& allLights();

  LightType type() const { return type_; }
  void set_type(LightType value) { type_ = value; }
  Color color() const { return color_; }
  void set_color(const Color& value) { color_ = value; }
  float intensity() const { return intensity_; }
  void set_intensity(float value) { intensity_ = value < 0.0f ? 0.0f : value; }
  float range() const { return range_; }
  void set_range(float value) { range_ = value < 0.0f ? 0.0f : value; }
  float spotAngle() const { return spotAngle_; }
  void set_spotAngle(float value) { spotAngle_ = value; }
  LightRenderMode renderMode() const { return renderMode_; }
  void set_renderMode(LightRenderMode value) { renderMode_ = value; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  LightType type_ = LightType::Point;
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  float spotAngle_ = 30.0f;
  LightRenderMode renderMode_ = LightRenderMode::Auto;
};

}  // namespace engine
