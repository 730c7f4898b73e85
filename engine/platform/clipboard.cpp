/*
 * Serves the clipboard text from an installed reader and writer, or from a string in this process
 * where none is installed.
 */
#include "engine/platform/clipboard.h"

#include <utility>

namespace engine {

namespace {

struct ClipboardState {
  std::u16string text;
  Clipboard::Reader reader;
  Clipboard::Writer writer;
};

ClipboardState& State() {
  static ClipboardState state;
  return state;
}

}  // namespace

std::u16string Clipboard::systemCopyBuffer() {
  ClipboardState& state = State();
  // Reader and writer are tested separately: with a writer alone, this still returns the
  // in-process text.
  return state.reader ? state.reader() : state.text;
}

void Clipboard::set_systemCopyBuffer(const std::u16string& text) {
  ClipboardState& state = State();
  if (state.writer) {
    state.writer(text);
  } else {
    state.text = text;
  }
}

void Clipboard::SetBackend(Reader reader, Writer writer) {
  ClipboardState& state = State();
  state.reader = std::move(reader);
  state.writer = std::move(writer);
}

}  // namespace engine
