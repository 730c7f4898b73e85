#pragma once
// dfMarkupPool<T>: the pool of a rich-text piece that is made again on every rebuild
// (text runs, spans, text boxes). What waits sits in a dfQueue ring: a deque taken from
// the front and given back at the end allocates a block every few dozen rounds even
// while the same pieces go round.
#include "engine/static_reset.h"
#include "ui/core/df_queue.h"

template <class T>
class dfMarkupPool {
 public:
  // The one pool of T. Never destroyed: a label that dies while the program exits still
  // gives its pieces back. Emptied with every player (T::ClearPool), so the next one, or
  // the next test, starts from nothing.
  static dfMarkupPool& Get() {
    static auto& pool = *new dfMarkupPool();
    engine::StaticReset::Register(&T::ClearPool);
    return pool;
  }

  // The piece waiting longest, or null when none waits.
  T* Take() { return queue_.Count() > 0 ? queue_.Dequeue() : nullptr; }
  void Give(T* item) { queue_.Enqueue(item); }
  int Count() const { return queue_.Count(); }
  void DeleteAll() {
    while (queue_.Count() > 0) delete queue_.Dequeue();
  }

 private:
  dfMarkupPool() = default;
  dfQueue<T*> queue_;
};
