#pragma once
// Argument objects of control events: one per event occurrence, handed to every handler
// and to every ancestor the event bubbles to. `Used` is how a receiver consumes input.
#include <any>
#include <cstdint>
#include <utility>
#include <vector>
#include <string>

#include "engine/input/touch.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"

class dfControl;

class dfControlEventArgs {
 public:
  explicit dfControlEventArgs(dfControl* source) : Source(source) {}
  virtual ~dfControlEventArgs() = default;

  dfControl* get_Source() const { return Source; }
  void set_Source(dfControl* source) { Source = source; }
  bool get_Used() const { return Used; }
  void set_Used(bool used) { Used = used; }
  void Use() { Used = true; }

  // Lent: the control the event was raised for first.
  dfControl* Source;
  bool Used = false;
};

class dfKeyEventArgs : public dfControlEventArgs {
 public:
  dfKeyEventArgs(dfControl* source, int keyCode, bool control, bool shift, bool alt)
      : dfControlEventArgs(source), KeyCode(keyCode), Control(control), Shift(shift), Alt(alt) {}

  bool get_Shift() const { return Shift; }
  std::string ToString() const;

  // A key code of the engine's key enumeration, or the typed character's code.
  int KeyCode;
  char16_t Character = 0;
  bool Control;
  bool Shift;
  bool Alt;
};

enum class dfMouseButtons : int { None = 0, Left = 1, Right = 2, Middle = 4 };
inline dfMouseButtons operator|(dfMouseButtons a, dfMouseButtons b) {
  return static_cast<dfMouseButtons>(static_cast<int>(a) | static_cast<int>(b));
}

class dfMouseButtonsExtensions {
 public:
  // Every bit of flag is set in buttons.
  static bool IsSet(dfMouseButtons buttons, dfMouseButtons flag) {
    return (static_cast<int>(flag) & ~static_cast<int>(buttons)) == 0;
  }
};

class dfMouseEventArgs : public dfControlEventArgs {
 public:
  explicit dfMouseEventArgs(dfControl* source) : dfControlEventArgs(source) {}
  dfMouseEventArgs(dfControl* source, dfMouseButtons buttons, int clicks, engine::Ray ray, engine::Vector2 position,
                   float wheelDelta)
      : dfControlEventArgs(source),
        Buttons(buttons),
        Clicks(clicks),
        WheelDelta(wheelDelta),
        Position(position),
        Ray(ray) {}

  dfMouseButtons Buttons = dfMouseButtons::None;
  int Clicks = 0;
  float WheelDelta = 0.0f;
  engine::Vector2 MoveDelta{};
  // Screen pixels, origin at the bottom-left corner.
  engine::Vector2 Position{};
  engine::Ray Ray{};
};

// One touch sample: finger, screen position (origin bottom-left), movement and time
// since the finger's previous sample, taps and the engine's phase number (Began 0,
// Moved 1, Stationary 2, Ended 3, Canceled 4).
struct dfTouchInfo {
  dfTouchInfo() = default;
  dfTouchInfo(int fingerId, engine::Vector2 position, engine::Vector2 deltaPosition, float deltaTime, int tapCount,
              int phase)
      : FingerID(fingerId),
        Position(position),
        RawPosition(position),
        DeltaPosition(deltaPosition),
        DeltaTime(deltaTime),
        TapCount(tapCount),
        Phase(phase) {}

  // The record of an engine touch (its raw position stays zero).
  static dfTouchInfo FromTouch(const engine::Touch& touch);

  int get_FingerID() const { return FingerID; }
  engine::Vector2 get_Position() const { return Position; }
  engine::Vector2 get_RawPosition() const { return RawPosition; }
  engine::Vector2 get_DeltaPosition() const { return DeltaPosition; }
  float get_DeltaTime() const { return DeltaTime; }
  int get_TapCount() const { return TapCount; }
  int get_Phase() const { return Phase; }

  int FingerID = 0;
  engine::Vector2 Position{};
  engine::Vector2 RawPosition{};
  engine::Vector2 DeltaPosition{};
  float DeltaTime = 0.0f;
  int TapCount = 0;
  int Phase = 0;
};

// Touch input delivered as mouse input, with the touch and all touches of the event.
class dfTouchEventArgs : public dfMouseEventArgs {
 public:
  explicit dfTouchEventArgs(dfControl* source) : dfMouseEventArgs(source) {}
  // Left button, clicks = tap count, the touch's position; the move delta is rescaled
  // from the touch's own sampling interval to one frame.
  dfTouchEventArgs(dfControl* source, const dfTouchInfo& touch, engine::Ray ray);
  // As above with the first touch (the list must not be empty); Touches is the list.
  dfTouchEventArgs(dfControl* source, std::vector<dfTouchInfo> touches, engine::Ray ray);

  const dfTouchInfo& get_Touch() const { return Touch; }
  const std::vector<dfTouchInfo>& get_Touches() const { return Touches; }
  bool get_IsMultiTouch() const { return Touches.size() > 1; }

  dfTouchInfo Touch{};
  std::vector<dfTouchInfo> Touches;
};

enum class dfDragState : int { None = 0, Dragging = 1, Dropped = 2, Refused = 3, Cancelled = 4, CancelledNoTarget = 5 };

// Drag and drop: a drag-start handler accepts by setting State to Dragging (and, for
// touches, using the event) and may put anything in Data; a drop handler accepts by
// setting State to Dropped and using the event.
class dfDragEventArgs : public dfControlEventArgs {
 public:
  explicit dfDragEventArgs(dfControl* source) : dfControlEventArgs(source) {}
  dfDragEventArgs(dfControl* source, dfDragState state, std::any data, engine::Ray ray, engine::Vector2 position)
      : dfControlEventArgs(source), State(state), Data(std::move(data)), Position(position), Ray(ray) {}

  dfDragState get_State() const { return State; }
  void set_State(dfDragState value) { State = value; }
  const std::any& get_Data() const { return Data; }
  void set_Data(std::any value) { Data = std::move(value); }
  engine::Vector2 get_Position() const { return Position; }
  void set_Position(engine::Vector2 value) { Position = value; }
  dfControl* get_Target() const { return Target; }
  void set_Target(dfControl* value) { Target = value; }
  const engine::Ray& get_Ray() const { return Ray; }
  void set_Ray(const engine::Ray& value) { Ray = value; }

  dfDragState State = dfDragState::None;
  std::any Data;
  engine::Vector2 Position{};
  // Lent: the control dropped on.
  dfControl* Target = nullptr;
  engine::Ray Ray{};
};

// A focus change: the source receives the focus, LostFocus is the control losing it.
class dfFocusEventArgs : public dfControlEventArgs {
 public:
  explicit dfFocusEventArgs(dfControl* source) : dfControlEventArgs(source) {}
  dfFocusEventArgs(dfControl* gotFocus, dfControl* lostFocus) : dfControlEventArgs(gotFocus), LostFocus(lostFocus) {}

  dfControl* get_GotFocus() const { return Source; }
  // Null when nothing had the focus before.
  dfControl* get_LostFocus() const { return LostFocus; }
  void set_LostFocus(dfControl* value) { LostFocus = value; }

  dfControl* LostFocus = nullptr;
};
