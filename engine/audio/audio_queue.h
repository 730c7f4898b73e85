#pragma once
// A bounded queue of stereo float frames between one producer (the main thread's mix)
// and one consumer (the sound device's thread). Writing never waits: what does not fit
// is dropped. Reading never waits: what is missing is silence. The two positions are
// the only state the threads share.
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

class AudioQueue {
 public:
  explicit AudioQueue(std::size_t capacityFrames);

  // Producer: queues up to `count` frames; the frames taken.
  std::size_t Write(const float* frames, std::size_t count);
  // Consumer: fills `count` frames, silence past what was queued; the frames that came
  // from the queue.
  std::size_t Read(float* out, std::size_t count);

  std::size_t capacity() const { return capacity_; }
  std::size_t queued() const;

 private:
  std::size_t capacity_;
  std::vector<float> ring_;
  // Frames ever written and read; their difference is the fill.
  std::atomic<std::size_t> written_{0};
  std::atomic<std::size_t> read_{0};
};

}  // namespace engine
