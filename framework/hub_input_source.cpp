/*
 * Polls the keyboard, mouse and gamepad once per update and turns them into hub events. Moving is
 * stateful: the direction kept from earlier updates decides whether a release goes out before the
 * next drag. Turning sums its sources afresh each time and needs only the previous mouse position
 * and button state.
 */
#include "framework/hub_input_source.h"

#include <cmath>
#include <string_view>

#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/time.h"
#include "framework/game_event_hub.h"

namespace {

using engine::Input;
using engine::KeyCode;

float Held(KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; }

// The dead zone is applied to each axis by itself, so a stick at (0.9, 0.1) reads as (0.9, 0).
float Stick(std::string_view axis) {
  const float v = Input::GetAxisRaw(axis);
  return std::fabs(v) < HubInputSource::kDeadZone ? 0.0f : v;
}

}  // namespace

void HubInputSource::Update() {
  // Move: keys first, else the left stick.
  engine::Vector2 move(Held(KeyCode::D, KeyCode::D) - Held(KeyCode::A, KeyCode::A),
                       Held(KeyCode::W, KeyCode::UpArrow) - Held(KeyCode::S, KeyCode::DownArrow));
  if (move.sqrMagnitude() == 0.0f) move = engine::Vector2(Stick(Input::kGamepadLeftX), Stick(Input::kGamepadLeftY));
  // W with D gives (1, 1), of length 1.41; the clamp makes it about (0.71, 0.71), so a diagonal
  // drags no further than a straight push.
  move = engine::Vector2::ClampMagnitude(move, 1.0f);
  // The limit is on the squared length, so changes up to 0.01 count as jitter and keep the old
  // direction. Letting go still passes, since a stick value that is not 0 is at least 0.2.
  if ((move - lastMove_).sqrMagnitude() > 1e-4f) {
    if (lastMove_.sqrMagnitude() > 0.0f) GameEventHub::RaiseVector2Event1(engine::Vector2(0.0f, 0.0f));
    lastMove_ = move;
  }
  if (lastMove_.sqrMagnitude() > 0.0f) GameEventHub::RaiseVector2Event2(lastMove_ * kFullDrag);

  // Turn: keys, the right stick and mouse drags add up.
  float turn = (Held(KeyCode::RightArrow, KeyCode::RightArrow) - Held(KeyCode::LeftArrow, KeyCode::LeftArrow) +
                Stick(Input::kGamepadRightX)) *
               kTurnRate * engine::Time::unscaledDeltaTime();
  const bool mouseHeld = Input::GetMouseButton(0) || Input::GetMouseButton(1);
  const engine::Vector3 mouse = Input::mousePosition();
  // The button must also have been held at the previous update; otherwise pointer travel made
  // before the press would turn the view in one jump.
  if (mouseHeld && mouseHeld_) turn += mouse.x - lastMouse_.x;
  mouseHeld_ = mouseHeld;
  lastMouse_ = mouse;
  if (turn != 0.0f) GameEventHub::RaiseVector2Event5(engine::Vector2(turn, 0.0f));

  if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::Return) ||
      Input::GetKeyDown(KeyCode::LeftControl) || Input::GetKeyDown(KeyCode::JoystickButton0)) {
    GameEventHub::RaiseSignalEvent();
  }
}
