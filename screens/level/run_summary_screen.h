#pragma once
// The end of a game: the ending text, three badges and the run's statistics in two
// blocks of label and value columns; an ending sound after a short delay. The first key
// or touch (not while a screen transition runs) fades out, and the screen resets the run
// statistics and returns to the menu.
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"
#include "engine/platform/device.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/text.h"
#include "engine/value.h"

class TextVariantPool;

class RunSummaryScreen : public engine::Behaviour {
 public:
  static constexpr float kFadeSeconds = 1.5f;
  static constexpr float kSoundDelay = 0.75f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Setup();
  void Continue();
  void LeaveToMenu();
  void ClearEndingText();
  void BuildSummary();
  // Adds "label: value" to a block: the label with its colon and the character after
  // it to the titles column, the rest to the values column.
  void AddStatLine(std::u16string_view format, std::span<const engine::Value> args, bool rightBlock);
  // Where a line splits into label and value: after the first colon and the character
  // following it, clamped to the line; a line without a colon splits after its first
  // character.
  static std::size_t SplitIndex(std::u16string_view line);
  // The ending sound's name for the current run, empty for none.
  static std::u16string PickEndingSound();

  bool get_Continued() const { return continued_; }

  // Scene data.
  void set_EndingTexts(TextVariantPool* value);
  void set_EndingText(engine::ui::Text* value) { endingText_ = value; }
  void set_Badges(engine::Behaviour* first, engine::Behaviour* second, engine::Behaviour* third) {
    firstBadge_ = first, secondBadge_ = second, thirdBadge_ = third;
  }
  void set_Columns(engine::ui::Text* leftTitles, engine::ui::Text* leftValues, engine::ui::Text* rightTitles,
                   engine::ui::Text* rightValues) {
    leftTitles_ = leftTitles, leftValues_ = leftValues, rightTitles_ = rightTitles, rightValues_ = rightValues;
  }
  void set_Music(engine::AudioSource* value) { music_ = value; }

 private:
  engine::Routine EndingSound();
  void OnOrientationChanged(engine::DeviceOrientation) { BuildSummary(); }

  engine::Ref<TextVariantPool> endingTexts_;
  engine::Ref<engine::ui::Text> endingText_;
  engine::Ref<engine::Behaviour> firstBadge_;
  engine::Ref<engine::Behaviour> secondBadge_;
  engine::Ref<engine::Behaviour> thirdBadge_;
  engine::Ref<engine::ui::Text> leftTitles_;
  engine::Ref<engine::ui::Text> rightTitles_;
  engine::Ref<engine::ui::Text> leftValues_;
  engine::Ref<engine::ui::Text> rightValues_;
  engine::Ref<engine::AudioSource> music_;
  bool continued_ = false;
};
