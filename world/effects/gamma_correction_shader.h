#pragma once
// The gamma effect's shader, registered under its name on first use: one image pass that
// raises each colour channel (0..1) of its source to the material's inverse-gamma
// property and keeps alpha. Drawn as a mesh it works on the target in place.
#include "engine/render/shader.h"

namespace gamma_correction_shader {

engine::Shader* Get();
// The property id of the exponent.
int InverseGammaId();

}  // namespace gamma_correction_shader
