#pragma once
// dfQueue<T>: a minimal first-in-first-out queue of object pointers, the storage of the
// render-data and clipping-region pools. It grows only when full, so a pool whose size
// stays bounded keeps bounded storage. Positions outside the queued range are always
// null; Contains relies on that.
#include <algorithm>
#include <vector>

#include "ui/core/df_exceptions.h"

template <class T>
class dfQueue {
  static_assert(std::is_pointer_v<T>, "dfQueue holds object pointers");

 public:
  static constexpr int kInitialLength = 4;

  dfQueue() : items_(kInitialLength, nullptr) {}

  int Count() const { return count_; }
  // Length of the storage (diagnostics and tests).
  int StorageLength() const { return static_cast<int>(items_.size()); }

  void Enqueue(T item) {
    if (head_ + count_ == StorageLength()) {
      if (count_ == StorageLength()) {
        Grow();
      } else {
        // Free room at the front: move the items down instead of growing.
        std::move(items_.begin() + head_, items_.begin() + head_ + count_, items_.begin());
        std::fill(items_.begin() + count_, items_.end(), nullptr);
        head_ = 0;
      }
    }
    items_[static_cast<std::size_t>(head_ + count_)] = item;
    ++count_;
  }

  T Dequeue() {
    if (count_ == 0) throw InvalidOperationException("Queue empty.");
    T item = items_[static_cast<std::size_t>(head_)];
    items_[static_cast<std::size_t>(head_)] = nullptr;
    ++head_;
    --count_;
    return item;
  }

  // The item queued longest, left in the queue.
  T Peek() const {
    if (count_ == 0) throw InvalidOperationException("Queue empty.");
    return items_[static_cast<std::size_t>(head_)];
  }

  bool Contains(T item) const {
    if (item == nullptr) return false;
    return std::find(items_.begin(), items_.end(), item) != items_.end();
  }

  void Grow() { Reorganise(std::max(StorageLength() * 2, kInitialLength)); }
  // Halves the storage, but never below what is queued or below one slot (an empty
  // storage could not grow again).
  void Shrink() { Reorganise(std::max({StorageLength() / 2, count_, 1})); }

 private:
  void Reorganise(int length) {
    std::vector<T> storage(static_cast<std::size_t>(length), nullptr);
    std::copy(items_.begin() + head_, items_.begin() + head_ + count_, storage.begin());
    items_.swap(storage);
    head_ = 0;
  }

  std::vector<T> items_;
  int head_ = 0;
  int count_ = 0;
};
