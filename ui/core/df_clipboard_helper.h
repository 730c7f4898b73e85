#pragma once
// The text box's access to the system clipboard. Clipboard failures never reach the
// text box: reading gives an empty text, writing does nothing.
#include <string>

class dfClipboardHelper {
 public:
  static std::u16string get_clipBoard();
  static void set_clipBoard(const std::u16string& text);
};
