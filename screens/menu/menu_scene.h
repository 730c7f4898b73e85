#pragma once
// The menu scene, made in code on the engine's retained UI: the ten pages with their
// panels and tweens, the details page, the start confirmation, the rate popup, the
// menu controller with every listener the scene configures, the input gate, the screen
// fader and the event system.

// Builds the scene's objects into the scene being loaded.
void BuildMenuScene();
// Registers the scene under the menu's scene name.
void InstallMenuScene();
