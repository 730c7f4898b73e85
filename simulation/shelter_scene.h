#pragma once
// The shelter scene, built in code: the session object (item catalogue, session manager
// with its registry, event manager, supplies and journal view), one named object per
// character with its idle overlay and ration slot, and one object per catalogue item.

#include <string_view>

namespace engine {
class GameObject;
}

// Registers the shelter scene (the start-up scene is framework's RegisterStartupScene).
void InstallShelter();
// Builds the scene's objects into the scene being loaded.
void BuildShelterScene();
