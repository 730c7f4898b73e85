/*
 * Registers the target's members under the names tweens look up; Watched reaches the same float as
 * Amount but also records each write.
 */
#include "tween_test_support.h"

#include "engine/reflection.h"

namespace tweentest {
using TweenTarget = Target;
}

using tweentest::TweenTarget;

ENGINE_REFLECT(TweenTarget, engine::Behaviour) {
  r.Field("Amount", &TweenTarget::Amount);
  r.Field("Tint", &TweenTarget::Tint);
  r.Field("Turn", &TweenTarget::Turn);
  r.Field("Place", &TweenTarget::Place);
  r.Property("Watched", &TweenTarget::get_Watched, &TweenTarget::set_Watched);
}
