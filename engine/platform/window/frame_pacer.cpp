#include "engine/platform/window/frame_pacer.h"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(Clock::duration step) : step_(std::max(step, Clock::duration(1))) {}

FramePacer::Clock::duration FramePacer::NextWait(Clock::time_point now) {
  if (!started_) {
    started_ = true;
    next_ = now + step_;
    return Clock::duration::zero();
  }
  if (now - next_ > kMaxLag) {
    next_ = now + step_;
    return Clock::duration::zero();
  }
  // Scheduled from the last deadline rather than from now, so a frame that runs a little
  // late is made up by the next ones and small delays do not add up.
  const Clock::duration wait = now < next_ ? next_ - now : Clock::duration::zero();
  next_ += step_;
  return wait;
}

}  // namespace engine
