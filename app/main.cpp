// The game executable: registers the scenes, loads the start-up scene and runs the
// frame loop until the frame limit or until the game quits (a closed window quits too).
// Every run logs to standard error and to a file in logs/ under the data folder.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/frame_requests.h"
#include "app/input_script.h"
#include "app/options.h"
#include "app/scenes.h"
#include "engine/application.h"
#include "engine/platform/audio/sdl_audio_output.h"
#include "engine/debug.h"
#include "engine/file_io.h"
#include "engine/gui/gui_pass.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/log_file.h"
#include "engine/physics/mouse_messages.h"
#include "engine/platform/window/sdl_window_backend.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/render/software_renderer.h"
#include "engine/render/system_fonts.h"
#include "engine/screen.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "framework/game_manager.h"
#include "framework/scene_loading_manager.h"
#include "simulation/session_manager.h"

namespace {

// Exit codes: a bad command line or input file, and a failed run.
constexpr int kUsageError = 2;
constexpr int kRunError = 1;

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The shipped data must be there before anything loads from it.
bool AssetsReadable(std::string& problem) {
  const std::filesystem::path path = engine::Application::assetsPath();
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) {
    problem = "the game's data folder is missing: looked in";
    for (const std::filesystem::path& candidate : engine::Application::assetsCandidates()) {
      problem += ' ';
      problem += candidate.string();
    }
    problem += " (set SHELTER_ASSETS_DIR to the folder that holds it)";
    return false;
  }
  std::filesystem::directory_iterator listing(path, error);
  if (error) {
    problem = "cannot read the game's data folder " + path.string() + ": " + error.message();
    return false;
  }
  return true;
}

std::optional<InputScript> ReadInputScript(const std::string& file, std::string& problem) {
  const std::optional<std::string> text = engine::ReadFile(file);
  if (!text) {
    problem = "cannot read the input script " + file;
    return std::nullopt;
  }
  std::string error;
  std::optional<InputScript> script = ParseInputScript(*text, error);
  if (!script) problem = "input script " + file + ": " + error;
  return script;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? argv[0] : "shelter";
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (!parsed.ok()) {
    std::cerr << program << ": " << parsed.error << "\n" << UsageText(program);
    return kUsageError;
  }
  const RunOptions& options = parsed.options;
  if (options.help) {
    std::cout << UsageText(program);
    return 0;
  }
  if (options.version) {
    std::cout << "shelter " << SHELTER_VERSION << "\n";
    return 0;
  }

  const std::unique_ptr<engine::LogFile> logFile = engine::LogFile::Start(engine::Application::persistentDataPath() / "logs");
  auto fail = [&program](int code, const std::string& problem) {
    std::string line = program;
    line += ": ";
    line += problem;
    engine::Debug::LogError(line);
    return code;
  };
  std::string problem;
  if (!AssetsReadable(problem)) return fail(kRunError, problem);
  // Every text needs the fonts; without them the game cannot show anything it says.
  if (const std::string missing = engine::SystemFonts::CheckInstalled(); !missing.empty()) return fail(kRunError, missing);
  std::optional<InputScript> script;
  if (options.inputScript && !(script = ReadInputScript(*options.inputScript, problem))) return fail(kUsageError, problem);
  // A named start scene takes the scene starter's place.
  RegisterScenes(!options.startScene.has_value());
  if (options.startScene && !engine::SceneManager::IsSceneRegistered(*options.startScene)) {
    return fail(kUsageError, "no scene is called '" + *options.startScene + "'");
  }

  if (options.size) engine::Screen::SetResolution(options.size->first, options.size->second);
  // Said once, with the reason, so a run without a window is never a mystery.
  std::unique_ptr<engine::SdlWindowBackend> window;
  if (options.headless) {
    engine::Debug::Log("Running headless: --headless was given");
  } else if (!HasDisplay()) {
    engine::Debug::Log("Running headless: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  } else {
    // Opened before the player so the screen has the window's size from the first frame.
    window = engine::SdlWindowBackend::Create("Shelter");
    if (!window) engine::Debug::Log("Running headless: the window could not be opened (see above)");
  }
  const bool headless = window == nullptr;
  // A windowed run plays sound; without a device it runs silent (logged once).
  const std::unique_ptr<engine::SdlAudioOutput> sound = headless ? nullptr : engine::SdlAudioOutput::Open();
  const std::optional<int> frames = FramesToRun(options, headless);

  engine::PlayerOptions playerOptions;
  playerOptions.headless = headless;
  engine::Player player(playerOptions);
  if (window) window->Attach(player);
  // Debug overlays draw after the frame's rendering, before it is shown or saved.
  engine::GuiPass::Install(player);
  // Presses on colliders reach the scene objects that take them.
  engine::MouseMessages::Install(player);
  std::unique_ptr<InputScriptPlayer> scriptPlayer;
  if (script) {
    // The script takes the window's place as the source of input.
    auto backend = std::make_unique<engine::ScriptedInputBackend>();
    scriptPlayer = std::make_unique<InputScriptPlayer>(std::move(*script), *backend);
    engine::Input::SetBackend(std::move(backend));
    if (!window) engine::Input::InstallPollHook(player);
    scriptPlayer->Attach(player);
  }
  // The log tells which scenes a run went through, and at which frame.
  engine::SceneManager::sceneLoaded.AddListener([](engine::Scene scene, engine::LoadSceneMode) {
    engine::Debug::Log("Scene " + scene.name() + " loaded at frame " + std::to_string(engine::Time::frameCount()));
  });
  if (options.seed) {
    // One seed for every draw the game makes: the engine's generator, the houses the
    // level generates and the shelter's days, so a scripted run meets the same game.
    const auto seed = static_cast<std::int32_t>(*options.seed);
    engine::Random::InitState(seed);
    GameManager::set_HouseSeedSource([seed] { return seed; });
    SessionManager::set_SeedSource([seed] { return seed; });
    engine::Debug::Log("Seeded with " + std::to_string(*options.seed));
  }
  FrameRequests requests(options, frames, !headless);
  requests.Attach(player);
  engine::SceneManager::LoadScene(framework_names::kStartupSceneName);
  if (options.startScene) {
    // Asked for at the end of the first frame, once the start-up scene has woken, and
    // entered through the loading scene as the game enters it.
    const std::string scene = *options.startScene;
    player.AddFrameHook(engine::FramePhase::EndOfFrame, [scene, loaded = false]() mutable {
      if (loaded) return;
      loaded = true;
      if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
        loader->set_SceneName(scene);
        loader->BeginLoad(false);
      }
    });
  }
  player.RunFrames(frames.value_or(std::numeric_limits<int>::max()));
  engine::Debug::Log("Stopped after frame " + std::to_string(engine::Time::frameCount()) +
                     (engine::Application::isQuitRequested() ? ": the game quit" : ": the frame limit"));

  if (scriptPlayer) {
    engine::Debug::Log("Input script " + *options.inputScript + ": " + std::to_string(scriptPlayer->played()) + " of " +
                       std::to_string(scriptPlayer->eventCount()) + " events played");
  }
  for (const ScreenshotAt& shot : options.screenshotsAt) {
    if (shot.frame > engine::Time::frameCount()) {
      engine::Debug::LogWarning("--screenshot-at " + std::to_string(shot.frame) + ":" + shot.file + ": the run ended at frame " +
                                std::to_string(engine::Time::frameCount()));
    }
  }
  int exitCode = requests.failures().empty() ? 0 : kRunError;
  if (options.screenshot) {
    if (const std::error_code error = engine::WriteScreenshot(*options.screenshot)) {
      fail(kRunError, "cannot write " + *options.screenshot + ": " + error.message());
      exitCode = kRunError;
    }
  }
  // Saves preferences and waits for any save still being written; nothing else is written.
  player.Shutdown();
  return exitCode;
}
