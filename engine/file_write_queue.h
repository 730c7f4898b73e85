#pragma once
// Durable whole-file writes (WriteFileAtomic, with its fsyncs) done by one worker thread,
// so that a frame pays for preparing the bytes and not for the disk.
//
// One write runs at a time. For each path only the latest bytes count: a write that has
// not started yet is replaced by a newer one for the same path (the replaced one is
// dropped, its callback never runs). The result of each write that ran comes back on the
// main thread: DeliverCompletions runs the callbacks in the order the writes finished;
// the frame loop calls it at the start of every frame and before it tears down.
//
// Its wait is registered with engine::BackgroundWork, so Player::Shutdown and the
// player's teardown let every write land. The worker starts with the first write and runs
// until Stop. Stop before fork(): a child
// inherits no thread, so it must start its own with its first write.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

namespace engine {

class FileWriteQueue {
 public:
  // Called on the main thread with the write's result and the bytes that were written.
  using Done = std::function<void(std::error_code error, std::vector<std::uint8_t>& written)>;

  // Queues `bytes` to replace the file at `path`; `done` may be empty.
  static void Submit(std::filesystem::path path, std::vector<std::uint8_t> bytes, Done done);
  // Drops the write of `path` that has not started yet. True when one was dropped.
  static bool Cancel(const std::filesystem::path& path);
  // Blocks until no write of `path` is queued or running.
  static void Wait(const std::filesystem::path& path);
  // Blocks until no write at all is queued or running.
  static void WaitAll();
  // Runs the callbacks of the writes that finished since the last call. Main thread.
  static void DeliverCompletions();
  // Waits for every write and ends the worker. Undelivered results stay for
  // DeliverCompletions; the next Submit starts a new worker.
  static void Stop();
};

}  // namespace engine
