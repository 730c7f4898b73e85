#include "ui/controls/animation/df_easing_functions.h"

#include <array>
#include <memory>

#include "ui/core/df_exceptions.h"

const dfEasingFunctions::EasingFunction& dfEasingFunctions::GetFunction(dfEasingType type) {
  // Never freed: animated values keep references for the run of the program.
  static auto* cache = new std::array<std::unique_ptr<EasingFunction>, engine::Easing::kTypeCount>();
  const Formula formula = engine::Easing::ForType(static_cast<int>(type));
  if (formula == nullptr) throw NotImplementedException();
  auto& slot = (*cache)[static_cast<std::size_t>(type)];
  if (!slot) slot = std::make_unique<EasingFunction>(formula);
  return *slot;
}
