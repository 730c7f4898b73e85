#pragma once
// dfList<T>: the toolkit's growable list for everything filled every frame (geometry,
// child lists, per-frame lists). Lists come from a class-wide pool per element type and
// go back to it with Release; a released list keeps its backing array, so steady-state
// rendering allocates nothing.
//
// Sections: [pool and lifetime] [size and access] [adding] [removing] [queries]
//           [copies] [ordering] [queue and stack] [enumeration]
//
// Element types are plain values (int, Color32, vectors, Plane, Rect) or object pointers.
// Pointer lists null their whole array on Clear so a pooled list keeps nothing alive.
// Lists made with a constructor (members, locals) are not pooled: their Release only
// clears them. Lists from Obtain are owned by the pool while released.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/debug.h"
#include "engine/static_reset.h"
#include "engine/value.h"
#include "ui/core/df_exceptions.h"
#include "ui/core/df_queue.h"
#include "ui/core/i_releasable.h"

template <class T>
class dfList {
 public:
  using Predicate = std::function<bool(const T&)>;
  using Comparison = std::function<int(const T&, const T&)>;

  static constexpr int kGrowStep = 128;
  static constexpr std::size_t kInitialPoolRoom = 1024;
  // Object references: Clear nulls the whole array so a pooled list keeps nothing alive.
  static constexpr bool kIsValueType = !std::is_pointer_v<T> && std::is_trivially_copyable_v<T>;
  static constexpr bool kItemsReleasable =
      std::is_pointer_v<T> && std::is_base_of_v<IReleasable, std::remove_cv_t<std::remove_pointer_t<T>>>;

  class PooledEnumerator;
  class ComparisonAdapter;

  // [pool and lifetime] ------------------------------------------------------------

  dfList() : items_(kGrowStep) {}
  explicit dfList(int capacity) : dfList() { EnsureCapacity(capacity); }
  template <class L>
    requires requires(const L& l) { l.size(); l[0]; }
  explicit dfList(const L& list) : dfList() {
    AddRangeList(list);
  }
  dfList(const dfList&) = delete;
  dfList& operator=(const dfList&) = delete;
  ~dfList() = default;

  // The earliest released list of this element type, or a new one. The caller owns it
  // until Release.
  static dfList* Obtain() {
    Pool& pool = GetPool();
    std::lock_guard lock(pool.mutex);
    if (pool.lists.Count() > 0) {
      dfList* list = pool.lists.Dequeue();
      list->inPool_ = false;
      return list;
    }
    auto* list = new dfList();
    list->pooled_ = true;
    return list;
  }
  static dfList* Obtain(int capacity) {
    dfList* list = Obtain();
    list->EnsureCapacity(capacity);
    return list;
  }

  // Clears the list (releasing its items when AutoReleaseItems is set) and gives it back
  // to the pool; the caller must not use it afterwards. A second release of a list that
  // is already pooled is refused with an error, so the list is never handed out twice.
  void Release() {
    Pool& pool = GetPool();
    std::lock_guard lock(pool.mutex);
    if (inPool_) {
      engine::Debug::LogError("dfList: a list was released twice; the second release is ignored");
      return;
    }
    if constexpr (kItemsReleasable) {
      if (autoReleaseItems_) {
        autoReleaseItems_ = false;
        ReleaseItems();
      } else {
        Clear();
      }
    } else {
      Clear();
    }
    if (!pooled_) return;
    inPool_ = true;
    pool.lists.Enqueue(this);
  }
  void Dispose() { Release(); }

  // Releases every item to its own pool, in position order, then clears the list.
  void ReleaseItems() {
    if constexpr (kItemsReleasable) {
      for (int i = 0; i < count_; ++i) {
        if (items_[i] != nullptr) items_[i]->Release();
      }
      Clear();
    } else {
      throw InvalidOperationException(std::string("Element type ") + typeid(T).name() + " does not implement " +
                                      typeid(IReleasable).name());
    }
  }

  // Drops every pooled list of this element type.
  static void ClearPool() {
    Pool& pool = GetPool();
    std::lock_guard lock(pool.mutex);
    while (pool.lists.Count() > 0) delete pool.lists.Dequeue();
    pool.lists.Shrink();
  }
  // Number of lists waiting in the pool (diagnostics and tests).
  static int PoolCount() {
    Pool& pool = GetPool();
    std::lock_guard lock(pool.mutex);
    return pool.lists.Count();
  }

  bool AutoReleaseItems() const { return autoReleaseItems_; }
  void set_AutoReleaseItems(bool value) { autoReleaseItems_ = value; }

  // [size and access] --------------------------------------------------------------

  int Count() const { return count_; }
  int Capacity() const { return static_cast<int>(items_.size()); }
  bool IsReadOnly() const { return false; }

  // The backing array itself: Capacity() entries, of which the first Count() are in use.
  // Valid until the next operation that grows or trims the list.
  T* Items() { return items_.data(); }
  const T* Items() const { return items_.data(); }

  T& operator[](int index) {
    if (index < 0 || index >= count_) throw IndexOutOfRangeException();
    return items_[static_cast<std::size_t>(index)];
  }
  const T& operator[](int index) const {
    if (index < 0 || index >= count_) throw IndexOutOfRangeException();
    return items_[static_cast<std::size_t>(index)];
  }

  // Grows to the next multiple of the step strictly above n when the array is shorter
  // than n (129 gives 256, 256 gives 384); never shrinks.
  void EnsureCapacity(int n) {
    if (Capacity() >= n) return;
    const std::size_t length = static_cast<std::size_t>(n / kGrowStep) * kGrowStep + kGrowStep;
    Storage grown(length);
    std::move(items_.begin(), items_.begin() + count_, grown.begin());
    items_.swap(grown);
  }

  // The array becomes exactly Count() long (possibly 0).
  void TrimExcess() {
    Storage trimmed(items_.begin(), items_.begin() + count_);
    items_.swap(trimmed);
  }

  // [adding] -----------------------------------------------------------------------

  // The item may be an element of this list: it is copied before the array can move.
  // The count is read once and written once, through locals: items of a byte type (a
  // colour) could otherwise alias it and the list's own pointers, and each store would
  // make the compiler read them again.
  void Add(const T& item) {
    const int n = count_;
    if (n + 1 > Capacity()) [[unlikely]] {
      AddGrowing(item);
      return;
    }
    items_.data()[n] = item;
    count_ = n + 1;
  }
  // Several items in one append: one capacity check and one count write, the items
  // stored through a local pointer, so a byte-typed item's store makes nothing reload
  // between them. The items are copied before the array can move.
  template <class... More>
    requires(sizeof...(More) > 0 && (std::is_convertible_v<const More&, T> && ...))
  void Add(const T& first, const More&... more) {
    constexpr int k = 1 + static_cast<int>(sizeof...(More));
    const int n = count_;
    if (n + k > Capacity()) [[unlikely]] {
      const T copies[k] = {first, static_cast<T>(more)...};
      AddRangeArray(std::span<const T>(copies, k));
      return;
    }
    T* at = items_.data() + n;
    *at = first;
    ((*++at = static_cast<T>(more)), ...);
    count_ = n + k;
  }

  void AddRange(const dfList& other) { AddRangeArray(std::span<const T>(other.Items(), other.Count())); }
  void AddRangeArray(std::span<const T> items) {
    if (Aliases(items)) {
      const std::vector<T> copy(items.begin(), items.end());
      AddRangeArray(std::span<const T>(copy));
      return;
    }
    const int n = static_cast<int>(items.size());
    EnsureCapacity(count_ + n);
    std::copy(items.begin(), items.end(), items_.begin() + count_);
    count_ += n;
  }
  // Any indexable list with size().
  template <class L>
  void AddRangeList(const L& list) {
    const int n = static_cast<int>(list.size());
    EnsureCapacity(count_ + n);
    for (int i = 0; i < n; ++i) items_[static_cast<std::size_t>(count_++)] = list[static_cast<std::size_t>(i)];
  }

  void Insert(int index, const T& item) {
    if (index < 0 || index > count_) throw ArgumentOutOfRangeException();
    // The item may be an element of this list that the shift below moves.
    T copy = item;
    EnsureCapacity(count_ + 1);
    if (index < count_) std::move_backward(items_.begin() + index, items_.begin() + count_, items_.begin() + count_ + 1);
    items_[static_cast<std::size_t>(index)] = std::move(copy);
    ++count_;
  }
  void InsertRangeArray(int index, std::span<const T> items) {
    if (items.data() == nullptr && !items.empty()) throw ArgumentNullException("array");
    InsertBlock(index, items);
  }
  void InsertRange(int index, const dfList* list) {
    if (list == nullptr) throw ArgumentNullException("list");
    InsertBlock(index, std::span<const T>(list->Items(), list->Count()));
  }

  // [removing] ---------------------------------------------------------------------

  void Clear() {
    if constexpr (!kIsValueType) std::fill(items_.begin(), items_.end(), T{});
    count_ = 0;
  }

  void RemoveAt(int index) {
    if (index < 0 || index >= count_) throw ArgumentOutOfRangeException();
    --count_;
    if (index < count_) std::move(items_.begin() + index + 1, items_.begin() + count_ + 1, items_.begin() + index);
    items_[static_cast<std::size_t>(count_)] = T{};
  }

  void RemoveRange(int index, int length) {
    if (index < 0 || length < 0 || length > count_ - index) throw ArgumentOutOfRangeException();
    if (count_ == 0) return;
    count_ -= length;
    if (index < count_) std::move(items_.begin() + index + length, items_.begin() + count_ + length, items_.begin() + index);
    std::fill(items_.begin() + count_, items_.begin() + count_ + length, T{});
  }

  bool Remove(const T& item) {
    const int index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }

  void RemoveAll(const Predicate& predicate) {
    int i = 0;
    while (i < count_) {
      if (predicate(items_[static_cast<std::size_t>(i)])) RemoveAt(i);
      else ++i;
    }
  }

  // [queries] ----------------------------------------------------------------------

  bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  int IndexOf(const T& item) const {
    for (int i = 0; i < count_; ++i) {
      if (items_[static_cast<std::size_t>(i)] == item) return i;
    }
    return -1;
  }
  bool Any(const Predicate& predicate) const {
    for (int i = 0; i < count_; ++i) {
      if (predicate(items_[static_cast<std::size_t>(i)])) return true;
    }
    return false;
  }
  int CountMatching(const Predicate& predicate) const {
    int n = 0;
    for (int i = 0; i < count_; ++i) n += predicate(items_[static_cast<std::size_t>(i)]) ? 1 : 0;
    return n;
  }
  const T& First() const {
    if (count_ == 0) throw IndexOutOfRangeException();
    return items_[0];
  }
  T FirstOrDefault() const { return count_ < 1 ? T{} : items_[0]; }
  T FirstOrDefault(const Predicate& predicate) const {
    for (int i = 0; i < count_; ++i) {
      if (predicate(items_[static_cast<std::size_t>(i)])) return items_[static_cast<std::size_t>(i)];
    }
    return T{};
  }
  const T& Last() const {
    if (count_ == 0) throw IndexOutOfRangeException();
    return items_[static_cast<std::size_t>(count_ - 1)];
  }
  T LastOrDefault() const { return count_ < 1 ? T{} : items_[static_cast<std::size_t>(count_ - 1)]; }
  T LastOrDefault(const Predicate& predicate) const {
    T result{};
    for (int i = 0; i < count_; ++i) {
      if (predicate(items_[static_cast<std::size_t>(i)])) result = items_[static_cast<std::size_t>(i)];
    }
    return result;
  }

  // A pooled list of the matching items, in order; the caller releases it.
  dfList* Filter(const Predicate& predicate) const {
    dfList* result = Obtain(count_);
    for (int i = 0; i < count_; ++i) {
      if (predicate(items_[static_cast<std::size_t>(i)])) result->Add(items_[static_cast<std::size_t>(i)]);
    }
    return result;
  }

  // The count is read again before each call, so the action may shrink or grow the list.
  void ForEach(const std::function<void(const T&)>& action) {
    for (int i = 0; i < count_; ++i) action(items_[static_cast<std::size_t>(i)]);
  }

  // [copies] -----------------------------------------------------------------------

  // Pooled copies; the caller releases them.
  dfList* Clone() const {
    dfList* result = Obtain(count_);
    result->AddRange(*this);
    return result;
  }
  dfList* Concat(const dfList& other) const {
    dfList* result = Obtain(count_ + other.count_);
    result->AddRange(*this);
    result->AddRange(other);
    return result;
  }
  dfList* GetRange(int index, int length) const {
    CheckCopyRange(index, length);
    dfList* result = Obtain(length);
    std::copy(items_.begin() + index, items_.begin() + index + length, result->items_.begin());
    result->count_ = length;
    return result;
  }

  // Pooled lists of each item converted by the engine's value conversion (a failed one
  // raises InvalidCastException) or mapped by `selector`; the caller releases them.
  template <class R>
  dfList<R>* Convert() const {
    dfList<R>* result = dfList<R>::Obtain(count_);
    for (int i = 0; i < count_; ++i) {
      const engine::ConvertResult converted =
          engine::Value(items_[static_cast<std::size_t>(i)]).ConvertTo(engine::ValueTypeOf<R>());
      const R* value = converted.ok() ? converted.value.template TryGet<R>() : nullptr;
      if (value == nullptr) {
        result->Release();
        throw InvalidCastException("The list item cannot be converted");
      }
      result->Add(*value);
    }
    return result;
  }
  template <class R>
  dfList<R>* Select(const std::function<R(const T&)>& selector) const {
    dfList<R>* result = dfList<R>::Obtain(count_);
    for (int i = 0; i < count_; ++i) result->Add(selector(items_[static_cast<std::size_t>(i)]));
    return result;
  }

  std::vector<T> ToArray() const { return std::vector<T>(items_.begin(), items_.begin() + count_); }
  std::vector<T> ToArray(int index, int length) const {
    std::vector<T> result(static_cast<std::size_t>(std::max(length, 0)));
    if (count_ == 0) return result;
    CheckCopyRange(index, length);
    std::copy(items_.begin() + index, items_.begin() + index + length, result.begin());
    return result;
  }
  // A plain, non-pooled copy.
  std::vector<T> ToList() const { return ToArray(); }

  void CopyTo(std::span<T> array, int arrayIndex = 0) const { CopyTo(0, array, arrayIndex, count_); }
  void CopyTo(int sourceIndex, std::span<T> array, int arrayIndex, int n) const {
    if (sourceIndex + n > count_) throw IndexOutOfRangeException("Source range is beyond the end of the list.");
    if (array.data() == nullptr && !array.empty()) throw ArgumentNullException("array");
    if (arrayIndex + n > static_cast<int>(array.size()))
      throw IndexOutOfRangeException("Destination range is beyond the end of the array.");
    if (sourceIndex < 0 || arrayIndex < 0 || n < 0) throw ArgumentOutOfRangeException();
    std::copy(items_.begin() + sourceIndex, items_.begin() + sourceIndex + n, array.begin() + arrayIndex);
  }

  // [ordering] ---------------------------------------------------------------------

  // By the element type's own ordering: CompareTo for pointers to classes that have one
  // (controls by z-order), operator< otherwise.
  //
  // Every sort is a merge sort: it stays within the list whatever the comparison answers
  // (a comparison that is no strict weak order, such as the controls' z-order, only
  // makes the order of the items it cannot rank arbitrary), and a comparison that throws
  // leaves every item in the list.
  void Sort() {
    if constexpr (requires(const T& a, const T& b) { a->CompareTo(b); }) {
      mergeSort([](const T& a, const T& b) { return a->CompareTo(b) < 0; });
    } else {
      mergeSort([](const T& a, const T& b) { return a < b; });
    }
  }
  void Sort(const Comparison& comparison) {
    if (!comparison) throw ArgumentNullException("comparison");
    if (count_ == 0) return;
    ComparisonAdapter* adapter = ComparisonAdapter::Obtain(comparison);
    // The adapter goes back to its pool whatever the comparison does.
    struct Releaser {
      ComparisonAdapter* adapter;
      ~Releaser() { adapter->Release(); }
    } releaser{adapter};
    mergeSort([adapter](const T& a, const T& b) { return adapter->Compare(a, b) < 0; });
  }
  void Reverse() { std::reverse(items_.begin(), items_.begin() + count_); }

  // [queue and stack] --------------------------------------------------------------

  void Enqueue(const T& item) {
    std::lock_guard lock(spare_->mutex);
    Add(item);
  }
  T Dequeue() {
    std::lock_guard lock(spare_->mutex);
    if (count_ == 0) throw IndexOutOfRangeException();
    T item = items_[0];
    RemoveAt(0);
    return item;
  }
  T Pop() {
    std::lock_guard lock(spare_->mutex);
    if (count_ == 0) throw IndexOutOfRangeException();
    --count_;
    T item = items_[static_cast<std::size_t>(count_)];
    items_[static_cast<std::size_t>(count_)] = T{};
    return item;
  }

  // [enumeration] ------------------------------------------------------------------

  // A pooled cursor over the list; it returns to its pool when it runs past the end or is
  // released. Range-for over begin()/end() needs no cursor at all.
  PooledEnumerator* GetEnumerator() { return PooledEnumerator::Obtain(this, nullptr); }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + count_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + count_; }

 private:
  // Out of line, so that an Add with room to spare is a few instructions at its caller.
  [[gnu::noinline]] void AddGrowing(const T& item) {
    T copy = item;
    EnsureCapacity(count_ + 1);
    items_[static_cast<std::size_t>(count_++)] = std::move(copy);
  }

  static constexpr int kInsertionRun = 16;

  // Insertion sort of runs, then bottom-up merges through a scratch array that the list
  // keeps (no allocation once it has grown). Each merge writes the scratch array only and
  // copies back when done, so the list always holds every item.
  template <class Less>
  void mergeSort(Less less) {
    const int n = count_;
    for (int lo = 0; lo < n; lo += kInsertionRun) {
      const int hi = std::min(lo + kInsertionRun, n);
      for (int i = lo + 1; i < hi; ++i) {
        for (int j = i; j > lo && less(items_[j], items_[j - 1]); --j) std::swap(items_[j], items_[j - 1]);
      }
    }
    if (n <= kInsertionRun) return;
    if (spare_->scratch.size() < static_cast<std::size_t>(n)) spare_->scratch.resize(items_.size());
    for (int width = kInsertionRun; width < n; width *= 2) {
      for (int lo = 0; lo + width < n; lo += 2 * width) {
        const int mid = lo + width;
        const int hi = std::min(lo + 2 * width, n);
        int i = lo, j = mid, k = lo;
        // Takes from the right only when strictly less: equal items keep their order.
        while (i < mid && j < hi) spare_->scratch[k++] = less(items_[j], items_[i]) ? items_[j++] : items_[i++];
        while (i < mid) spare_->scratch[k++] = items_[i++];
        while (j < hi) spare_->scratch[k++] = items_[j++];
        std::copy(spare_->scratch.begin() + lo, spare_->scratch.begin() + hi, items_.begin() + lo);
      }
    }
    if constexpr (!kIsValueType) std::fill(spare_->scratch.begin(), spare_->scratch.begin() + n, T{});
  }

  struct Pool {
    std::mutex mutex;
    // A ring that grows only when full: a deque would allocate a block every few dozen
    // obtain-release cycles even at a steady pool size.
    dfQueue<dfList*> lists;
  };
  // Never freed: lists may be released by other statics' destructors at exit.
  static Pool& GetPool() {
    // Emptied by a player's teardown.
    static Pool* pool = (engine::StaticReset::Register(&dfList::ClearPool), new Pool());
    return *pool;
  }

  bool Aliases(std::span<const T> items) const {
    if (items.empty() || items_.empty()) return false;
    const std::less<const T*> before;
    const T* first = items_.data();
    return !before(items.data(), first) && before(items.data(), first + items_.size());
  }

  void InsertBlock(int index, std::span<const T> items) {
    if (index < 0 || index > count_) throw ArgumentOutOfRangeException("index");
    if (Aliases(items)) {
      // Inserting a part of this list into itself: the growth and the shift would move
      // the source under the copy.
      const std::vector<T> copy(items.begin(), items.end());
      InsertBlock(index, std::span<const T>(copy));
      return;
    }
    const int n = static_cast<int>(items.size());
    EnsureCapacity(count_ + n);
    if (index < count_) std::move_backward(items_.begin() + index, items_.begin() + count_, items_.begin() + count_ + n);
    std::copy(items.begin(), items.end(), items_.begin() + index);
    count_ += n;
  }

  void CheckCopyRange(int index, int length) const {
    if (index + length > count_) throw IndexOutOfRangeException("Source range is beyond the end of the list.");
    if (index < 0 || length < 0) throw ArgumentOutOfRangeException();
  }

  // The backing array and its length, which an append compares with the count: a
  // std::vector would make it a subtraction and a division of two pointers, redone after
  // every store of a byte-typed item (which may alias them).
  class Storage {
   public:
    explicit Storage(std::size_t length) : data_(length > 0 ? new T[length]() : nullptr), size_(static_cast<int>(length)) {}
    Storage(const T* first, const T* last) : Storage(static_cast<std::size_t>(last - first)) {
      std::copy(first, last, data_.get());
    }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T* begin() { return data_.get(); }
    const T* begin() const { return data_.get(); }
    T* end() { return data_.get() + size_; }
    const T* end() const { return data_.get() + size_; }
    std::size_t size() const { return static_cast<std::size_t>(size_); }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    void swap(Storage& other) noexcept {
      data_.swap(other.data_);
      std::swap(size_, other.size_);
    }

   private:
    std::unique_ptr<T[]> data_;
    int size_ = 0;
  };

  Storage items_;
  int count_ = 0;
  bool autoReleaseItems_ = false;
  // Made by Obtain, so Release hands it back to the pool.
  bool pooled_ = false;
  // Sitting in the pool: a further release is a double release.
  bool inPool_ = false;
  // What only the sorts and the queue operations use, kept apart so that a list is four
  // words: a render-data buffer's lists lie side by side, and a rebuild reads and writes
  // the count of each, so they share three lines instead of spanning nine.
  struct Spare {
    // Merge space of the sorts; grows with the list and is kept, like the items.
    std::vector<T> scratch;
    std::mutex mutex;
  };
  std::unique_ptr<Spare> spare_ = std::make_unique<Spare>();
};

template <class T>
class dfList<T>::PooledEnumerator {
 public:
  static PooledEnumerator* Obtain(dfList* list, Predicate predicate) {
    auto& pool = GetPool();
    PooledEnumerator* cursor;
    if (pool.Count() > 0) {
      cursor = pool.Dequeue();
    } else {
      cursor = new PooledEnumerator();
    }
    cursor->isValid_ = true;
    cursor->list_ = list;
    cursor->predicate_ = std::move(predicate);
    cursor->index_ = 0;
    cursor->current_ = T{};
    return cursor;
  }

  bool MoveNext() {
    if (!isValid_) throw InvalidOperationException(kMessage);
    for (;;) {
      if (index_ >= list_->Count()) {
        Release();
        current_ = T{};
        return false;
      }
      const T& item = list_->items_[static_cast<std::size_t>(index_++)];
      if (!predicate_ || predicate_(item)) {
        current_ = item;
        return true;
      }
    }
  }
  const T& Current() const {
    if (!isValid_) throw InvalidOperationException(kMessage);
    return current_;
  }
  // Back to the pool; a second release (after the end was reached) does nothing.
  void Release() {
    if (!isValid_) return;
    isValid_ = false;
    list_ = nullptr;
    predicate_ = nullptr;
    GetPool().Enqueue(this);
  }
  void Dispose() { Release(); }
  [[noreturn]] void Reset() { throw NotImplementedException(); }

  static int PoolCount() { return GetPool().Count(); }

 private:
  static constexpr const char* kMessage = "The enumerator was used after it was released.";
  // A ring, as the list pool's: a deque taken from the front and given back at the end
  // allocates a block every few dozen cycles even while one enumerator goes round.
  static dfQueue<PooledEnumerator*>& GetPool() {
    static auto* pool = new dfQueue<PooledEnumerator*>();
    return *pool;
  }

  dfList* list_ = nullptr;
  Predicate predicate_;
  int index_ = 0;
  T current_{};
  bool isValid_ = false;
};

template <class T>
class dfList<T>::ComparisonAdapter {
 public:
  static ComparisonAdapter* Obtain(Comparison comparison) {
    auto& pool = GetPool();
    ComparisonAdapter* adapter;
    if (pool.Count() > 0) {
      adapter = pool.Dequeue();
    } else {
      adapter = new ComparisonAdapter();
    }
    adapter->comparison_ = std::move(comparison);
    return adapter;
  }
  int Compare(const T& x, const T& y) const { return comparison_(x, y); }
  void Release() {
    comparison_ = nullptr;
    auto& pool = GetPool();
    if (!pool.Contains(this)) pool.Enqueue(this);
  }
  void Dispose() { Release(); }
  bool HasComparison() const { return static_cast<bool>(comparison_); }

  static int PoolCount() { return GetPool().Count(); }
  // The adapter waiting longest in the pool, or null (tests).
  static const ComparisonAdapter* PeekPooled() { return GetPool().Count() > 0 ? GetPool().Peek() : nullptr; }

 private:
  // A ring, as the list pool's: every sort with a comparison takes an adapter and gives
  // it back (the GUI manager's render sorts its root controls so each frame), which on a
  // deque allocated a block every 64 sorts.
  static dfQueue<ComparisonAdapter*>& GetPool() {
    static auto* pool = new dfQueue<ComparisonAdapter*>();
    return *pool;
  }
  Comparison comparison_;
};
