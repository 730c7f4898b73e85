#pragma once
// One finger on the touch screen in one frame.
#include <cstdint>

#include "engine/math/vector2.h"

namespace engine {

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  // Screen pixels, origin at the bottom-left corner.
  Vector2 position;
  // Position change since the finger's previous report; zero in its Began frame.
  Vector2 deltaPosition;
  // Seconds since the finger's previous report.
  float deltaTime = 0.0f;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
