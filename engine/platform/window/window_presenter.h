#pragma once
// How a window shows its frames: through OpenGL in an SDL GL context of the window
// (OpenGL 3.3 core, or OpenGL ES 3.0 where only that is offered), or, where no context
// can be made, by drawing with the software renderer and copying the picture to the
// window's surface.
#include <memory>

#include "engine/render/frame_renderer.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/image.h"

struct SDL_Window;

namespace engine {

class WindowPresenter final : public FramePresenter {
 public:
  // Sets the context attributes a window made afterwards with SDL_WINDOW_OPENGL asks for.
  static void RequestGlAttributes();
  // For `window`, which must outlive the presenter.
  static std::unique_ptr<WindowPresenter> Create(SDL_Window* window);
  ~WindowPresenter() override;
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  bool usesGl() const { return context_ != nullptr; }

  // FramePresenter: draws the frame for the next Show.
  void Draw(const DrawList& list) override;
  bool ReadPixels(Image& out) override;

  // Puts the last drawn frame on the screen. False (logged once) when that failed.
  bool Show();
  // Shows `frame`, stretched to the window if their sizes differ.
  bool ShowImage(const Image& frame);

 private:
  explicit WindowPresenter(SDL_Window* window) : window_(window) {}
  bool MakeCurrent();
  bool Fail(const char* what);

  SDL_Window* window_;
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<GlRenderer> gl_;
  int glWidth_ = 0, glHeight_ = 0;  // what the last GL frame was drawn at
  Image frame_;                     // the software path's frame
  bool failureLogged_ = false;
};

}  // namespace engine
