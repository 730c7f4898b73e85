#pragma once
// The system clipboard's text. There is no desktop clipboard in a headless run, so the
// text lives in this process; a window backend that owns a real clipboard installs its
// reader and writer here.
#include <functional>
#include <string>

namespace engine {

class Clipboard {
 public:
  using Reader = std::function<std::u16string()>;
  using Writer = std::function<void(const std::u16string&)>;

  static std::u16string systemCopyBuffer();
  static void set_systemCopyBuffer(const std::u16string& text);

  // Routes the clipboard to a platform backend; empty functions go back to the
  // in-process text.
  static void SetBackend(Reader reader, Writer writer);
};

}  // namespace engine
