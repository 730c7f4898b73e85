/*
 * Turns SDL events into the engine's input state. HandleEvent translates each event and gathers it
 * in pending_, and Poll hands the gathered state to the frame, so a frame sees the events handled
 * before its Poll. Keys, mouse buttons and gamepad buttons are kept as a held state plus separate
 * down and up marks, set only when the held state changes. A tap that starts and ends between two
 * polls therefore still leaves both marks. Mouse positions are scaled from window to screen size,
 * so SetWindowSize should follow the window's size.
 */
#include "engine/platform/window/sdl_input_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/input/input.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/screen.h"
#include "engine/text/utf16.h"

namespace engine {

namespace {

// Press and Release use the key's number as an index into the key sets, so zero, negative and too
// large codes are refused here.
bool ValidKey(KeyCode key) { return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCodeCount; }

// SDL key codes of the printable keys are their ASCII characters, as are the engine's.
KeyCode FromAsciiKeycode(std::int32_t sym) {
  // Letters are tested in lower case only, because SDL names a letter key by its unshifted
  // character.
  if ((sym >= 'a' && sym <= 'z') || (sym >= '0' && sym <= '9')) return static_cast<KeyCode>(sym);
  switch (sym) {
    case SDLK_BACKSPACE: case SDLK_TAB: case SDLK_RETURN: case SDLK_ESCAPE: case SDLK_SPACE:
    case SDLK_EXCLAIM: case SDLK_QUOTE: case SDLK_COMMA: case SDLK_MINUS: case SDLK_PERIOD:
    case SDLK_SLASH: case SDLK_COLON: case SDLK_SEMICOLON: case SDLK_EQUALS:
    case SDLK_LEFTBRACKET: case SDLK_BACKSLASH: case SDLK_RIGHTBRACKET: case SDLK_BACKQUOTE:
    case SDLK_DELETE:
      return static_cast<KeyCode>(sym);
    default:
      // Other characters, such as "&" or an accented letter, give None, which lets KeyCodeFromSdl
      // try the key's position instead.
      return KeyCode::None;
  }
}

KeyCode FromSpecialKeycode(std::int32_t sym) {
  // F1 to F12 are consecutive in SDL, so the distance from F1 carries over: F5 is 4 past SDLK_F1
  // and becomes KeyCode::F1 + 4. SDL numbers F13 and up elsewhere, so they are not covered.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  // SDL places keypad 0 after keypad 9, so it cannot share this offset and has its own case below.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
  }
  switch (sym) {
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_CLEAR: return KeyCode::Clear;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RGUI: return KeyCode::RightCommand;
    case SDLK_LGUI: return KeyCode::LeftCommand;
    default: return KeyCode::None;
  }
}

// The key at the same place on a US board.
KeyCode FromScancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
  }
  // SDL's digit row runs 1 to 9 and then 0, so 0 is mapped separately below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    default: return KeyCode::None;
  }
}

}  // namespace

KeyCode KeyCodeFromSdl(std::int32_t sdlKeycode, int sdlScancode) {
  // SDL sets the mask bit in the codes of keys that have no character, such as arrows and function
  // keys; that bit picks the table.
  KeyCode key = (sdlKeycode & SDLK_SCANCODE_MASK) != 0 ? FromSpecialKeycode(sdlKeycode) : FromAsciiKeycode(sdlKeycode);
  // The position is used only when the key code means nothing here. On a layout whose first digit
  // key types "&", the lookup gives None and the scancode turns it into Alpha1, while a letter key
  // that was moved keeps the letter it types.
  if (key == KeyCode::None) key = FromScancode(sdlScancode);
  return key;
}

// SDL numbers the middle button 2 and the right one 3, the reverse of the order wanted here, so
// subtracting one would swap them. The -1 for an unknown button is dropped by PressMouse and
// ReleaseMouse.
int MouseButtonFromSdl(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

void SdlInputBackend::SetWindowSize(int width, int height) {
  windowWidth_ = width;
  windowHeight_ = height;
}

void SdlInputBackend::Press(KeyCode key) {
  if (!ValidKey(key)) return;
  const auto bit = static_cast<std::size_t>(key);
  // The down mark is set only if the key was not held, so the test must come before the held bit
  // is set.
  if (!pending_.keysHeld.test(bit)) pending_.keysDown.set(bit);
  pending_.keysHeld.set(bit);
}

void SdlInputBackend::Release(KeyCode key) {
  if (!ValidKey(key)) return;
  const auto bit = static_cast<std::size_t>(key);
  // A release without a held key leaves no up mark. After ReleaseAll, the real key-up event that
  // arrives later is thus ignored.
  if (pending_.keysHeld.test(bit)) pending_.keysUp.set(bit);
  pending_.keysHeld.reset(bit);
}

void SdlInputBackend::PressMouse(int button) {
  // Checked before the shift, since shifting by a negative count such as -1 is undefined.
  if (button < 0 || button >= kMouseButtonCount) return;
  // One bit per button: button 2 uses 1 << 2, which is 4.
  const unsigned bit = 1u << button;
  if ((pending_.mouseHeld & bit) == 0) pending_.mouseDown |= bit;
  pending_.mouseHeld |= bit;
}

void SdlInputBackend::ReleaseMouse(int button) {
  if (button < 0 || button >= kMouseButtonCount) return;
  const unsigned bit = 1u << button;
  if ((pending_.mouseHeld & bit) != 0) pending_.mouseUp |= bit;
  pending_.mouseHeld &= ~bit;
}

void SdlInputBackend::MoveMouse(int x, int y) {
  // The screen size is read at each event, so a changed resolution applies from the next one. With
  // a 960x540 window and a 1920x1080 screen both scales are 2: the point (100, 0) becomes (200,
  // 1078), and window row 539 becomes 0.
  const float screenWidth = static_cast<float>(Screen::width());
  const float screenHeight = static_cast<float>(Screen::height());
  // Until the window says otherwise its pixels are the screen's.
  const float scaleX = windowWidth_ > 0 ? screenWidth / static_cast<float>(windowWidth_) : 1.0f;
  const float scaleY = windowHeight_ > 0 ? screenHeight / static_cast<float>(windowHeight_) : 1.0f;
  // Window rows count down from the top; the engine's y counts up from the bottom, so
  // the top row is height - 1 and the bottom row 0.
  pending_.mousePosition = Vector3(static_cast<float>(x) * scaleX,
                                   screenHeight - static_cast<float>(y + 1) * scaleY, 0.0f);
}

void SdlInputBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const KeyCode key = KeyCodeFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
      // A held key's auto-repeat is no new press, but it does type again.
      if (event.key.repeat == 0) Press(key);
      // SDL's text events do not carry backspace or return, so these are added by hand. This
      // stands outside the repeat test, so holding Backspace keeps deleting.
      if (key == KeyCode::Backspace) pending_.inputString.push_back(u'\b');
      if (key == KeyCode::Return || key == KeyCode::KeypadEnter) pending_.inputString.push_back(u'\n');
      break;
    }
    case SDL_KEYUP:
      Release(KeyCodeFromSdl(event.key.keysym.sym, event.key.keysym.scancode));
      break;
    case SDL_TEXTINPUT:
      // The text is UTF-8 in a fixed array; the length search is bounded by the array's size so it
      // cannot run past the end.
      pending_.inputString.append(ToUtf16(std::string_view(event.text.text, ::strnlen(event.text.text, sizeof event.text.text))));
      break;
    case SDL_MOUSEMOTION:
      MoveMouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // The position is updated first, so the press belongs to the place of the click even if no
      // motion event came before it.
      MoveMouse(event.button.x, event.button.y);
      PressMouse(MouseButtonFromSdl(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      MoveMouse(event.button.x, event.button.y);
      ReleaseMouse(MouseButtonFromSdl(event.button.button));
      break;
    case SDL_MOUSEWHEEL: {
      // Positive y is away from the user (scrolling up), as the engine reports it.
      const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // Added rather than assigned, so several wheel events between two polls count together. The
      // sign undoes SDL's flipped direction.
      pending_.mouseScrollDelta.x += sign * event.wheel.preciseX;
      pending_.mouseScrollDelta.y += sign * event.wheel.preciseY;
      break;
    }
    // SDL sends axis and button events only for controllers that have been opened.
    case SDL_CONTROLLERDEVICEADDED:
      // Opened for the rest of the run; SDL closes it when the subsystem quits.
      SDL_GameControllerOpen(event.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // The event's controller id is not used, so several gamepads drive the same axes and the
      // latest value wins.
      SetGamepadAxis(event.caxis.axis, event.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // The gamepad's buttons in SDL's order (A, B, X, Y, ...) are joystick buttons 0 up.
      const int button = event.cbutton.button;
      // Twenty joystick codes are used, JoystickButton0 plus 0 to 19; higher buttons are ignored.
      if (button < 0 || button >= 20) break;
      const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button);
      // Gamepad buttons go through the same held and mark logic as keyboard keys.
      if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        Press(key);
      } else {
        Release(key);
      }
      break;
    }
    default:
      break;
  }
}

void SdlInputBackend::SetGamepadAxis(int axis, int value) {
  // Sticks report -32768..32767 with y growing downwards; the engine's y grows up.
  std::string_view name;
  float sign = 1.0f;
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      name = Input::kGamepadLeftX;
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      name = Input::kGamepadLeftY;
      sign = -1.0f;
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      name = Input::kGamepadRightX;
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      name = Input::kGamepadRightY;
      sign = -1.0f;
      break;
    // Other axes, the triggers among them, are not reported.
    default:
      return;
  }
  // Dividing by 32767 makes the lowest value, -32768, slightly less than -1, hence the clamp. For
  // a y axis pushed fully up, -32768 is clamped to -1 and the sign turns it into 1.
  const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f) * sign;
  // Each name has at most one entry: a known axis is overwritten in place, and one is added only
  // the first time the axis moves.
  for (auto& entry : pending_.axes) {
    if (entry.first == name) {
      entry.second = v;
      return;
    }
  }
  pending_.axes.emplace_back(std::string(name), v);
}

void SdlInputBackend::ReleaseAll() {
  // The up marks are taken from the held keys before these are cleared; in the other order no key
  // would be reported as released.
  for (std::size_t bit = 0; bit < pending_.keysHeld.size(); ++bit) {
    if (pending_.keysHeld.test(bit)) pending_.keysUp.set(bit);
  }
  pending_.keysHeld.reset();
  pending_.mouseUp |= pending_.mouseHeld;
  pending_.mouseHeld = 0;
}

void SdlInputBackend::Poll(InputState& frame, float /*unscaledDeltaTime*/) {
  // A desktop has no touches; its virtual buttons and axes come from the keys
  // (Input applies the bindings to every backend's frame).
  pending_.HandOver(frame);
  // Emptied at each poll, so touches already in the caller's frame do not linger.
  frame.touches.clear();
}

}  // namespace engine
