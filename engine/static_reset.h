#pragma once
// Static state kept outside the engine's own tables (toolkit pools and caches, game
// registries) is reset through a function its owner registers when the state is first
// made. Tearing down a Player runs every registered reset, newest first, after the
// scenes are gone, so the next player (or the next test in the same process) starts
// from nothing.
namespace engine {

class StaticReset {
 public:
  using Reset = void (*)();
  // Registering the same function again does nothing.
  static void Register(Reset reset);
  static void RunAll();
};

}  // namespace engine
