#pragma once
// Reporting a recognised gesture: its event first, then its named message to the components
// of its object with the gesture as the only argument; nothing more once a handler
// destroyed the gesture.
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/value.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_reflection_extensions.h"

template <class G>
bool dfReportGesture(G* gesture, engine::Event<G*>& event, const char* message) {
  const dfLivenessGuard guard(gesture);
  event.Invoke(gesture);
  if (!guard) return false;
  const engine::Value args[] = {engine::Value(gesture)};
  dfReflectionExtensions::Signal(gesture->gameObject(), message, args);
  return static_cast<bool>(guard);
}
