#pragma once
// An offscreen OpenGL context on Mesa's CPU rasterizer, with no display server, for tests
// that draw through the OpenGL renderer; null (with the reason) where none can be made.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/gl/offscreen_gl.h"

namespace engine::test {

inline std::unique_ptr<OffscreenGl> MakeOffscreenGl(int width, int height, std::string* why) {
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  ::setenv("EGL_PLATFORM", "surfaceless", 1);
  return OffscreenGl::Create(width, height, why);
}

}  // namespace engine::test
