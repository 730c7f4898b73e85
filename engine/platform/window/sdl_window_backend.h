#pragma once
// A desktop window for a run that is not headless. It shows every frame the software
// renderer draws, feeds the window's keyboard and mouse into engine::Input, quits the
// application when the window is closed, keeps engine::Screen at the window's size and
// paces frames to the player's frame step in real time.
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
#include "engine/render/software_renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInputBackend;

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
  // backend (while it is still engine::Input's), a close quits, a resize sets the screen.
  void PumpEvents();
  // Draws the current frame with the software renderer and shows it.
  void PresentFrame();
  // Shows `frame`, stretched to the window if their sizes differ. False (logged) when
  // the window system refused.
  bool Present(const Image& frame);

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  explicit SdlWindowBackend(SDL_Window* window);
  void HandleWindowEvent(const SDL_Event& event);
  void SetSize(int width, int height);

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
  SoftwareRenderer renderer_;
  Image frame_;
  bool presentFailureLogged_ = false;
};

}  // namespace engine
