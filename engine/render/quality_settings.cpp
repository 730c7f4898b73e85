/*
 * Limits both settings on assignment and restores their defaults through the static reset.
 */
#include "engine/render/quality_settings.h"

#include "engine/static_reset.h"

namespace engine {

namespace {
const bool kResetRegistered = (StaticReset::Register(&QualitySettings::Reset), true);
}  // namespace

void QualitySettings::set_shadowDistance(float value) { shadowDistance_ = value < 0.0f ? 0.0f : value; }

void QualitySettings::set_antiAliasing(int value) {
  // Rounds down to a step: 5 gives 4, while 1 or -3 gives 0.
  antiAliasing_ = value >= 8 ? 8 : value >= 4 ? 4 : value >= 2 ? 2 : 0;
}

void QualitySettings::Reset() {
  shadowDistance_ = kDefaultShadowDistance;
  antiAliasing_ = 0;
}

}  // namespace engine
