#include "screens/menu/ui_text_extensions.h"

#include "engine/ui/text.h"
#include "framework/settings_manager.h"
#include "framework/word_wrapper.h"

const std::u16string& UITextExtensions::GetText(const engine::ui::Text& text) { return text.text(); }

void UITextExtensions::SetText(engine::ui::Text& text, std::u16string_view value) {
  const SettingsManager* settings = SettingsManager::Instance();
  if (settings != nullptr && settings->UsesCharacterWrap()) {
    // The wrapper counts characters, so the width in canvas units serves as the count.
    const int maxLineLength = static_cast<int>(text.GetPixelAdjustedRect().width);
    text.set_text(WordWrapper::get_Instance().Wrap(value, maxLineLength, WordWrapper::kModeBalanced));
    return;
  }
  text.set_text(std::u16string(value));
}
