/*
 * Holds one finger's state between updates; its setters derive the movement and time step from the
 * previous position and clock reading.
 */
#include "ui/core/df_tracked_touch.h"

#include "engine/time.h"

namespace {
constexpr int kBegan = 0;
constexpr int kStationary = 2;
}  // namespace

dfTrackedTouch::dfTrackedTouch() : lastUpdateTime_(engine::Time::realtimeSinceStartup()) {}

void dfTrackedTouch::set_Phase(int phase) {
  changed_ = true;
  phase_ = phase;
  if (phase == kStationary) {
    // The smallest positive time makes the touch's move delta come out as zero.
    deltaTime_ = std::numeric_limits<float>::denorm_min();
    deltaPosition_ = engine::Vector2(0.0f, 0.0f);
    // Restarts the clock, so the next position update measures time from here.
    lastUpdateTime_ = engine::Time::realtimeSinceStartup();
  }
}

void dfTrackedTouch::set_Position(engine::Vector2 value) {
  changed_ = true;
  // A new finger's position starts at the lowest float, so a difference from it would be a huge
  // false movement.
  deltaPosition_ = phase_ == kBegan ? engine::Vector2(0.0f, 0.0f) : value - position_;
  position_ = value;
  const float now = engine::Time::realtimeSinceStartup();
  deltaTime_ = now - lastUpdateTime_;
  lastUpdateTime_ = now;
}

dfTouchInfo dfTrackedTouch::ToTouchInfo() const {
  return dfTouchInfo(fingerId_, position_, deltaPosition_, deltaTime_, phase_ == kBegan ? 1 : 0, phase_);
}
