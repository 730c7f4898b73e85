#pragma once
// Work handed to other threads that must be finished before the process ends, such as a
// save file being written by a worker. Whoever owns such a worker registers how to wait
// for it; Player::Shutdown is the one place that waits, after OnApplicationQuit and the
// preferences save, so a quit (or a closed window) never cuts a write short.
#include <cstdint>
#include <functional>

namespace engine {

class BackgroundWork {
 public:
  using Token = std::uint64_t;

  // `waitUntilDone` blocks until the work it stands for has finished (returning at once
  // when there is none); it runs on the main thread.
  static Token Register(std::function<void()> waitUntilDone);
  static void Unregister(Token token);
  // Runs every registered wait, in the order registered.
  static void WaitForAll();
};

}  // namespace engine
