/*
 * Puts texts on the engine's controls, wrapping them first where the language needs it.
 * LocalizedText looks its key up in the settings once at start, turns the markers into line breaks
 * and hands the result to SetText, so it is wrapped like any other text.
 */
#include "screens/menu/ui_text_extensions.h"

#include "engine/game_object.h"
#include "engine/text/text_util.h"
#include "engine/ui/text.h"
#include "framework/settings_manager.h"
#include "framework/word_wrapper.h"
#include "screens/menu/menu_names.h"

std::u16string UITextExtensions::GetText(const engine::ui::Text* text) { return text != nullptr ? text->text() : u""; }

void UITextExtensions::SetText(engine::ui::Text* text, std::u16string_view value) {
  if (text == nullptr) return;
  const SettingsManager* settings = SettingsManager::Instance();
  if (settings != nullptr && settings->UsesCharacterWrap()) {
    // The fraction is dropped: a width of 310.8 gives a limit of 310.
    const int maxLength = static_cast<int>(text->GetPixelAdjustedRect().width);
    text->set_text(WordWrapper::get_Instance().Wrap(value, maxLength, WordWrapper::kModeBalanced));
    return;
  }
  text->set_text(std::u16string(value));
}

std::u16string UITextExtensions::WithLineBreaks(std::u16string_view value) {
  return engine::Replace(std::u16string(value), menu_names::kLineBreakMarker, menu_names::kLineBreakText);
}

void LocalizedText::Start() {
  // A text assigned beforehand wins over the one on the same object.
  if (!text_) text_ = gameObject()->GetComponent<engine::ui::Text>();
  engine::ui::Text* text = text_.get();
  if (!localize_ || text == nullptr) return;
  // The derived key is kept, so the localized text never becomes a later lookup's key.
  if (key_.empty()) key_ = engine::ToLowerInvariant(text->text());
  SettingsManager* settings = SettingsManager::Instance();
  // Without settings the scene's own text stays on screen.
  if (settings == nullptr) return;
  UITextExtensions::SetText(text, UITextExtensions::WithLineBreaks(settings->get_Localization().GetText(key_)));
}
