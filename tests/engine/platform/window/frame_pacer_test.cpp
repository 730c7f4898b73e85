#include "engine/platform/window/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace engine {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacer, WaitsOutTheRestOfEachStepAndMakesUpSmallDelays) {
  struct Case {
    const char* name;
    int frameEndMs;  // when the frame ends, from the first frame's end
    int expectedWaitMs;
  };
  // A 10 ms step; deadlines at 10, 20, 30, ...
  const Case cases[] = {
      {"first frame starts the schedule", 0, 0},
      {"quick frame waits for the deadline", 4, 6},
      {"frame ending on its deadline", 20, 0},
      {"late frame does not wait", 35, 0},
      {"the next one catches up on the old schedule", 36, 4},
      {"back on time", 45, 5},
  };
  FramePacer pacer(milliseconds(10));
  const Clock::time_point origin{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pacer.NextWait(origin + milliseconds(c.frameEndMs)), milliseconds(c.expectedWaitMs));
  }
}

TEST(FramePacer, RestartsAfterFallingFarBehindInsteadOfRushing) {
  FramePacer pacer(milliseconds(10));
  const Clock::time_point origin{};
  EXPECT_EQ(pacer.NextWait(origin), Clock::duration::zero());
  const Clock::time_point stalled = origin + milliseconds(10) + FramePacer::kMaxLag + milliseconds(1);
  EXPECT_EQ(pacer.NextWait(stalled), Clock::duration::zero());
  // The missed frames are not run back to back: the next one waits a full step again.
  EXPECT_EQ(pacer.NextWait(stalled + milliseconds(2)), milliseconds(8));
}

}  // namespace
}  // namespace engine
