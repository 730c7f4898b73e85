#pragma once
// Picks the scene of the next level from the active game definition and loads it when
// the definition's mode asks for it. Static members only: the game manager forwards to
// it from one of its handlers.
#include <optional>
#include <string>

class LevelSetup {
 public:
  LevelSetup() = delete;

  // Modes 2, 3 and 5 choose a scene and load it (5: the fixed scene text; 2 and 3: the
  // numbered scene text with a random number); every other mode only stores the
  // definition's scene text.
  static void ApplyStoredState();
  // Stops every sound and loads NextSceneName through the loading scene.
  static void LoadNextScene();

  // The scene name chosen by the last ApplyStoredState; none before it or when the
  // numbered text could not be made.
  static const std::optional<std::u16string>& get_NextSceneName();

 private:
  static std::optional<std::u16string>& NextSceneName();
  static void Forget() { NextSceneName().reset(); }
};
