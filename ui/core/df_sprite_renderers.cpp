#include "ui/core/df_sprite_renderers.h"

#include <array>
#include <cstddef>

namespace {

// Zero-initialised before any registration runs, whatever the order of start-up.
std::array<dfSpriteRenderers::Renderer, 2> renderers{};

}  // namespace

bool dfSpriteRenderers::Register(Kind kind, Renderer renderer) {
  renderers[static_cast<std::size_t>(kind)] = renderer;
  return true;
}

dfSpriteRenderers::Renderer dfSpriteRenderers::Get(Kind kind) { return renderers[static_cast<std::size_t>(kind)]; }
