#pragma once
// The game's scenes. Every scene the executable can load is registered in
// RegisterScenes, so adding a scene means adding it there.

// The scene the game starts in.
inline constexpr const char* kStartupSceneName = "Startup";

void RegisterScenes();
