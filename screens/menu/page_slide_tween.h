#pragma once
// The menu scene's page tween: slides a page's content in from an offset (showing it
// first) or out to it (hiding it at the end), over real time on an ease-out curve. Reset
// jumps to the end state, which is how a skipped page tween finishes at once.
#include <string>

#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"
#include "ui/tweens/df_playable_base.h"


class PageSlideTween final : public dfPlayableBase {
 public:
  const std::u16string& get_TweenName() const override { return tweenName_; }
  void set_TweenName(std::u16string value) override { tweenName_ = std::move(value); }
  bool get_IsPlaying() const override { return playing_; }
  void Play() override;
  void Run() override { Play(); }
  void Stop() override { playing_ = false; }
  void Reset() override;

  void Update() override;

  // Scene data: the content moved and shown or hidden, its rest position, the offset it
  // slides from or to, whether this tween shows (else hides), and its length.
  void Configure(engine::ui::RectTransform* content, engine::Vector2 offset, bool shows, float seconds);

 private:
  void Apply(float t);

  std::u16string tweenName_;
  engine::Ref<engine::ui::RectTransform> content_;
  engine::Vector2 rest_;
  engine::Vector2 offset_;
  bool shows_ = true;
  float seconds_ = 0.3f;
  float elapsed_ = 0.0f;
  bool playing_ = false;
};
