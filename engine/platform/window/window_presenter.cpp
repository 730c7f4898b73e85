/*
 * Draws a frame and puts it on an SDL window by one of two paths, chosen once in Create and told
 * apart everywhere by whether context_ is null. With a context, Draw renders into the back buffer
 * and Show swaps it. Without one, Draw fills frame_ and Show passes it to ShowImage, which copies
 * it to the window's surface. ReadPixels belongs between Draw and Show, since a swap leaves the
 * back buffer's contents undefined.
 */
#include "engine/platform/window/window_presenter.h"

#include <SDL.h>

#include <string>

#include "engine/debug.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_driver.h"

namespace engine {

// SDL keeps these globally and picks the window's pixel format from them, so they must be set
// before SDL_CreateWindow.
void WindowPresenter::RequestGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Never returns null: each failure on the way leaves context_ null, which selects the software
// path.
std::unique_ptr<WindowPresenter> WindowPresenter::Create(SDL_Window* window) {
  std::unique_ptr<WindowPresenter> presenter(new WindowPresenter(window));
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) return presenter;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  bool es = false;
  if (context == nullptr) {
    // Copied now because the second attempt may overwrite SDL's error text.
    std::string why = SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    context = SDL_GL_CreateContext(window);
    es = context != nullptr;
    if (context == nullptr) {
      Debug::Log("No OpenGL context for the window (" + why + "); frames are drawn in software");
      return presenter;
    }
  }
  presenter->context_ = context;
  KeepGlDriverLoaded();
  std::string why;
  presenter->gl_ = GlRenderer::Create(es, &why);
  if (presenter->gl_ == nullptr) {
    Debug::Log("OpenGL cannot draw the frames (" + why + "); frames are drawn in software");
    // The context goes too, so that usesGl and every later call agree on the software path.
    SDL_GL_DeleteContext(context);
    presenter->context_ = nullptr;
    return presenter;
  }
  // The frame pacer spaces the frames; waiting for the display as well would halve the rate.
  SDL_GL_SetSwapInterval(0);
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Debug::Log(std::string("Frames are drawn with OpenGL") + (es ? " ES" : "") + " on " + (name != nullptr ? name : "?"));
  return presenter;
}

WindowPresenter::~WindowPresenter() {
  if (context_ != nullptr) {
    MakeCurrent();
    // The renderer goes while its context is still current, because GL objects can only be deleted
    // through a live context.
    gl_.reset();
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
}

bool WindowPresenter::MakeCurrent() {
  return SDL_GL_GetCurrentContext() == context_ || SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

// Always returns false so callers can return it directly. One flag covers every reason, so a later
// failure of another kind is not logged.
bool WindowPresenter::Fail(const char* what) {
  // Once: a window that cannot show one frame usually cannot show the next either.
  if (!failureLogged_) Debug::LogError(std::string("Cannot show the frame: ") + what + ": " + SDL_GetError());
  failureLogged_ = true;
  return false;
}

void WindowPresenter::Draw(const DrawList& list) {
  if (context_ == nullptr) {
    FrameRenderer::softwareRenderer().Render(list, frame_);
    return;
  }
  if (!MakeCurrent()) return;
  gl_->Render(list, 0);
  glWidth_ = list.width();
  glHeight_ = list.height();
}

bool WindowPresenter::ReadPixels(Image& out) {
  if (context_ == nullptr) {
    if (frame_.empty()) return false;
    out = frame_;
    return true;
  }
  // A zero width means no GL frame has been drawn yet.
  if (glWidth_ == 0 || !MakeCurrent()) return false;
  // The back buffer still holds the frame until it is swapped.
  glReadBuffer(GL_BACK);
  gl_->ReadPixels(0, glWidth_, glHeight_, out);
  return true;
}

bool WindowPresenter::Show() {
  if (context_ == nullptr) return ShowImage(frame_);
  if (!MakeCurrent()) return Fail("context");
  SDL_GL_SwapWindow(window_);
  return true;
}

bool WindowPresenter::ShowImage(const Image& frame) {
  if (frame.empty()) return false;
  if (context_ != nullptr) {
    if (!MakeCurrent()) return Fail("context");
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    gl_->DrawImage(frame, 0, width, height);
    SDL_GL_SwapWindow(window_);
    return true;
  }
  // Fetched anew for each frame, because a resize invalidates the earlier surface.
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return Fail("no window surface");
  // SDL only reads the source of a blit, so the frame's bytes stay untouched.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(frame.bytes()), frame.width(),
                                                           frame.height(), 32, frame.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (source == nullptr) return Fail("no frame surface");
  // A surface with alpha blends by default: a red of 200 at alpha 128 over black would show as
  // about 100. Copying outright keeps it at 200.
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  const bool sameSize = frame.width() == target->w && frame.height() == target->h;
  const int blitted = sameSize ? SDL_BlitSurface(source, nullptr, target, nullptr)
                               : SDL_BlitScaled(source, nullptr, target, nullptr);
  // Freed before the result is checked, so a failed blit leaks nothing; the pixels still belong to
  // the frame.
  SDL_FreeSurface(source);
  if (blitted != 0) return Fail("blit");
  if (SDL_UpdateWindowSurface(window_) != 0) return Fail("update");
  return true;
}

}  // namespace engine
