#include "screens/menu/localized_text.h"

#include "engine/text/text_util.h"
#include "engine/ui/text.h"
#include "framework/settings_manager.h"
#include "screens/menu/ui_text_extensions.h"

void LocalizedText::Start() {
  if (!text) text = GetComponent<engine::ui::Text>();
  engine::ui::Text* target = text.get();
  if (!localize || target == nullptr) return;
  const SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr) return;
  // The derived key is kept, so the localized text never becomes a later key.
  if (key.empty()) key = engine::ToLowerInvariant(UITextExtensions::GetText(*target));
  UITextExtensions::SetText(*target, settings->get_Localization().GetText(key));
}
