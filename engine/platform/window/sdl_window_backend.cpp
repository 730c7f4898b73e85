#include "engine/platform/window/sdl_window_backend.h"

#include <SDL.h>

#include <string>
#include <thread>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/input/input.h"
#include "engine/platform/window/sdl_input_backend.h"
#include "engine/platform/window/window_presenter.h"
#include "engine/render/frame_renderer.h"
#include "engine/screen.h"

#if defined(__SANITIZE_ADDRESS__)
// libdbus, which SDL's video start-up uses, keeps one allocation until dbus_shutdown,
// which SDL never calls; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace engine {

namespace {
// The last user of SDL also lets go of what SDL holds for itself (its bus connection,
// its hints), so a run ends with nothing left allocated.
void ReleaseVideo() {
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}
}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(std::string_view title) {
  // When the frame is drawn on the CPU, copying it needs no graphics driver (and its
  // threads and start-up), so the window system's plain framebuffer is asked for. The
  // environment variable of the same name still overrides this.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Debug::LogError(std::string("Cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  // Gamepads report through the window's events (their input goes to the input backend);
  // a machine without the subsystem plays on with keyboard and mouse.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Debug::LogWarning(std::string("No gamepads: ") + SDL_GetError());
  }
  // SDL falls back to drivers that show nothing when there is no display; such a
  // "window" would only slow a run down to real time, so it counts as none unless
  // SDL_VIDEODRIVER asked for that driver by name (as the tests do).
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || std::string(asked).find(driver) == std::string::npos)) {
    Debug::LogError("Cannot open a window: no display to show it on (only the \"" + driver + "\" video driver started)");
    ReleaseVideo();
    return nullptr;
  }
  const std::string titleText(title);
  // An OpenGL window first; a driver without OpenGL still gives a plain one.
  WindowPresenter::RequestGlAttributes();
  const Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window = SDL_CreateWindow(titleText.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        Screen::width(), Screen::height(), flags | SDL_WINDOW_OPENGL);
  if (window == nullptr) {
    window = SDL_CreateWindow(titleText.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::width(),
                              Screen::height(), flags);
  }
  if (window == nullptr) {
    Debug::LogError(std::string("Cannot open a window: ") + SDL_GetError());
    ReleaseVideo();
    return nullptr;
  }
  Debug::Log("Window opened on the \"" + driver + "\" video driver");
  return std::unique_ptr<SdlWindowBackend>(new SdlWindowBackend(window));
}

SdlWindowBackend::SdlWindowBackend(SDL_Window* window)
    : window_(window),
      windowId_(SDL_GetWindowID(window)),
      detachedInput_(std::make_unique<SdlInputBackend>()),
      presenter_(WindowPresenter::Create(window)) {
  // The window manager may not have granted the size asked for.
  RefreshSize();
  RefreshDpi();
}

SdlWindowBackend::~SdlWindowBackend() {
  if (player_ != nullptr && Player::current() == player_) {
    player_->RemoveFrameHook(eventsHook_);
    player_->RemoveFrameHook(pollHook_);
    player_->RemoveFrameHook(presentHook_);
  }
  if (FrameRenderer::presenter() == presenter_.get()) FrameRenderer::SetPresenter(nullptr);
  presenter_.reset();
  // Nothing feeds a window's input once the window is gone.
  if (detachedInput_ == nullptr && dynamic_cast<SdlInputBackend*>(Input::backend()) != nullptr) {
    Input::SetBackend(nullptr);
  }
  SDL_DestroyWindow(window_);
  ReleaseVideo();
}

void SdlWindowBackend::Attach(Player& player) {
  if (player_ != nullptr) {
    Debug::LogError("SdlWindowBackend::Attach: the window already runs a player");
    return;
  }
  player_ = &player;
  pacer_ = std::make_unique<FramePacer>(
      std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(player.options().frameStep)));
  if (detachedInput_ != nullptr) Input::SetBackend(std::move(detachedInput_));
  FrameRenderer::SetPresenter(presenter_.get());
  // Added in this order so the events of a frame reach the input poll of the same frame.
  eventsHook_ = player.AddFrameHook(FramePhase::Input, [this] { PumpEvents(); });
  pollHook_ = Input::InstallPollHook(player);
  presentHook_ = player.AddFrameHook(FramePhase::EndOfFrame, [this] {
    PresentFrame();
    const FramePacer::Clock::duration wait = pacer_->NextWait(FramePacer::Clock::now());
    if (wait > FramePacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
  });
}

SdlInputBackend* SdlWindowBackend::LiveInput() {
  if (detachedInput_ != nullptr) return detachedInput_.get();
  // A test or a replay may have put another backend in its place.
  return dynamic_cast<SdlInputBackend*>(Input::backend());
}

void SdlWindowBackend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.windowID == windowId_) HandleWindowEvent(event);
        break;
      case SDL_KEYDOWN:
        if (HandleFullscreenKey(event)) break;
        [[fallthrough]];
      default:
        if (SdlInputBackend* input = LiveInput()) input->HandleEvent(event);
        break;
    }
  }
}

bool SdlWindowBackend::HandleFullscreenKey(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  if (key != SDLK_F11 && !(alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) return false;
  // A held key repeats: one toggle per press.
  if (event.key.repeat == 0) ToggleFullscreen();
  return true;
}

void SdlWindowBackend::ToggleFullscreen() {
  const bool wanted = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogWarning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = wanted;
  // The size-changed event follows; reading it now keeps the screen right meanwhile.
  RefreshSize();
}

Player* SdlWindowBackend::TargetPlayer() const { return player_ != nullptr ? player_ : Player::current(); }

void SdlWindowBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (Player* player = TargetPlayer()) player->SendApplicationPause(paused);
}

void SdlWindowBackend::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (Player* player = TargetPlayer()) player->SendApplicationFocus(focused);
}

void SdlWindowBackend::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      RefreshSize();
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      RefreshDpi();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (SdlInputBackend* input = LiveInput()) input->ReleaseAll();
      SetFocused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetFocused(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      SetPaused(false);
      break;
    default:
      break;
  }
}

void SdlWindowBackend::RefreshSize() {
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  int pixelWidth = 0;
  int pixelHeight = 0;
  SDL_GetWindowSizeInPixels(window_, &pixelWidth, &pixelHeight);
  if (pixelWidth <= 0 || pixelHeight <= 0) {
    pixelWidth = windowWidth;
    pixelHeight = windowHeight;
  }
  width_ = pixelWidth;
  height_ = pixelHeight;
  Screen::SetResolution(pixelWidth, pixelHeight, fullscreen_);
  // Mouse events come in window units; the input backend scales them to these pixels.
  if (SdlInputBackend* input = LiveInput()) input->SetWindowSize(windowWidth, windowHeight);
}

void SdlWindowBackend::RefreshDpi() {
  const int display = SDL_GetWindowDisplayIndex(window_);
  float diagonal = 0.0f;
  // Drivers that cannot tell (dummy, some virtual displays) leave it unknown: 0.
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) diagonal = 0.0f;
  Screen::SetDpi(diagonal);
}

bool SdlWindowBackend::usesGl() const { return presenter_->usesGl(); }

void SdlWindowBackend::PresentFrame() { presenter_->Show(); }

bool SdlWindowBackend::Present(const Image& frame) { return presenter_->ShowImage(frame); }

}  // namespace engine
