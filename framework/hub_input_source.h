#pragma once
// Feeds the event hub from the keyboard, the mouse and a gamepad, as the touch pads feed
// it on a phone: the move pad's drag (event 2) and release (event 1), the turn pad's
// drag (event 5), and the action signal.
//   move    W A S D, Up and Down (forward and back), the gamepad's left stick
//   turn    Left and Right, a mouse drag with any button held, the right stick
//   action  Space, E, Return, Left Ctrl, the gamepad's A button (joystick button 0)
// The move input is handed over whole: a held direction drags the pad to its full
// length that way, a change of direction releases it first, letting go releases it.
// There is no run key: the motor runs by itself once running is allowed.
#include "engine/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

class HubInputSource : public engine::Behaviour {
 public:
  // Sticks closer to the centre than this count as centred.
  static constexpr float kDeadZone = 0.2f;
  // Turn pad pixels a second for a held turn key or a full right stick.
  static constexpr float kTurnRate = 240.0f;
  // The drag that takes the move pad to its full length at the default sensitivity.
  static constexpr float kFullDrag = 64.0f;

  void Update() override;

  engine::Vector2 get_MoveDirection() const { return lastMove_; }

 private:
  engine::Vector2 lastMove_{0.0f, 0.0f};
  engine::Vector3 lastMouse_{0.0f, 0.0f, 0.0f};
  bool mouseHeld_ = false;
};
