#pragma once
// Localized text on the engine's UI. UITextExtensions is the one way the screens set an
// engine text, so that languages written without spaces are wrapped by the game's word
// wrapper; LocalizedText replaces a scene text by its localized form when it starts.
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui/text.h"


class UITextExtensions {
 public:
  static std::u16string GetText(const engine::ui::Text* text);
  // In a character-wrap language the value is wrapped (balanced) at the text's width,
  // counted as characters; otherwise it is set as it stands.
  static void SetText(engine::ui::Text* text, std::u16string_view value);
  // The menu's authored texts write a line break as a marker; every menu text that shows
  // a localized text turns the markers into breaks here.
  static std::u16string WithLineBreaks(std::u16string_view value);
};

class LocalizedText final : public engine::Behaviour {
 public:
  void Start() override;

  engine::ui::Text* get_Text() const { return text_.get(); }
  void set_Text(engine::ui::Text* text) { text_ = text; }
  bool get_Localize() const { return localize_; }
  void set_Localize(bool value) { localize_ = value; }
  const std::u16string& get_Key() const { return key_; }
  void set_Key(std::u16string key) { key_ = std::move(key); }

 private:
  engine::Ref<engine::ui::Text> text_;
  bool localize_ = true;
  std::u16string key_;
};
