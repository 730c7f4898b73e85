#pragma once
// Game hooks for toolkit tests: settings that answer as the test sets them, a word
// wrapper that records its calls, and a fixed screen diagonal. Installed for the length
// of the object's life.
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/df_game_hooks.h"

namespace uitest {

class FakeGameHooks final : public dfGameHooks {
 public:
  struct WrapCall {
    std::u16string text;
    int maxLineLength;
    int mode;
  };

  FakeGameHooks() : previous_(dfGameHooks::get_Instance()) { dfGameHooks::Install(this); }
  ~FakeGameHooks() override { dfGameHooks::Install(previous_); }
  FakeGameHooks(const FakeGameHooks&) = delete;
  FakeGameHooks& operator=(const FakeGameHooks&) = delete;

  bool get_HasSettings() const override { return hasSettings; }
  bool UsesCharacterWrap() const override { return characterWrap; }
  std::u16string WrapText(std::u16string_view text, int maxLineLength, int mode) override {
    wraps.push_back({std::u16string(text), maxLineLength, mode});
    return std::u16string(text) + wrapMark;
  }
  char16_t get_WrapSeparator() const override { return separator; }
  float GetDiagonalInches() const override { return diagonalInches; }

  bool hasSettings = true;
  bool characterWrap = false;
  // Appended by WrapText, so a test sees that the shown text went through it.
  std::u16string wrapMark = u"|wrapped";
  float diagonalInches = 6.0f;
  char16_t separator = u'`';
  std::vector<WrapCall> wraps;

 private:
  dfGameHooks* previous_;
};

}  // namespace uitest
