/*
 * Adds up the time between Start and Stop calls, and counts in a span still running when read.
 */
#include "engine/stopwatch.h"

namespace engine {

void Stopwatch::Start() {
  // Moving startedAt_ here would lose the time since the first Start.
  if (running_) return;
  startedAt_ = Clock::now();
  running_ = true;
}

void Stopwatch::Stop() {
  if (!running_) return;
  accumulated_ += Clock::now() - startedAt_;
  running_ = false;
}

void Stopwatch::Reset() {
  accumulated_ = Clock::duration::zero();
  running_ = false;
}

void Stopwatch::Restart() {
  Reset();
  Start();
}

double Stopwatch::ElapsedSeconds() const {
  Clock::duration total = accumulated_;
  if (running_) total += Clock::now() - startedAt_;
  return std::chrono::duration<double>(total).count();
}

}  // namespace engine
