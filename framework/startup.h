#pragma once
// Creates the persistent managers on the start-up scene's managers object: audio,
// display fit, settings (with the language table and the achievement table), scene
// loading, the log buffer and key input, plus the start-up scene's sound library loader.
void CreatePersistentManagers();
