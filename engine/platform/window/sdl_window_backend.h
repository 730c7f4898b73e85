#pragma once
// A desktop window for a run that is not headless. It shows every frame (drawn through
// OpenGL where the window has a context, else by the software renderer), feeds the
// window's keyboard and mouse into engine::Input, quits the application when the window
// is closed, keeps engine::Screen at the window's drawable size (in pixels, so a HiDPI
// display draws sharp) and the display's dots per inch, tells every behaviour when the
// window loses or regains focus (OnApplicationFocus) or is minimised and restored
// (OnApplicationPause), toggles desktop fullscreen on F11 and Alt+Enter, and paces frames
// to the player's frame step in real time.
//
// Create returns null (after logging why) when no window can be opened, so the caller
// falls back to a headless run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/window/frame_pacer.h"
#include "engine/player.h"
#include "engine/render/image.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInputBackend;
class WindowPresenter;

class SdlWindowBackend {
 public:
  // Opens a window of the screen's current size (engine::Screen).
  static std::unique_ptr<SdlWindowBackend> Create(std::string_view title);

  ~SdlWindowBackend();
  SdlWindowBackend(const SdlWindowBackend&) = delete;
  SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

  // Makes `player` run on this window: the window's input becomes engine::Input's
  // backend, events are taken in at the start of each frame and the finished frame is
  // shown and paced at its end. Attach once; the window must outlive the run or be
  // destroyed first, which undoes all of it.
  void Attach(Player& player);

  // Takes in the events waiting in the window system's queue: input goes to the input
  // backend (while it is still engine::Input's), a close quits, a resize sets the screen,
  // focus and minimising reach every behaviour.
  void PumpEvents();
  // Switches between a window and desktop fullscreen (what F11 and Alt+Enter do).
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Shows the frame the render phase drew (see FrameRenderer).
  void PresentFrame();
  // Shows `frame`, stretched to the window if their sizes differ. False (logged) when
  // the window system refused.
  bool Present(const Image& frame);

  // The drawable size in pixels (the screen's size); on a HiDPI display larger than the
  // window's size in the window system's units.
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Window* sdlWindow() const { return window_; }
  // Whether frames are drawn through OpenGL (else in software).
  bool usesGl() const;

 private:
  explicit SdlWindowBackend(SDL_Window* window);
  void HandleWindowEvent(const SDL_Event& event);
  // True for the keys that toggle fullscreen, which the game then does not see.
  bool HandleFullscreenKey(const SDL_Event& event);
  // Reads the window's sizes and display density back from SDL.
  void RefreshSize();
  void RefreshDpi();
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  Player* TargetPlayer() const;

  SDL_Window* window_ = nullptr;
  std::uint32_t windowId_ = 0;
  int width_ = 0;
  int height_ = 0;
  SdlInputBackend* LiveInput();

  // Held here until Attach hands it to engine::Input.
  std::unique_ptr<SdlInputBackend> detachedInput_;
  Player* player_ = nullptr;
  Player::HookId eventsHook_ = 0;
  Player::HookId pollHook_ = 0;
  Player::HookId presentHook_ = 0;
  std::unique_ptr<FramePacer> pacer_;
  std::unique_ptr<WindowPresenter> presenter_;
  bool fullscreen_ = false;
  // What the behaviours were last told, so a repeated window event is no second call.
  bool paused_ = false;
  bool focused_ = true;
};

}  // namespace engine
