// The queue between the main thread's mix and the sound device's thread.
#include "engine/audio/audio_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Frame i is (i, -i), so any frame read shows where it came from.
std::vector<float> Ramp(std::size_t from, std::size_t count) {
  std::vector<float> frames;
  for (std::size_t i = from; i < from + count; ++i) {
    frames.push_back(static_cast<float>(i));
    frames.push_back(-static_cast<float>(i));
  }
  return frames;
}

TEST(AudioQueue, DropsWhatDoesNotFitAndPlaysSilenceWhenDry) {
  AudioQueue queue(8);
  EXPECT_EQ(queue.Write(Ramp(0, 6).data(), 6), 6u);
  EXPECT_EQ(queue.Write(Ramp(6, 6).data(), 6), 2u);  // frames 8 to 11 dropped
  EXPECT_EQ(queue.queued(), 8u);
  std::vector<float> out(2 * 5, 99.0f);
  EXPECT_EQ(queue.Read(out.data(), 5), 5u);
  EXPECT_EQ(out, Ramp(0, 5));
  // Around the end of the ring and back to its start.
  EXPECT_EQ(queue.Write(Ramp(8, 4).data(), 4), 4u);
  std::vector<float> rest(2 * 10, 99.0f);
  EXPECT_EQ(queue.Read(rest.data(), 10), 7u);
  std::vector<float> expected = Ramp(5, 7);
  expected.resize(2 * 10, 0.0f);  // silence after what was queued
  EXPECT_EQ(rest, expected);
  EXPECT_EQ(queue.queued(), 0u);
}

TEST(AudioQueue, TwoThreadsSeeEveryFrameOnceAndInOrder) {
  constexpr std::size_t kFrames = 200'000;
  AudioQueue queue(1024);
  std::atomic<bool> done{false};
  std::vector<float> heard;
  std::thread device([&] {
    std::vector<float> chunk(2 * 256);
    while (true) {
      const bool last = done.load();
      const std::size_t got = queue.Read(chunk.data(), 256);
      heard.insert(heard.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * 2));
      if (last && got == 0) break;
    }
  });
  std::size_t sent = 0;
  while (sent < kFrames) {
    const std::size_t count = std::min<std::size_t>(300, kFrames - sent);
    sent += queue.Write(Ramp(sent, count).data(), count);
  }
  done.store(true);
  device.join();
  ASSERT_EQ(heard.size(), kFrames * 2);
  for (std::size_t i = 0; i < kFrames; ++i) {
    ASSERT_EQ(heard[2 * i], static_cast<float>(i)) << "frame " << i;
    ASSERT_EQ(heard[2 * i + 1], -static_cast<float>(i)) << "frame " << i;
  }
}

}  // namespace
}  // namespace engine
