#pragma once
// The notification of the toolkit's playables (tweens, tween groups, sprite animations):
// one argument, the component that raises it. Combined and removed like every other
// toolkit event.
#include "engine/component.h"
#include "engine/event.h"

using dfTweenNotification = engine::Event<engine::Component*>;
