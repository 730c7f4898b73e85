#pragma once
// The level scene of the collection phase, made in code: the camera and lights, the
// delivered-item registry, the fader and flash panel, the collection HUD, the input from
// keys and pads, and the game manager with its house generator and pause menu. The
// manager, made last, builds the house from the active definition's level record and
// places the character and the items in it.
#include <string_view>

inline constexpr std::string_view kLevelSceneName = "Level";

void BuildLevelScene();
// Registers the scene under kLevelSceneName.
void InstallLevelScene();
