#pragma once
// The loading scene that the scene-loading manager shows while it loads a scene in the
// background: a camera, the full-screen fader and the loading screen view.
void BuildLoadingScene();
// Registers the loading scene under its name.
void InstallLoadingScene();
