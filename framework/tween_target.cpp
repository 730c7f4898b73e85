/*
 * Packs the offset, seconds and ease name into tween arguments, which MoveBy hands to the tween
 * kit.
 */
#include "framework/tween_target.h"

#include "engine/tween/tween.h"

engine::TweenArgs TweenTarget::MoveArgs() const {
  using engine::TweenOption;
  engine::TweenArgs args{{TweenOption::kX, position_.x},
                         {TweenOption::kY, position_.y},
                         {TweenOption::kZ, position_.z},
                         {TweenOption::kTime, value_}};
  // Set only when there is a name, so the kit never receives an empty ease.
  if (!text_.empty()) args.Set(TweenOption::kEase, engine::Value(text_));
  return args;
}

void TweenTarget::MoveBy(engine::GameObject* target) const { engine::Tween::MoveBy(target, MoveArgs()); }
