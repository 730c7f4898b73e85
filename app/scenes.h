#pragma once
// The game's scenes. Every scene the executable can load is registered in
// RegisterScenes, so adding a scene means adding it there.

// With `withStarter` the start-up scene's scene starter loads the intro (or the menu);
// without it the caller decides where the game goes after start-up.
void RegisterScenes(bool withStarter = true);
