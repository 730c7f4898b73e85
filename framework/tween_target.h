#pragma once
// One step of a scripted move, as a scene sets it: an offset, the seconds it takes and
// the name of its ease. The game manager's end sequence moves its camera with one,
// through the tween kit.
#include <string>
#include <utility>

#include "engine/math/vector3.h"
#include "engine/tween/tween_args.h"

namespace engine {
class GameObject;
}

class TweenTarget {
 public:
  TweenTarget() = default;
  TweenTarget(engine::Vector3 position, float value, std::u16string text)
      : position_(position), value_(value), text_(std::move(text)) {}

  engine::Vector3 get_Position() const { return position_; }
  void set_Position(engine::Vector3 value) { position_ = value; }
  float get_Value() const { return value_; }
  void set_Value(float value) { value_ = value; }
  const std::u16string& get_Text() const { return text_; }
  void set_Text(std::u16string value) { text_ = std::move(value); }

  // The tween kit's arguments of a move by the offset (x, y, z) over the value in
  // seconds with the text's ease. An empty ease name leaves the kit's default (linear).
  engine::TweenArgs MoveArgs() const;
  // Starts that move on `target`, relative to where it stands.
  void MoveBy(engine::GameObject* target) const;

 private:
  engine::Vector3 position_;
  float value_ = 0.0f;
  std::u16string text_;
};
