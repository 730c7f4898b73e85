#pragma once
// An input backend driven by code: tests (and recorded sessions) say what the devices do
// between two frames, and the next Input::Poll reports it. Presses and releases are
// remembered as events, so a press and a release between two polls both show in one
// frame. Touch phases follow from what was scripted: a finger with nothing new to
// report is Stationary; an ended or cancelled finger is reported once and then gone.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_backend.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"

namespace engine {

class ScriptedInputBackend : public InputBackend {
 public:
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // Press and release before the next frame (down and up in one frame, not held).
  void TapKey(KeyCode key);

  // Stays at the value until set again.
  void SetAxis(std::string_view axisName, float value);

  void PressButton(std::string_view buttonName);
  void ReleaseButton(std::string_view buttonName);

  void SetMousePosition(Vector2 position);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  // Adds to the wheel delta of the next frame only.
  void Scroll(Vector2 delta);

  // Appended to the next frame's typed text.
  void TypeText(std::u16string_view text);

  // Touch script: a finger begins, moves, ends or is cancelled before the next frame.
  void BeginTouch(int fingerId, Vector2 position, int tapCount = 1);
  void MoveTouch(int fingerId, Vector2 position);
  void EndTouch(int fingerId);
  void EndTouch(int fingerId, Vector2 position);
  void CancelTouch(int fingerId);

  // Forgets everything held and pending.
  void ReleaseAll();

  void Poll(InputState& frame, float unscaledDeltaTime) override;

 private:
  struct Finger {
    int fingerId = 0;
    Vector2 position;
    Vector2 reportedPosition;
    int tapCount = 1;
    bool began = false;
    bool moved = false;
    bool ended = false;
    bool cancelled = false;
    bool reported = false;
    float sinceReport = 0.0f;
  };

  Finger* FindFinger(int fingerId);
  void SetNamed(std::vector<std::string>& names, std::string_view name, bool present);

  InputState pending_;
  std::vector<Finger> fingers_;
};

}  // namespace engine
