#pragma once
// A generic table of values with single weights, and the one weighted draw every table
// of the generator makes: the float sum of the weights in entry order, one NextDouble
// scaled by it (in double, then float), and a walk until the remainder falls below an
// entry's weight. Entries of weight 0 or less are never chosen.
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "layout_generator/data/random_stream.h"

namespace weighted_draw {

inline constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

template <class Entry, class WeightOf>
std::size_t Pick(RandomStream& random, const std::vector<Entry>& entries, WeightOf weightOf) {
  float total = 0.0f;
  for (const Entry& entry : entries) total += weightOf(entry);
  float r = static_cast<float>(random.NextDouble() * static_cast<double>(total));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const float weight = weightOf(entries[i]);
    if (r < weight) return i;
    r -= weight;
  }
  return kNone;
}

}  // namespace weighted_draw

template <class T>
struct WeightedEntry {
  T Value{};
  float Weight = 1.0f;

  WeightedEntry() = default;
  explicit WeightedEntry(T value) : Value(std::move(value)) {}
  WeightedEntry(T value, float weight) : Value(std::move(value)), Weight(weight) {}
};

template <class T>
class WeightedTable {
 public:
  std::vector<WeightedEntry<T>> Entries;

  void Add(T value, float weight) { Entries.emplace_back(std::move(value), weight); }
  // Removes every entry holding the value.
  void Remove(const T& value) {
    std::erase_if(Entries, [&value](const WeightedEntry<T>& entry) { return entry.Value == value; });
  }

  // One draw; T's default when nothing is chosen.
  T GetRandom(RandomStream& random) const {
    const std::size_t index = weighted_draw::Pick(random, Entries, [](const WeightedEntry<T>& e) { return e.Weight; });
    return index == weighted_draw::kNone ? T{} : Entries[index].Value;
  }

  static T GetRandomFromTables(RandomStream& random, const std::vector<const WeightedTable*>& tables) {
    std::vector<const WeightedEntry<T>*> all;
    for (const WeightedTable* table : tables) {
      if (table == nullptr) continue;
      for (const WeightedEntry<T>& entry : table->Entries) all.push_back(&entry);
    }
    const std::size_t index =
        weighted_draw::Pick(random, all, [](const WeightedEntry<T>* e) { return e->Weight; });
    return index == weighted_draw::kNone ? T{} : all[index]->Value;
  }
};
