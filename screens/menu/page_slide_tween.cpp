/*
 * Slides a page's content along an offset. Play restarts the clock and Update advances it in
 * unscaled time; they and Reset hand a progress from 0 to 1 to Apply, the one place that moves the
 * content.
 */
#include "screens/menu/page_slide_tween.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"

void PageSlideTween::Configure(engine::ui::RectTransform* content, engine::Vector2 offset, bool shows, float seconds) {
  content_ = content;
  if (content != nullptr) rest_ = content->anchoredPosition();
  offset_ = offset;
  shows_ = shows;
  seconds_ = seconds;
}

void PageSlideTween::Play() {
  elapsed_ = 0.0f;
  playing_ = true;
  if (engine::ui::RectTransform* content = content_.get(); content != nullptr && shows_) {
    content->gameObject()->SetActive(true);
  }
  Apply(0.0f);
}

void PageSlideTween::Reset() {
  if (!playing_) return;
  playing_ = false;
  Apply(1.0f);
}

void PageSlideTween::Update() {
  if (!playing_) return;
  elapsed_ += engine::Time::unscaledDeltaTime();
  // A length of zero or less ends on the first update instead of dividing by it.
  const float t = seconds_ > 0.0f ? std::min(1.0f, elapsed_ / seconds_) : 1.0f;
  if (t >= 1.0f) playing_ = false;
  Apply(t);
}

void PageSlideTween::Apply(float t) {
  engine::ui::RectTransform* content = content_.get();
  if (content == nullptr) return;
  // At t = 0.5 eased is 0.75: a showing page is then 0.25 of the offset from rest, a hiding one
  // 0.75.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  const float away = shows_ ? 1.0f - eased : eased;
  content->set_anchoredPosition({rest_.x + offset_.x * away, rest_.y + offset_.y * away});
  if (!shows_ && t >= 1.0f) content->gameObject()->SetActive(false);
}
