/*
 * Tracks at most one open keyboard through a weak pointer and feeds it each frame's typed text.
 * Whoever called Open owns the keyboard; when the last shared pointer goes, current() gives null
 * and input is ignored. A keyboard that has been switched off keeps its text and flags for its
 * owner to read.
 */
#include "engine/input/touch_screen_keyboard.h"

#include "engine/input/input_state.h"
#include "engine/input/key_code.h"

namespace engine {

namespace {

struct KeyboardGlobals {
  std::weak_ptr<TouchScreenKeyboard> current;
  bool hideInput = false;
};

KeyboardGlobals& G() {
  static KeyboardGlobals globals;
  return globals;
}

}  // namespace

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::u16string text, const Options& options) {
  if (TouchScreenKeyboard* previous = current()) previous->set_active(false);
  auto keyboard = std::make_shared<TouchScreenKeyboard>(std::move(text), options);
  G().current = keyboard;
  return keyboard;
}

void TouchScreenKeyboard::set_active(bool value) {
  active_ = value;
  if (!value && current() == this) G().current.reset();
}

bool TouchScreenKeyboard::hideInput() { return G().hideInput; }
void TouchScreenKeyboard::set_hideInput(bool value) { G().hideInput = value; }

TouchScreenKeyboard* TouchScreenKeyboard::current() {
  std::shared_ptr<TouchScreenKeyboard> keyboard = G().current.lock();
  // The local shared pointer ends here, so the raw pointer is good only while another owner keeps
  // the keyboard.
  return keyboard != nullptr && keyboard->active_ ? keyboard.get() : nullptr;
}

void TouchScreenKeyboard::ProcessInput(const InputState& frame) {
  std::shared_ptr<TouchScreenKeyboard> keyboard = G().current.lock();
  if (keyboard == nullptr || !keyboard->active_) return;
  for (const char16_t c : frame.inputString) {
    if (c == u'\b') {
      if (!keyboard->text_.empty()) keyboard->text_.pop_back();
    } else if ((c == u'\n' || c == u'\r') && !keyboard->options_.multiline) {
      keyboard->done_ = true;
      keyboard->set_active(false);
      // The rest of the frame is dropped, including an Escape pressed in it: typing "ab\ncd" adds
      // only "ab".
      return;
    } else {
      keyboard->text_.push_back(c);
    }
  }
  if (frame.keysDown.test(static_cast<std::size_t>(KeyCode::Escape))) {
    keyboard->wasCanceled_ = true;
    keyboard->set_active(false);
  }
}

void TouchScreenKeyboard::Reset() {
  G().current.reset();
  G().hideInput = false;
}

}  // namespace engine
