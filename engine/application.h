#pragma once
// The application shell: where player data lives, where shipped data lives, and the
// quit request the frame loop honours.
#include <filesystem>

namespace engine {

class Application {
 public:
  // $SHELTER_DATA_DIR when set, else $XDG_DATA_HOME/shelter, else ~/.local/share/shelter.
  // Created on first use.
  static std::filesystem::path persistentDataPath();

  // $SHELTER_ASSETS_DIR when set, else the assets folder of the source tree.
  static std::filesystem::path assetsPath();

  // True while a frame loop (engine::Player) exists: code that behaves differently
  // outside a running game (editor-time paths of the original) asks this.
  static bool isPlaying();
  // Always false: there is no editor around the player, so editor-only paths never run.
  static constexpr bool isEditor() { return false; }

  // Asks the running frame loop to stop after the current frame.
  static void Quit();
  static bool isQuitRequested();
  // The frame loop clears the request when a new run starts.
  static void ClearQuitRequest();
};

}  // namespace engine
