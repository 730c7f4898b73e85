/*
 * Cross-casts the watched behaviour to its condition; one without it raises nothing.
 */
#include "framework/condition_event_source.h"

void ConditionEventSource::Poll() {
  auto* condition = dynamic_cast<WatchedCondition*>(watched_.get());
  if (condition != nullptr && condition->IsConditionMet() && !Triggered.empty()) Triggered.Invoke(this);
}
