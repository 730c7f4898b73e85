/*
 * Registers the event argument classes with reflection during static initialization and fills
 * touch arguments so they can travel as left-button mouse input. FromTouch turns an engine touch
 * into the record that the touch constructors take. The list constructor delegates to the
 * single-touch one, then swaps in the whole list.
 */
#include "ui/core/df_control_event_args.h"

#include "engine/reflection.h"
#include "engine/time.h"

#include <limits>

namespace {

// Registered so that named-message receivers can take a base argument class.
[[maybe_unused]] const bool kRegistered = [] {
  engine::Reflection::Register<dfControlEventArgs>("dfControlEventArgs", nullptr);
  engine::Reflection::Register<dfKeyEventArgs, dfControlEventArgs>("dfKeyEventArgs", nullptr);
  engine::Reflection::Register<dfMouseEventArgs, dfControlEventArgs>("dfMouseEventArgs", nullptr);
  engine::Reflection::Register<dfTouchEventArgs, dfMouseEventArgs>("dfTouchEventArgs", nullptr);
  engine::Reflection::Register<dfDragEventArgs, dfControlEventArgs>("dfDragEventArgs", nullptr);
  engine::Reflection::Register<dfFocusEventArgs, dfControlEventArgs>("dfFocusEventArgs", nullptr);
  return true;
}();

std::string Bool(bool value) { return value ? "True" : "False"; }

}  // namespace

// Character is left out, and the key appears as its number, as in "Key: 65, Control: True, Shift:
// False, Alt: False".
std::string dfKeyEventArgs::ToString() const {
  return "Key: " + std::to_string(KeyCode) + ", Control: " + Bool(Control) + ", Shift: " + Bool(Shift) +
         ", Alt: " + Bool(Alt);
}

dfTouchInfo dfTouchInfo::FromTouch(const engine::Touch& touch) {
  dfTouchInfo info(touch.fingerId, touch.position, touch.deltaPosition, touch.deltaTime, touch.tapCount,
                   static_cast<int>(touch.phase));
  // The constructor copied the position into RawPosition, so it has to be cleared here.
  info.RawPosition = engine::Vector2(0.0f, 0.0f);
  return info;
}

dfTouchEventArgs::dfTouchEventArgs(dfControl* source, const dfTouchInfo& touch, engine::Ray ray)
    : dfMouseEventArgs(source, dfMouseButtons::Left, touch.TapCount, ray, touch.Position, 0.0f), Touch(touch) {
  Touches.push_back(touch);
  constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
  const float frame = engine::Time::deltaTime();
  // With a zero interval or frame time MoveDelta keeps its zero default, which avoids dividing by
  // zero. Otherwise 10 pixels over 0.02 s at a 0.01 s frame give 5.
  if (touch.DeltaTime > kEpsilon && frame > kEpsilon) {
    MoveDelta = touch.DeltaPosition * (frame / touch.DeltaTime);
  }
}

// An empty list makes at(0) throw std::out_of_range.
dfTouchEventArgs::dfTouchEventArgs(dfControl* source, std::vector<dfTouchInfo> touches, engine::Ray ray)
    : dfTouchEventArgs(source, touches.at(0), ray) {
  // Moved only after the delegated constructor has copied the first element, which it receives by
  // reference.
  Touches = std::move(touches);
}
