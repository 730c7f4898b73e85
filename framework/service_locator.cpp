#include "framework/service_locator.h"

std::unordered_map<std::type_index, engine::Ref<engine::Object>>& ServiceLocator::Table() {
  static std::unordered_map<std::type_index, engine::Ref<engine::Object>> table;
  return table;
}
