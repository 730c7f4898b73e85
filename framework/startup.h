#pragma once
#include <functional>
// Creates the persistent managers on the start-up scene's managers object: audio,
// display fit, settings (with the language table and the achievement table), scene
// loading, the log buffer and key input, plus the start-up scene's sound library loader.
void CreatePersistentManagers();

// Adds the progress store to the persistent managers object (tagged as the managers)
// when none exists yet; a managers object of its own is made when there is none.
void CreateProgressStore();

// Registers the start-up scene (framework_names::kStartupSceneName) for every program
// that runs the game: its builder creates the persistent managers, and once they have
// woken and the scene is loaded, the progress store joins them. Registered anew for
// each player, so a second player in one process starts exactly like the first.
// `alsoBuild` adds the program's own objects to the scene right after the managers
// (the executable's scene starter; nothing for tools).
void RegisterStartupScene(std::function<void()> alsoBuild = {});
