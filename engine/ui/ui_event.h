#pragma once
// The listener list of a UI element's event (a button's click, a toggle's or slider's
// value changed). Two kinds of listener: persistent ones, wired by a scene builder as the
// scene's own configuration, and ones code adds at run time. RemoveAllListeners drops
// only the latter, so a view that clears a button's listeners leaves the scene's wiring.
// Persistent listeners run first, then code-added ones, each in the order added. A
// listener that throws is logged and the next one still runs; listeners added or removed
// during a call take effect from the next call. A listener may destroy the element (and
// this event with it) at once: the call then ends there.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/debug.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace engine::ui {

template <class... Args>
class UIEvent {
 public:
  using Token = std::uint64_t;
  using Listener = std::function<void(Args...)>;

  UIEvent() = default;
  // Listeners belong to the element they were added to, not to its clones.
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }
  ~UIEvent() {
    if (alive_) *alive_ = false;
  }

  Token AddListener(Listener listener) { return Add(std::move(listener), nullptr, false); }
  // Dropped once `owner` is destroyed.
  Token AddListener(Object* owner, Listener listener) { return Add(std::move(listener), owner, false); }
  Token AddPersistentListener(Listener listener) { return Add(std::move(listener), nullptr, true); }
  Token AddPersistentListener(Object* owner, Listener listener) { return Add(std::move(listener), owner, true); }

  void RemoveListener(Token token) {
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
  }
  // Every listener code added; persistent ones stay.
  void RemoveAllListeners() {
    std::erase_if(entries_, [](const Entry& e) { return !e.persistent; });
  }
  int listenerCount() const { return static_cast<int>(entries_.size()); }
  int persistentListenerCount() const {
    int n = 0;
    for (const Entry& e : entries_) n += e.persistent ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    const std::shared_ptr<bool> alive = alive_;
    std::vector<Entry> snapshot;
    snapshot.reserve(entries_.size());
    for (const Entry& e : entries_) {
      if (e.persistent) snapshot.push_back(e);
    }
    for (const Entry& e : entries_) {
      if (!e.persistent) snapshot.push_back(e);
    }
    for (const Entry& e : snapshot) {
      if (!*alive) return;
      if (e.owned && !e.owner) continue;
      if (!Contains(e.token)) continue;
      try {
        e.call(args...);
      } catch (const std::exception& error) {
        Debug::LogError(std::string("UI listener failed: ") + error.what());
      } catch (...) {
        Debug::LogError("UI listener failed with an unknown exception");
      }
    }
  }

 private:
  struct Entry {
    Token token = 0;
    Listener call;
    Ref<Object> owner;
    bool owned = false;
    bool persistent = false;
  };

  Token Add(Listener listener, Object* owner, bool persistent) {
    Entry e;
    e.token = ++lastToken_;
    e.call = std::move(listener);
    e.owner = Ref<Object>(owner);
    e.owned = owner != nullptr;
    e.persistent = persistent;
    entries_.push_back(std::move(e));
    return lastToken_;
  }
  bool Contains(Token token) const {
    for (const Entry& e : entries_) {
      if (e.token == token) return true;
    }
    return false;
  }

  std::vector<Entry> entries_;
  Token lastToken_ = 0;
  // False once this event is destroyed; a call under way holds a share of it.
  std::shared_ptr<bool> alive_;
};

}  // namespace engine::ui
