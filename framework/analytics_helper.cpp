/*
 * Wraps the engine's analytics call so that a std::exception thrown while sending becomes a log
 * line.
 */
#include "framework/analytics_helper.h"

#include <exception>

#include "engine/debug.h"
#include "engine/platform/analytics.h"

void AnalyticsHelper::SendCustomEvent(std::u16string_view eventName, const EventData& data) {
  try {
    engine::Analytics::CustomEvent(eventName, data);
  } catch (const std::exception& error) {
    engine::Debug::Log(error.what());
  }
}
