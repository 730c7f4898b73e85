#pragma once
// An OpenGL context with no window, through EGL: a surfaceless display where the driver
// offers one (Mesa does), drawing into a framebuffer object of a fixed size. For tests
// and benchmarks that draw through OpenGL without a display.
#include <memory>
#include <string>

namespace engine {

class OffscreenGl {
 public:
  // A current context of OpenGL 3.3 core (or OpenGL ES 3.0 when only that is offered)
  // with a width x height RGBA8 framebuffer with depth bound. Null, with the reason in
  // `error`, when none can be made.
  static std::unique_ptr<OffscreenGl> Create(int width, int height, std::string* error = nullptr);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  bool isEs() const { return es_; }
  unsigned framebuffer() const { return framebuffer_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The driver's name for itself (GL_RENDERER), e.g. "llvmpipe (...)".
  std::string rendererName() const;

 private:
  OffscreenGl() = default;

  void* display_ = nullptr;
  void* context_ = nullptr;
  bool es_ = false;
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
