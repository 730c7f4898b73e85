#pragma once
// The game's scenes. Every scene the executable can load is registered in
// RegisterScenes, so adding a scene means adding it there.

void RegisterScenes();
