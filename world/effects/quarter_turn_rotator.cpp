/*
 * Packs amount, easing, looping and delay into one argument set for the tween kit, and registers
 * Play with reflection so it can be found by name.
 */
#include "world/effects/quarter_turn_rotator.h"

#include <string>

#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_args.h"
#include "world/effects/effects_names.h"

void QuarterTurnRotator::Play() {
  engine::TweenArgs args;
  // The amount counts whole turns, so 0.25 is 90 degrees.
  args.Set(engine::TweenOption::kX, kTurns);
  args.Set(engine::TweenOption::kEase, engine::ToUtf16(effects_names::kQuarterTurnEase));
  args.Set(engine::TweenOption::kLoop, engine::ToUtf16(effects_names::kQuarterTurnLoop));
  args.Set(engine::TweenOption::kDelay, kDelay);
  engine::Tween::RotateBy(gameObject(), args);
}

ENGINE_REFLECT(QuarterTurnRotator, engine::Behaviour) { r.Method("Play", &QuarterTurnRotator::Play); }
