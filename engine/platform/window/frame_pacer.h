#pragma once
// Keeps a windowed run's frames a fixed step apart in real time. The frame loop's clocks
// advance by the same step, so game time and the wall clock agree while frames are
// quick enough. A run that falls far behind (a slow frame, a stop in a debugger) starts
// counting afresh instead of rushing through the frames it missed.
#include <chrono>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Behind by more than this, the schedule is restarted from now.
  static constexpr Clock::duration kMaxLag = std::chrono::milliseconds(250);

  // Steps of zero or less are raised to one nanosecond.
  explicit FramePacer(Clock::duration step);

  // Called once per frame when the frame is done: how long to wait before the next one
  // starts, given the time now. The first call starts the schedule and waits nothing.
  Clock::duration NextWait(Clock::time_point now);

  Clock::duration step() const { return step_; }

 private:
  Clock::duration step_;
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace engine
