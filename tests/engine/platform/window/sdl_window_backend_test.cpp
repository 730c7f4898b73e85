#include "engine/platform/window/sdl_window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/behaviour.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/platform/window/sdl_input_backend.h"
#include "engine/player.h"
#include "engine/render/image.h"
#include "engine/screen.h"

namespace engine {
namespace {

// SDL's "dummy" video driver opens windows in memory, so these run without a display.
class SdlWindowBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Screen::SetResolution(64, 48);
    Input::Reset();
    Debug::SetEchoToStderr(false);
    listener = Debug::AddListener([this](LogType type, const std::string& message) {
      if (type == LogType::Error) errors.push_back(message);
    });
  }
  void TearDown() override {
    Debug::RemoveListener(listener);
    Debug::SetEchoToStderr(true);
    Input::Reset();
  }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static void PushWindowEvent(const SdlWindowBackend& window, SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    event.window.windowID = SDL_GetWindowID(window.sdlWindow());
    event.window.data1 = data1;
    event.window.data2 = data2;
    Push(event);
  }
  static void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    Push(event);
  }
  static PlayerOptions WindowedOptions() {
    PlayerOptions options;
    options.frameStep = 0.001;  // keeps the real-time pacing short
    options.headless = false;
    return options;
  }

  // The window's pixel at (x, y), y from the top.
  static Rgba8 WindowPixel(const SdlWindowBackend& window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window.sdlWindow());
    if (surface == nullptr) return {};
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Rgba8 colour;
    SDL_GetRGBA(value, surface->format, &colour.r, &colour.g, &colour.b, &colour.a);
    return colour;
  }

  Debug::ListenerToken listener = 0;
  std::vector<std::string> errors;
};

TEST_F(SdlWindowBackendTest, CreationFailureReturnsNullLogsAndLeavesSdlUsable) {
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_EQ(SdlWindowBackend::Create("test"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Cannot open a window"), std::string::npos);
  EXPECT_EQ(Input::backend(), nullptr);
  EXPECT_EQ(Screen::width(), 64);

  // Nothing was left half started: a later attempt with a working driver succeeds.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_NE(SdlWindowBackend::Create("test"), nullptr);
}

TEST_F(SdlWindowBackendTest, ADriverThatShowsNothingCountsAsNoWindowUnlessAskedFor) {
  // No display of any kind: SDL can only start a driver that draws nowhere.
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("XDG_RUNTIME_DIR");
  auto window = SdlWindowBackend::Create("test");
  if (window != nullptr) {
    const std::string driver = SDL_GetCurrentVideoDriver();
    ASSERT_NE(driver, "offscreen");
    ASSERT_NE(driver, "dummy");
    GTEST_SKIP() << "this machine has a display device of its own (" << driver << ")";
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no display"), std::string::npos) << errors[0];
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(SdlWindowBackendTest, OpensAtTheScreenSizeAndFollowsResizes) {
  Screen::SetResolution(320, 200);
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(window->width(), 320);
  EXPECT_EQ(window->height(), 200);

  std::vector<std::pair<int, int>> announced;
  const auto token = Screen::resolutionChanged().AddListener([&](int w, int h) { announced.emplace_back(w, h); });
  // A real resize: the driver queues the window's resize events, as a user's drag does.
  SDL_SetWindowSize(window->sdlWindow(), 640, 480);
  window->PumpEvents();
  EXPECT_EQ(window->width(), 640);
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 480);
  // Announced once, though the driver sends both a resized and a size-changed event.
  EXPECT_EQ(announced, (std::vector<std::pair<int, int>>{{640, 480}}));
  Screen::resolutionChanged().RemoveListener(token);
}

// Focus and minimising reach OnApplicationFocus / OnApplicationPause of every live
// behaviour, once per change.
TEST_F(SdlWindowBackendTest, FocusAndMinimisingReachEveryBehaviour) {
  struct AppProbe : Behaviour {
    void OnApplicationFocus(bool focused) override { log->push_back(focused ? "focus" : "focus lost"); }
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "paused" : "resumed"); }
    std::vector<std::string>* log = nullptr;
  };
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  Player player(WindowedOptions());
  window->Attach(player);
  std::vector<std::string> first;
  std::vector<std::string> second;
  GameObject::Create("a")->AddComponent<AppProbe>()->log = &first;
  GameObject::Create("b")->AddComponent<AppProbe>()->log = &second;

  PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(*window, SDL_WINDOWEVENT_MINIMIZED);
  player.Step();
  PushWindowEvent(*window, SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
  player.Step();
  const std::vector<std::string> expected{"focus lost", "paused", "resumed", "focus"};
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
  player.Shutdown();
}

TEST_F(SdlWindowBackendTest, EscapeRaisesTheBackButton) {
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  Player player(WindowedOptions());
  window->Attach(player);
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  player.Step();
  EXPECT_TRUE(Input::GetButtonDown(Input::kBackButton));
  EXPECT_TRUE(Input::GetButton(Input::kBackButton));
  EXPECT_FALSE(Input::GetButtonUp(Input::kBackButton));
  PushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  player.Step();
  EXPECT_TRUE(Input::GetButtonUp(Input::kBackButton));
  EXPECT_FALSE(Input::GetButton(Input::kBackButton));
  player.Step();
  EXPECT_FALSE(Input::GetButtonUp(Input::kBackButton));
  player.Shutdown();
}

// Through the window's event pump, as a player types: text, a held key's repeats and the
// wheel reach the game alongside the keys the window keeps for itself.
TEST_F(SdlWindowBackendTest, TypedTextKeyRepeatAndTheWheelReachTheGame) {
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  Player player(WindowedOptions());
  window->Attach(player);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strncpy(text.text.text, "ok", sizeof text.text.text - 1);
  Push(text);
  PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  player.Step();
  EXPECT_EQ(Input::inputString(), u"ok");
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));

  // The repeat of a held key types again but is no new press.
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.keysym.sym = SDLK_BACKSPACE;
  repeat.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  repeat.key.repeat = 1;
  Push(repeat);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2.0f;
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(wheel);
  player.Step();
  EXPECT_EQ(Input::inputString(), u"");
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
  EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kMouseScrollWheel), 2.0f);
  player.Step();
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0.0f);
  player.Shutdown();
}

TEST_F(SdlWindowBackendTest, F11AndAltEnterToggleDesktopFullscreenUnseenByTheGame) {
  struct Case {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
  };
  const Case cases[] = {{"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE},
                        {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT}};
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  Player player(WindowedOptions());
  window->Attach(player);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool expected : {true, false}) {
      PushKey(SDL_KEYDOWN, c.sym, c.scancode, c.mod);
      player.Step();
      EXPECT_EQ(window->fullscreen(), expected);
      EXPECT_EQ(Screen::fullScreen(), expected);
      EXPECT_EQ((SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
                expected);
      EXPECT_FALSE(Input::anyKeyDown());
      EXPECT_TRUE(Input::inputString().empty());
      PushKey(SDL_KEYUP, c.sym, c.scancode, c.mod);
      player.Step();
    }
  }
  // A plain Return is the game's.
  PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
  player.Step();
  EXPECT_FALSE(window->fullscreen());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  player.Shutdown();
}

TEST_F(SdlWindowBackendTest, PresentShowsTheFrameAndStretchesAnotherSize) {
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  Image frame(64, 48, Rgba8{0, 0, 255, 255});
  frame.at(0, 0) = Rgba8{255, 0, 0, 255};
  frame.at(63, 47) = Rgba8{0, 255, 0, 255};
  ASSERT_TRUE(window->Present(frame));
  EXPECT_EQ(WindowPixel(*window, 0, 0), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(WindowPixel(*window, 63, 47), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(WindowPixel(*window, 30, 20), (Rgba8{0, 0, 255, 255}));

  // A half-size frame fills the whole window.
  Image small(32, 24, Rgba8{255, 255, 0, 255});
  ASSERT_TRUE(window->Present(small));
  EXPECT_EQ(WindowPixel(*window, 0, 0), (Rgba8{255, 255, 0, 255}));
  EXPECT_EQ(WindowPixel(*window, 63, 47), (Rgba8{255, 255, 0, 255}));

  EXPECT_FALSE(window->Present(Image()));
  EXPECT_TRUE(errors.empty());
}

TEST_F(SdlWindowBackendTest, ClosingTheWindowQuitsTheApplication) {
  struct Case {
    const char* name;
    bool windowClose;
  };
  const Case cases[] = {{"quit event", false}, {"window close", true}};
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::ClearQuitRequest();
    if (c.windowClose) {
      PushWindowEvent(*window, SDL_WINDOWEVENT_CLOSE);
    } else {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      Push(quit);
    }
    window->PumpEvents();
    EXPECT_TRUE(Application::isQuitRequested());
  }
  Application::ClearQuitRequest();
}

TEST_F(SdlWindowBackendTest, AttachedPlayerSeesTheWindowsInputInTheSameFrame) {
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  PlayerOptions options;
  options.frameStep = 0.001;  // keeps the real-time pacing short
  options.headless = false;
  Player player(options);
  window->Attach(player);
  EXPECT_NE(dynamic_cast<SdlInputBackend*>(Input::backend()), nullptr);

  PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 0;
  Push(motion);
  player.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 47.0f);

  // Losing focus lets go of the held key.
  PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  player.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(player.RunFrames(100), 1);
  player.Shutdown();
}

TEST_F(SdlWindowBackendTest, DestroyingTheWindowDetachesItFromTheRun) {
  PlayerOptions options;
  options.frameStep = 0.001;
  Player player(options);
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  window->Attach(player);
  player.Step();
  window.reset();
  EXPECT_EQ(Input::backend(), nullptr);
  // The window's hooks are gone with it.
  player.Step();
  player.Step();
  player.Shutdown();
}

TEST_F(SdlWindowBackendTest, ABackendPutInItsPlaceIsLeftAlone) {
  PlayerOptions options;
  options.frameStep = 0.001;
  Player player(options);
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  window->Attach(player);
  auto scripted = std::make_unique<ScriptedInputBackend>();
  ScriptedInputBackend* script = scripted.get();
  Input::SetBackend(std::move(scripted));

  PushKey(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B);
  script->PressKey(KeyCode::C);
  player.Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::B));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));

  window.reset();
  EXPECT_EQ(Input::backend(), script);
  player.Shutdown();
}

}  // namespace
}  // namespace engine
