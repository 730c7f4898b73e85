// The stopwatch accumulates only while it runs.
#include <gtest/gtest.h>

#include <thread>

#include "engine/stopwatch.h"

namespace engine {
namespace {

TEST(Stopwatch, AccumulatesWhileRunningAndResets) {
  Stopwatch watch;
  EXPECT_FALSE(watch.isRunning());
  EXPECT_EQ(watch.ElapsedSeconds(), 0.0);
  watch.Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  watch.Stop();
  const double first = watch.ElapsedMilliseconds();
  // One millisecond below the sleep, leaving room for differences between clocks.
  EXPECT_GE(first, 4.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(watch.ElapsedMilliseconds(), first);  // stopped: nothing more counts
  watch.Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Start after Stop continues from the earlier total instead of from zero.
  EXPECT_GT(watch.ElapsedMilliseconds(), first);
  watch.Restart();
  // Restart drops the total and keeps running, so the reading is small again; Reset also stops the
  // watch.
  EXPECT_LT(watch.ElapsedMilliseconds(), first);
  watch.Reset();
  EXPECT_FALSE(watch.isRunning());
  EXPECT_EQ(watch.ElapsedSeconds(), 0.0);
}

}  // namespace
}  // namespace engine
