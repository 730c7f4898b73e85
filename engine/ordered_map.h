#pragma once

// engine::OrderedMap: a map that iterates in insertion order, for tables whose
// order is behaviour (item tables, session values, key bindings). Entries live
// in a vector; a hash index maps each key to its slot. Erase keeps the order of
// the remaining entries (O(n) for the shift); re-inserting an erased key puts
// it at the end. Assigning to an existing key keeps its place.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V, class Hash = std::hash<K>, class KeyEq = std::equal_to<K>>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> init) {
        for (const auto& e : init) insert_or_assign(e.first, e.second);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    void reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

    bool contains(const K& key) const { return index_.find(key) != index_.end(); }

    // Null when absent. The pointer is valid until the next insert or erase.
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    iterator find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }

    // Position of the key in insertion order, or size() when absent.
    std::size_t IndexOf(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.size() : it->second;
    }

    // Inserts a default value at the end when absent.
    V& operator[](const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }

    // Returns true when the key was new (appended), false when it was assigned in place.
    template <class M>
    bool insert_or_assign(const K& key, M&& value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::forward<M>(value);
            return false;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::forward<M>(value));
        return true;
    }

    // Inserts only when absent; returns true when inserted.
    template <class M>
    bool try_insert(const K& key, M&& value) {
        if (contains(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::forward<M>(value));
        return true;
    }

    // Returns true when the key was present.
    bool erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t slot = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(slot));
        for (std::size_t i = slot; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }

    // Entry by insertion position (0 = oldest).
    value_type& at_index(std::size_t i) { return entries_[i]; }
    const value_type& at_index(std::size_t i) const { return entries_[i]; }

    // Iteration in insertion order. Keys must not be modified through it.
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t, Hash, KeyEq> index_;
};

}  // namespace engine
