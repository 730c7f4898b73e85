#pragma once
// Keeps the OpenGL driver that a context loaded in memory until the program ends.
// Closing the last display unloads Mesa's driver, and the next window or offscreen
// context loads it (and its compiler) again; the driver also keeps a few allocations for
// its lifetime that, once it is unloaded, nothing can account for.
namespace engine {

// Pins every loaded Mesa driver module ("*_dri.so"). Call with a context made.
void KeepGlDriverLoaded();

}  // namespace engine
