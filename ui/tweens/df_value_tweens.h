#pragma once
// The typed member tweens, one per animatable value type. Each supplies the
// interpolation (not clamped, so overshooting easings pass the ends, except for byte
// colours) and the offset used for start and end values relative to the member.
#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "ui/tweens/df_tween_component.h"

class dfTweenFloat : public dfTweenComponent<float> {
 public:
  float Evaluate(const float& start, const float& end, float time) const override;
  float Offset(const float& value, const float& offset) const override;
};

class dfTweenColor : public dfTweenComponent<engine::Color> {
 public:
  engine::Color Evaluate(const engine::Color& start, const engine::Color& end, float time) const override;
  engine::Color Offset(const engine::Color& value, const engine::Color& offset) const override;
};

class dfTweenColor32 : public dfTweenComponent<engine::Color32> {
 public:
  // The byte colour interpolation: the time is clamped to 0..1.
  engine::Color32 Evaluate(const engine::Color32& start, const engine::Color32& end, float time) const override;
  // Summed as float colours, each channel clamped back into a byte.
  engine::Color32 Offset(const engine::Color32& value, const engine::Color32& offset) const override;
};

class dfTweenRotation : public dfTweenComponent<engine::Quaternion> {
 public:
  // Each Euler angle turns the shorter way (exactly opposite: the positive way).
  engine::Quaternion Evaluate(const engine::Quaternion& start, const engine::Quaternion& end,
                              float time) const override;
  // value * offset, the configured rotation on the left.
  engine::Quaternion Offset(const engine::Quaternion& value, const engine::Quaternion& offset) const override;

  static engine::Vector3 LerpEuler(engine::Vector3 from, engine::Vector3 to, float t);
  static float LerpAngle(float from, float to, float t);
};

class dfTweenVector2 : public dfTweenComponent<engine::Vector2> {
 public:
  engine::Vector2 Evaluate(const engine::Vector2& start, const engine::Vector2& end, float time) const override;
  engine::Vector2 Offset(const engine::Vector2& value, const engine::Vector2& offset) const override;
};

class dfTweenVector3 : public dfTweenComponent<engine::Vector3> {
 public:
  engine::Vector3 Evaluate(const engine::Vector3& start, const engine::Vector3& end, float time) const override;
  engine::Vector3 Offset(const engine::Vector3& value, const engine::Vector3& offset) const override;
};

class dfTweenVector4 : public dfTweenComponent<engine::Vector4> {
 public:
  engine::Vector4 Evaluate(const engine::Vector4& start, const engine::Vector4& end, float time) const override;
  engine::Vector4 Offset(const engine::Vector4& value, const engine::Vector4& offset) const override;
};
