#include "ui/core/df_clipboard_helper.h"

#include "engine/platform/clipboard.h"

std::u16string dfClipboardHelper::get_clipBoard() {
  try {
    return engine::Clipboard::systemCopyBuffer();
  } catch (...) {
    // A platform clipboard can fail in many ways; the text box only needs "no text".
    return std::u16string();
  }
}

void dfClipboardHelper::set_clipBoard(const std::u16string& text) {
  try {
    engine::Clipboard::set_systemCopyBuffer(text);
  } catch (...) {
    // Losing a copy is better than losing the edit that asked for it.
  }
}
