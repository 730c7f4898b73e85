#pragma once
// The application shell: where player data lives, where shipped data lives, and the
// quit request the frame loop honours.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Player;
namespace detail {
// The running frame loop (Player::current()); kept by the player. Read inline: every
// rebuild of every control's collider asks whether a game runs.
inline Player* gCurrentPlayer = nullptr;
}  // namespace detail

class Application {
 public:
  // $SHELTER_DATA_DIR when set, else $XDG_DATA_HOME/shelter (when that is an absolute
  // path), else ~/.local/share/shelter. Made on first use, and again once it was removed.
  static std::filesystem::path persistentDataPath();

  // Where shipped data lives: $SHELTER_ASSETS_DIR when set; else the first folder that
  // exists of <executable>/../share/shelter/assets (an installed game) and, for a program
  // inside the build tree only, the source tree's assets folder. When none exists, the
  // first of them (what fails to read then names the place).
  static std::filesystem::path assetsPath();
  // The environment variable that, when set, names the assets folder.
  static constexpr const char* kAssetsVariable = "SHELTER_ASSETS_DIR";
  // The folders assetsPath looks at, in order.
  static std::vector<std::filesystem::path> assetsCandidates();
  // The running program's file (empty when the system does not say).
  static std::filesystem::path executablePath();

  // True while a frame loop (engine::Player) exists: code that behaves differently
  // outside a running game (editor-time paths of the original) asks this.
  static bool isPlaying() { return detail::gCurrentPlayer != nullptr; }
  // Always false: there is no editor around the player, so editor-only paths never run.
  static constexpr bool isEditor() { return false; }

  // Asks the running frame loop to stop after the current frame.
  static void Quit();
  static bool isQuitRequested();
  // The frame loop clears the request when a new run starts.
  static void ClearQuitRequest();

  // Opening a web address in the system browser. There is no browser to hand it to, so
  // the stand-in records the address: to the log, to the list below and as a line of
  // opened_urls.txt in the persistent data folder (appended, so every request is kept).
  static void OpenURL(std::string_view url);
  // The addresses asked for since the run began (a player's teardown forgets them).
  static const std::vector<std::string>& openedURLs();
  static void ResetOpenedURLs();
};

}  // namespace engine
