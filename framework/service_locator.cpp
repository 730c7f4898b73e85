/*
 * Builds the locator's table on first use and registers Clear once, so that a static reset empties
 * it.
 */
#include "framework/service_locator.h"

#include "engine/static_reset.h"

std::unordered_map<std::type_index, engine::Ref<engine::Object>>& ServiceLocator::Table() {
  static std::unordered_map<std::type_index, engine::Ref<engine::Object>> table;
  static const bool registered = (engine::StaticReset::Register(&ServiceLocator::Clear), true);
  (void)registered;
  return table;
}
