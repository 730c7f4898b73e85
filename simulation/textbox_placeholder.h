#pragma once
// A hint shown in grey inside an empty text box of the same object, gone while the
// player types and back when the box is left empty. The box's events reach the
// handlers through the scene.
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/ref.h"

class dfControl;
class dfTextbox;

class TextboxPlaceholder : public engine::Behaviour {
 public:
  static constexpr std::u16string_view kDefaultPlaceholder = u"Type here";

  void Start() override;
  void ClearPlaceholder();
  void BeginEdit();
  void EndEdit();
  void OnTextChanged(dfControl* control, std::u16string_view text);

  const std::u16string& get_Placeholder() const { return placeholder_; }
  void set_Placeholder(std::u16string_view value) { placeholder_.assign(value.begin(), value.end()); }
  engine::Color32 get_PlaceholderColor() const { return placeholderColor_; }
  void set_PlaceholderColor(engine::Color32 value) { placeholderColor_ = value; }
  engine::Color32 get_TextColor() const { return textColor_; }
  void set_TextColor(engine::Color32 value) { textColor_ = value; }

 private:
  engine::Color32 placeholderColor_ = engine::Color32(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
  engine::Color32 textColor_ = engine::Color32(255, 255, 255, 255);
  std::u16string placeholder_{kDefaultPlaceholder};
  engine::Ref<dfTextbox> textbox_;
};
