#pragma once
// The highlighting's five shaders, registered under their names on first use with what
// the renderer runs for them:
// - opaque and alpha-tested highlight: each drawn pixel takes the highlight colour
//   (premultiplied by its alpha), with no lighting and no vertex colours; a depth-test
//   value of 8 draws through whatever lies in front;
// - blur: four taps at the global blur offset (in source texels) around each pixel,
//   averaged and strengthened by the material's intensity;
// - cut: over the highlight buffer, clears the pixels the highlighted shapes cover and
//   puts the blurred glow (from the global blurred texture) everywhere else, so only the
//   outline stays;
// - composite: lays the highlight buffer (global texture) over the camera's picture.
#include "engine/render/shader.h"

namespace highlight_shaders {

engine::Shader* Opaque();
engine::Shader* AlphaTested();
engine::Shader* Blur();
engine::Shader* Cut();
engine::Shader* Composite();

}  // namespace highlight_shaders
