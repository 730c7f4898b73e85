#pragma once
// One touch sample as the touch sources report it.
#include <cstdint>
#include "engine/math/vector2.h"

class dfTouchInfo {
 public:
  dfTouchInfo() = default;
  // The raw position starts equal to the position.
  dfTouchInfo(std::int32_t fingerId, std::int32_t phase, std::int32_t tapCount, engine::Vector2 position,
              engine::Vector2 deltaPosition, float deltaTime)
      : fingerId_(fingerId),
        position_(position),
        rawPosition_(position),
        deltaPosition_(deltaPosition),
        deltaTime_(deltaTime),
        tapCount_(tapCount),
        phase_(phase) {}

  std::int32_t get_FingerID() const { return fingerId_; }
  engine::Vector2 get_Position() const { return position_; }
  engine::Vector2 get_RawPosition() const { return rawPosition_; }
  engine::Vector2 get_DeltaPosition() const { return deltaPosition_; }
  float get_DeltaTime() const { return deltaTime_; }
  std::int32_t get_TapCount() const { return tapCount_; }
  // The engine's touch phase, as its integer value.
  std::int32_t get_Phase() const { return phase_; }

 private:
  std::int32_t fingerId_ = 0;
  engine::Vector2 position_;
  engine::Vector2 rawPosition_;
  engine::Vector2 deltaPosition_;
  float deltaTime_ = 0.0f;
  std::int32_t tapCount_ = 0;
  std::int32_t phase_ = 0;
};
