/*
 * Turns each custom event into one JSON line, which goes to the log and is appended to a file, and
 * keeps a copy of the event in a process-wide list until it is cleared.
 */
#include "engine/platform/analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/text/utf16.h"

namespace engine {
namespace {

std::vector<Analytics::Event>& Sent() {
  // Built on first use, so it is ready even for a caller running during static initialization.
  static std::vector<Analytics::Event> sent;
  return sent;
}

nlohmann::json ToJson(const Value& value) {
  switch (value.type()) {
    case ValueType::Bool: return value.AsBool();
    case ValueType::Int: return value.AsInt();
    case ValueType::Float: return value.AsFloat();
    case ValueType::Double: return value.AsDouble();
    case ValueType::Text: return ToUtf8(value.AsText());
    case ValueType::Empty: return nullptr;
    // Types without a direct JSON counterpart here are stored as their text form.
    default: return ToUtf8(value.ToText());
  }
}

}  // namespace

AnalyticsResult Analytics::CustomEvent(std::u16string_view name, const OrderedMap<std::u16string, Value>& data) {
  if (name.empty()) return AnalyticsResult::InvalidData;
  nlohmann::json line = {{"event", ToUtf8(name)}, {"data", nlohmann::json::object()}};
  for (const auto& [key, value] : data) line["data"][ToUtf8(key)] = ToJson(value);
  const std::string text = line.dump();
  Debug::Log("Analytics: " + text);
  // Not player data: an append that a crash cuts short loses only the last record.
  std::ofstream file(Application::persistentDataPath() / kEventFileName, std::ios::app);
  // A file that cannot be opened is passed over: the event is still kept in memory and the result
  // is still Ok.
  if (file) file << text << '\n';
  Sent().push_back(Event{std::u16string(name), data});
  return AnalyticsResult::Ok;
}

const std::vector<Analytics::Event>& Analytics::SentEvents() { return Sent(); }

void Analytics::ClearSentEvents() { Sent().clear(); }

}  // namespace engine
