/*
 * Shows a hint as the text box's own text and swaps the text colour with it. The hint is
 * recognised by comparing text, so typing exactly the hint counts as an empty box. Start has to
 * run first: until it finds the box, the handlers do nothing.
 */
#include "simulation/textbox_placeholder.h"

#include "engine/game_object.h"
#include "ui/text/controls/df_textbox.h"

void TextboxPlaceholder::Start() {
  textbox_ = GetComponent<dfTextbox>();
  dfTextbox* box = textbox_.get();
  if (box == nullptr) return;
  if (box->get_Text().empty() || box->get_Text() == placeholder_) {
    box->set_Text(placeholder_);
    box->set_TextColor(placeholderColor_);
  }
}

void TextboxPlaceholder::ClearPlaceholder() {
  dfTextbox* box = textbox_.get();
  if (box != nullptr && box->get_Text() == placeholder_) box->set_Text(u"");
}

void TextboxPlaceholder::BeginEdit() {
  dfTextbox* box = textbox_.get();
  if (box == nullptr) return;
  if (box->get_Text() == placeholder_) box->set_Text(u"");
  box->set_TextColor(textColor_);
}

void TextboxPlaceholder::EndEdit() {
  dfTextbox* box = textbox_.get();
  if (box == nullptr || !box->get_Text().empty()) return;
  box->set_Text(placeholder_);
  box->set_TextColor(placeholderColor_);
}

void TextboxPlaceholder::OnTextChanged(dfControl* /*control*/, std::u16string_view text) {
  dfTextbox* box = textbox_.get();
  // Putting the hint in must not switch it to the typing colour.
  if (box != nullptr && text != placeholder_) box->set_TextColor(textColor_);
}
