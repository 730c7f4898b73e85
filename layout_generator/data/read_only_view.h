#pragma once
// A read-only window onto a list: it shows the list as it is at each read, later
// additions included. An empty view shows nothing.
#include <cstddef>
#include <vector>

template <class T>
class ReadOnlyView {
 public:
  ReadOnlyView() = default;
  explicit ReadOnlyView(const std::vector<T>& list) : list_(&list) {}

  std::size_t size() const { return list_ != nullptr ? list_->size() : 0; }
  bool empty() const { return size() == 0; }
  const T& operator[](std::size_t index) const { return (*list_)[index]; }
  const T* begin() const { return list_ != nullptr ? list_->data() : nullptr; }
  const T* end() const { return list_ != nullptr ? list_->data() + list_->size() : nullptr; }

 private:
  const std::vector<T>* list_ = nullptr;
};
