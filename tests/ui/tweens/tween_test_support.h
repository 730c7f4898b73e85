#pragma once
// Shared by the playable tests: a player whose frames last 1/8 s of real time (exact in
// binary, so frame boundaries compare exactly), a component with tweenable members, and
// a recorder of playable notifications.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/player.h"
#include "engine/time.h"
#include "ui/controls/animation/df_tween_notification.h"

namespace tweentest {

constexpr double kFrame = 0.125;

class Target : public engine::Behaviour {
 public:
  float Amount = 0.0f;
  engine::Color Tint{};
  engine::Quaternion Turn{};
  engine::Vector2 Place{};
  std::vector<float> writes;  // every value written to Amount through the property
  float get_Watched() const { return Amount; }
  void set_Watched(float value) {
    Amount = value;
    writes.push_back(value);
  }
};

struct Recorder {
  std::vector<std::string> log;
  void Listen(dfTweenNotification& event, std::string name) {
    event.AddListener([this, name](engine::Component*) { log.push_back(name); });
  }
};

inline engine::PlayerOptions Options() {
  engine::PlayerOptions options;
  options.frameStep = kFrame;
  return options;
}

}  // namespace tweentest
