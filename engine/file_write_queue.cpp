/*
 * Writes files on one background thread and reports the results on the thread that calls
 * DeliverCompletions. Submit puts a job in the pending list, the worker takes it from the front,
 * writes it with WriteFileAtomic and moves it to the finished list, where it stays until delivery
 * runs its callback. One mutex guards these lists and one condition variable signals their
 * changes. Waiting covers the disk write only, not the callback.
 */
#include "engine/file_write_queue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/background_work.h"
#include "engine/file_io.h"

namespace engine {
namespace {

struct Job {
  std::filesystem::path path;
  std::vector<std::uint8_t> bytes;
  FileWriteQueue::Done done;
};

struct Finished {
  std::error_code error;
  std::vector<std::uint8_t> bytes;
  FileWriteQueue::Done done;
};

class Queue {
 public:
  // Player::Shutdown and the player's teardown wait for what it still has to write.
  Queue() : waitToken_(BackgroundWork::Register([this] { Wait(nullptr); })) {}
  ~Queue() {
    BackgroundWork::Unregister(waitToken_);
    Stop();
  }

  void Submit(Job job) {
    std::lock_guard lock(mutex_);
    // Paths are compared as written, without consulting the disk. A replacement keeps the old
    // job's place and drops its callback: A1, B, A2 writes A2, then B. A job already being written
    // is not in this list, so a newer one for its path queues behind it.
    auto queued = std::find_if(pending_.begin(), pending_.end(), [&](const Job& j) { return j.path == job.path; });
    if (queued != pending_.end()) {
      // The newer state wins; the older one never reaches the disk.
      *queued = std::move(job);
    } else {
      pending_.push_back(std::move(job));
    }
    if (!worker_.joinable()) {
      stopping_ = false;
      worker_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
  }

  // Reaches only jobs still pending; a write under way goes on. The callback of a dropped job is
  // not called.
  bool Cancel(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    const auto before = pending_.size();
    std::erase_if(pending_, [&](const Job& j) { return j.path == path; });
    const bool dropped = pending_.size() != before;
    if (dropped) changed_.notify_all();
    return dropped;
  }

  void Wait(const std::filesystem::path* path) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !Busy(path); });
  }

  // Nothing when no write finished: asked every frame, and even an empty deque allocates.
  std::optional<std::deque<Finished>> TakeFinished() {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return std::nullopt;
    return std::exchange(finished_, {});
  }

  void Stop() {
    std::thread worker;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !Busy(nullptr); });
      stopping_ = true;
      changed_.notify_all();
      // Moved out so the join happens without the lock, which the worker needs to wake and return.
      worker = std::move(worker_);
    }
    if (worker.joinable()) worker.join();
  }

 private:
  // Called with the lock held.
  bool Busy(const std::filesystem::path* path) const {
    if (path == nullptr) return running_.has_value() || !pending_.empty();
    if (running_ && *running_ == *path) return true;
    return std::any_of(pending_.begin(), pending_.end(), [&](const Job& j) { return j.path == *path; });
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
      if (pending_.empty()) return;  // stopping, and nothing left to write
      Job job = std::move(pending_.front());
      pending_.pop_front();
      // Set before unlocking: the job has left the pending list, and without this a waiter would
      // take its file for written.
      running_ = job.path;
      lock.unlock();
      const std::error_code error = WriteFileAtomic(job.path, job.bytes);
      lock.lock();
      // Stored under the same lock that clears running_, so when a wait ends the result is already
      // there to deliver.
      finished_.push_back(Finished{error, std::move(job.bytes), std::move(job.done)});
      running_.reset();
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> pending_;
  std::optional<std::filesystem::path> running_;
  std::deque<Finished> finished_;
  bool stopping_ = false;
  std::thread worker_;
  // Declared last so that the mutex and lists exist before the callback that uses them is
  // registered.
  BackgroundWork::Token waitToken_;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

void FileWriteQueue::Submit(std::filesystem::path path, std::vector<std::uint8_t> bytes, Done done) {
  TheQueue().Submit(Job{std::move(path), std::move(bytes), std::move(done)});
}

bool FileWriteQueue::Cancel(const std::filesystem::path& path) { return TheQueue().Cancel(path); }

void FileWriteQueue::Wait(const std::filesystem::path& path) { TheQueue().Wait(&path); }

void FileWriteQueue::WaitAll() { TheQueue().Wait(nullptr); }

void FileWriteQueue::DeliverCompletions() {
  // Taken out first: a callback may queue the next write.
  std::optional<std::deque<Finished>> finished = TheQueue().TakeFinished();
  if (!finished) return;
  for (Finished& f : *finished) {
    if (f.done) f.done(f.error, f.bytes);
  }
}

void FileWriteQueue::Stop() { TheQueue().Stop(); }

}  // namespace engine
