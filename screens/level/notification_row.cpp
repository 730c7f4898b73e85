/*
 * Shows one item's icon and moves it between slots, either at once or by a coroutine that eases
 * towards the target each frame. Leaving is driven by messages: PlayOutro only starts the tween,
 * and the row destroys its object when that tween reports completion.
 */
#include "screens/level/notification_row.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "ui/tweens/df_tween_component_base.h"

void NotificationRow::Setup(ItemData* item, engine::Transform* parent, bool playIntro) {
  item_ = item;
  const std::string name = engine::ToUtf8(item->get_Id());
  // The atlas names item icons by the item's icon name, not by its id.
  icon_->set_sprite(iconAtlas_ ? iconAtlas_->GetSprite(engine::ToUtf8(item->get_IconName())) : nullptr);
  transform()->SetParent(parent, false);
  transform()->set_position(parent->position());
  gameObject()->set_name(name);
  if (playIntro && introTween_) introTween_->Play();
}

void NotificationRow::MoveToSlot(int count, int index, bool animated) {
  // Ends a glide still under way, which would otherwise keep pulling the rect to its old slot.
  StopAllCoroutines();
  const float n = static_cast<float>(count);
  // The count must be above zero. Up to 15 rows keep scale 1; 30 rows give 0.5, so slots are 45
  // wide and the strip stays 1350. Only the spacing shrinks, not the icons.
  const float scale = std::min(1.0f, kFullSizeRows / n);
  const float width = rect_->sizeDelta().x;
  // With 3 rows and a rect 90 wide, the slots land at x = -90, 0 and 90; y is kept.
  const engine::Vector2 target(scale * kSlotWidth * static_cast<float>(index) - scale * kSlotWidth * n / 2.0f +
                                   width / 2.0f,
                               rect_->anchoredPosition().y);
  if (animated) {
    StartCoroutine(Glide(target));
  } else {
    rect_->set_anchoredPosition(target);
  }
}

void NotificationRow::PlayOutro() {
  if (outroTween_) outroTween_->Play();
}

void NotificationRow::DestroySelf() { engine::Object::Destroy(gameObject()); }

void NotificationRow::TweenCompleted(engine::Component* playable) {
  // The intro reports here too, so only the outro may destroy the row. The null test matters when
  // no outro is set, as null would then equal null.
  if (playable != nullptr && playable == outroTween_.get()) DestroySelf();
}

engine::Routine NotificationRow::Glide(engine::Vector2 target) {
  // SmoothDamp carries its speed in this field from frame to frame; each glide starts from rest.
  glideVelocity_ = engine::Vector3(0.0f, 0.0f, 0.0f);
  const engine::Vector3 goal(target.x, target.y, 0.0f);
  while (engine::Vector2::Distance(rect_->anchoredPosition(), target) > kGlideStopDistance) {
    const engine::Vector2 at = rect_->anchoredPosition();
    const engine::Vector3 next = engine::Vector3::SmoothDamp(engine::Vector3(at.x, at.y, 0.0f), goal, glideVelocity_,
                                                             kGlideSmoothTime);
    rect_->set_anchoredPosition(engine::Vector2(next.x, next.y));
    co_await engine::NextFrame{};
  }
}

// Registers the handler under the toolkit's completion message name, so it can be found by that
// name.
ENGINE_REFLECT(NotificationRow, engine::Behaviour) {
  r.Method(std::string(dfTweenComponentBase::Messages::Completed), &NotificationRow::TweenCompleted);
}
