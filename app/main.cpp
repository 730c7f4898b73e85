// The game executable: registers the scenes, loads the start-up scene and runs the
// frame loop until the frame limit or until the game quits.
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/options.h"
#include "app/scenes.h"
#include "engine/platform/window/sdl_window_backend.h"
#include "engine/player.h"
#include "engine/render/software_renderer.h"
#include "engine/render/system_fonts.h"
#include "engine/scene_manager.h"

namespace {

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? argv[0] : "shelter";
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (!parsed.ok()) {
    std::cerr << program << ": " << parsed.error << "\n" << UsageText(program);
    return 2;
  }
  if (parsed.options.help) {
    std::cout << UsageText(program);
    return 0;
  }

  // Every text needs the fonts; without them the game cannot show anything it says.
  if (const std::string missing = engine::SystemFonts::CheckInstalled(); !missing.empty()) {
    std::cerr << program << ": " << missing;
    return 1;
  }

  bool headless = RunsHeadless(parsed.options, HasDisplay());
  std::unique_ptr<engine::SdlWindowBackend> window;
  if (!headless) {
    // Opened before the player so the screen has the window's size from the first frame.
    window = engine::SdlWindowBackend::Create("Shelter");
    if (!window) {
      std::cerr << program << ": cannot open a window, running headless\n";
      headless = true;
    }
  }
  const std::optional<int> frames = FramesToRun(parsed.options, headless);

  RegisterScenes();
  engine::PlayerOptions playerOptions;
  playerOptions.headless = headless;
  engine::Player player(playerOptions);
  if (window) window->Attach(player);
  engine::SceneManager::LoadScene(kStartupSceneName);
  player.RunFrames(frames.value_or(std::numeric_limits<int>::max()));
  if (parsed.options.screenshot) {
    if (const std::error_code error = engine::WriteScreenshot(*parsed.options.screenshot)) {
      std::cerr << program << ": cannot write " << *parsed.options.screenshot << ": " << error.message() << "\n";
      player.Shutdown();
      return 1;
    }
  }
  player.Shutdown();
  return 0;
}
