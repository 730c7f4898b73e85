#pragma once
// Input from a real keyboard and mouse, as SDL reports them. The window feeds every SDL
// event it pumps to HandleEvent; the next Poll reports what happened since the last one.
// Like the scripted backend, presses and releases are kept as events, so a quick tap
// between two frames shows as both down and up in one frame.
#include <cstdint>

#include "engine/input/input_backend.h"
#include "engine/input/input_state.h"
#include "engine/input/key_code.h"

union SDL_Event;

namespace engine {

// The engine key for an SDL key: by its key code (the layout's meaning, so an AZERTY "A"
// is A), else by its scancode (its place on the board, so letters and digits still work
// on layouts whose key codes are not Latin). None for keys the engine has no code for.
KeyCode KeyCodeFromSdl(std::int32_t sdlKeycode, int sdlScancode);

// The engine's mouse button number (0 left, 1 right, 2 middle, 3 and 4 the side buttons)
// for an SDL button; -1 for a button the engine cannot report.
int MouseButtonFromSdl(int sdlButton);

class SdlInputBackend : public InputBackend {
 public:
  // A gamepad's sticks are the Input::kGamepad* axes; its buttons are the joystick
  // buttons (A is button 0).

  // The window's size in its own pixels. Mouse positions are scaled from it to the
  // screen (engine::Screen) the frame is drawn for, and flipped to a bottom-left origin.
  void SetWindowSize(int width, int height);

  // Takes in one event; events that are not keyboard, mouse, text or gamepad are ignored.
  void HandleEvent(const SDL_Event& event);

  // Everything held is released, as when the window loses the keyboard and mouse: the
  // matching releases would otherwise never arrive.
  void ReleaseAll();

  void Poll(InputState& frame, float unscaledDeltaTime) override;

 private:
  void Press(KeyCode key);
  void Release(KeyCode key);
  void PressMouse(int button);
  void ReleaseMouse(int button);
  void MoveMouse(int x, int y);
  void SetGamepadAxis(int axis, int value);

  InputState pending_;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
};

}  // namespace engine
