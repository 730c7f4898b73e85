/*
 * Start launches a single delayed move relative to the object's own place, so it ends 2 units from
 * wherever the scene put it.
 */
#include "screens/level/nudge_on_start.h"

#include "engine/tween/tween.h"
#include "screens/level/level_screen_names.h"

void NudgeOnStart::Start() {
  using engine::TweenOption;
  engine::Tween::MoveBy(gameObject(), engine::TweenArgs{{TweenOption::kX, kDistance},
                                                        {TweenOption::kDelay, kDelay},
                                                        {TweenOption::kEase, engine::Value(kNudgeEase)}});
}
