#pragma once
// Text on the engine's own UI: the one place where it passes through the game's word
// wrapper, in the languages that wrap by character.
#include <string>
#include <string_view>

namespace engine::ui {
class Text;
}

class UITextExtensions {
 public:
  static const std::u16string& GetText(const engine::ui::Text& text);
  // Sets the string; in a character-wrap language it is first wrapped (balanced) to as
  // many characters a line as the text's rectangle is wide.
  static void SetText(engine::ui::Text& text, std::u16string_view value);
};
