/*
 * Passes stereo frames from one thread to another through a fixed ring, without locks. Each side
 * stores only its own position and loads the other's with acquire, which pairs with the release
 * store made after copying.
 */
#include "engine/audio/audio_queue.h"

#include <algorithm>
#include <cstring>

namespace engine {

// At least one frame, because slots are taken modulo the capacity.
AudioQueue::AudioQueue(std::size_t capacityFrames) : capacity_(std::max<std::size_t>(1, capacityFrames)), ring_(capacity_ * 2) {}

std::size_t AudioQueue::queued() const {
  return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

std::size_t AudioQueue::Write(const float* frames, std::size_t count) {
  const std::size_t written = written_.load(std::memory_order_relaxed);
  // Positions keep growing and are reduced only for indexing: with capacity 4, written 6 and read
  // 3, one frame is free and goes to slot 2.
  const std::size_t free = capacity_ - (written - read_.load(std::memory_order_acquire));
  const std::size_t taken = std::min(count, free);
  for (std::size_t i = 0; i < taken; ++i) {
    const std::size_t slot = (written + i) % capacity_;
    ring_[slot * 2] = frames[i * 2];
    ring_[slot * 2 + 1] = frames[i * 2 + 1];
  }
  // Released after the samples, so the reader never sees a position ahead of its data.
  written_.store(written + taken, std::memory_order_release);
  return taken;
}

std::size_t AudioQueue::Read(float* out, std::size_t count) {
  const std::size_t read = read_.load(std::memory_order_relaxed);
  const std::size_t copied = std::min(count, written_.load(std::memory_order_acquire) - read);
  for (std::size_t i = 0; i < copied; ++i) {
    const std::size_t slot = (read + i) % capacity_;
    out[i * 2] = ring_[slot * 2];
    out[i * 2 + 1] = ring_[slot * 2 + 1];
  }
  if (copied < count) std::memset(out + copied * 2, 0, (count - copied) * 2 * sizeof(float));
  // Released after the copy, so the producer cannot overwrite a slot still being read.
  read_.store(read + copied, std::memory_order_release);
  return copied;
}

}  // namespace engine
