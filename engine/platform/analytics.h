#pragma once
// The analytics service. The local stand-in records every custom event in the log and
// in a file of the persistent folder (one JSON object per line) and keeps them for
// inspection.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ordered_map.h"
#include "engine/value.h"

namespace engine {

enum class AnalyticsResult { Ok, InvalidData, NotInitialized };

class Analytics {
 public:
  static constexpr std::string_view kEventFileName = "analytics_events.jsonl";

  struct Event {
    std::u16string name;
    OrderedMap<std::u16string, Value> data;
  };

  // An empty name is refused as invalid data.
  static AnalyticsResult CustomEvent(std::u16string_view name, const OrderedMap<std::u16string, Value>& data);
  // Events sent this run, oldest first.
  static const std::vector<Event>& SentEvents();
  static void ClearSentEvents();
};

}  // namespace engine
