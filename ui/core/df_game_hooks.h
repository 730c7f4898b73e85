#pragma once
// What the toolkit asks of the game it runs in: whether the current language breaks
// lines by character, the game's word wrapper, and the screen's physical size. The
// game installs one at start-up; the toolkit never includes game headers. Until one is
// installed (or while the game's settings are not up yet) there are no settings and the
// screen counts as kDefaultDiagonalInches.
#include <string>
#include <string_view>

class dfGameHooks {
 public:
  // A phone-sized screen: what a drift tolerance scaled by the diagonal assumes when the
  // game cannot say.
  static constexpr float kDefaultDiagonalInches = 6.0f;

  virtual ~dfGameHooks() = default;

  // False until the game's settings manager has woken.
  virtual bool get_HasSettings() const = 0;
  // The current language wraps by character (false when no language is set).
  virtual bool UsesCharacterWrap() const = 0;
  // The game's word wrapper: lines of at most maxLineLength characters, greedy (mode 0)
  // or balanced (mode 1).
  virtual std::u16string WrapText(std::u16string_view text, int maxLineLength, int mode) = 0;
  // The character the language's texts carry where a line may break.
  virtual char16_t get_WrapSeparator() const = 0;
  // The screen diagonal in inches.
  virtual float GetDiagonalInches() const = 0;

  // The installed hooks, or null. Program configuration: installed once at start-up (tests
  // install theirs for their length) and never reset with a player.
  static dfGameHooks* get_Instance() { return instance_; }
  static void Install(dfGameHooks* hooks) { instance_ = hooks; }

  // Asked through the installed hooks, with the defaults above when there are none.
  static bool CharacterWrapActive() {
    return instance_ != nullptr && instance_->get_HasSettings() && instance_->UsesCharacterWrap();
  }
  static float DiagonalInches() {
    return instance_ != nullptr ? instance_->GetDiagonalInches() : kDefaultDiagonalInches;
  }

 private:
  static inline dfGameHooks* instance_ = nullptr;
};
