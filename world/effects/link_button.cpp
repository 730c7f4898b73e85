/*
 * Draws the overlay on each GUI pass; one constant is both the button's caption and the address it
 * opens, converted to UTF-8 for OpenURL.
 */
#include "world/effects/link_button.h"

#include "engine/application.h"
#include "engine/gui/gui.h"
#include "engine/text/utf16.h"
#include "world/effects/effects_names.h"

void LinkButton::OnGUI() {
  engine::GUILayout::Label(effects_names::kLinkTitle, kTitleWidth);
  engine::GUILayout::BeginHorizontal();
  engine::GUILayout::Label(effects_names::kLinkLabel, kLabelWidth);
  if (engine::GUILayout::Button(effects_names::kLinkAddress, kButtonWidth)) {
    engine::Application::OpenURL(engine::ToUtf8(effects_names::kLinkAddress));
  }
  engine::GUILayout::EndHorizontal();
}
