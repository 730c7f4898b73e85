#pragma once
// A high-resolution stopwatch on the monotonic clock: elapsed time accumulates while it
// runs, across Start/Stop pairs, until Reset.
#include <chrono>

namespace engine {

class Stopwatch {
 public:
  static Stopwatch StartNew() {
    Stopwatch watch;
    watch.Start();
    return watch;
  }

  void Start();
  void Stop();
  void Reset();
  // Reset and Start in one.
  void Restart();
  bool isRunning() const { return running_; }

  double ElapsedSeconds() const;
  double ElapsedMilliseconds() const { return ElapsedSeconds() * 1000.0; }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point startedAt_{};
  Clock::duration accumulated_{};
  bool running_ = false;
};

}  // namespace engine
