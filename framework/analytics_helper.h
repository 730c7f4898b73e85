#pragma once
// Guarded analytics: a custom event is sent and the service's answer ignored; a failure
// is logged and goes no further.
#include <string>
#include <string_view>

#include "engine/ordered_map.h"
#include "engine/value.h"

class AnalyticsHelper {
 public:
  using EventData = engine::OrderedMap<std::u16string, engine::Value>;
  static void SendCustomEvent(std::u16string_view eventName, const EventData& data);
};
