#pragma once
// TouchScreenKeyboard: the on-screen keyboard as the desktop has it. There is no keyboard
// to show: the window's typed text stands in for it. While a keyboard is open and
// active, each frame's typed characters (Input::inputString) edit its text: "\b" deletes
// the last character, Return ("\n" or "\r") finishes it (done) unless it is multi-line,
// and Escape cancels it. Opening a keyboard closes the one open before; a finished,
// cancelled or switched-off keyboard no longer takes input.
#include <memory>
#include <string>

namespace engine {

struct InputState;

// The kinds of keyboard a text field may ask for (the layout is the desktop's own).
enum class TouchScreenKeyboardType : int {
  Default = 0,
  ASCIICapable = 1,
  NumbersAndPunctuation = 2,
  URL = 3,
  NumberPad = 4,
  PhonePad = 5,
  NamePhonePad = 6,
  EmailAddress = 7,
};

class TouchScreenKeyboard {
 public:
  struct Options {
    TouchScreenKeyboardType type = TouchScreenKeyboardType::Default;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
  };

  // Opens a keyboard editing `text`; it is the open keyboard until another opens.
  static std::shared_ptr<TouchScreenKeyboard> Open(std::u16string text, const Options& options);
  static std::shared_ptr<TouchScreenKeyboard> Open(std::u16string text) { return Open(std::move(text), Options()); }

  const std::u16string& text() const { return text_; }
  void set_text(std::u16string value) { text_ = std::move(value); }
  // Finished with Return.
  bool done() const { return done_; }
  // Finished with Escape.
  bool wasCanceled() const { return wasCanceled_; }
  // Showing and taking input; switching it off closes it without finishing.
  bool active() const { return active_; }
  void set_active(bool value);
  const Options& options() const { return options_; }

  // Whether the text field above the keyboard is hidden (a setting for every keyboard).
  static bool hideInput();
  static void set_hideInput(bool value);
  // The open keyboard, or null.
  static TouchScreenKeyboard* current();

  // Applies the frame's typed text and keys to the open keyboard (Input::Poll calls it).
  static void ProcessInput(const InputState& frame);
  // No keyboard open, the hide-input setting off (Input::Reset calls it).
  static void Reset();

  explicit TouchScreenKeyboard(std::u16string text, const Options& options)
      : text_(std::move(text)), options_(options) {}

 private:
  std::u16string text_;
  Options options_;
  bool done_ = false;
  bool wasCanceled_ = false;
  bool active_ = true;
};

}  // namespace engine
