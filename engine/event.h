#pragma once
// engine::Event<Args...>: a multicast notification whose handlers have identity.
//  - A member handler is added and removed as (object, method).
//  - A callable is removed by the token AddListener returned.
//  - A handler whose owner is an engine::Object is dropped once that object is
//    destroyed; it is never called after.
//  - A raise calls the handlers as the list was when it began: handlers added during
//    the raise wait for the next one; handlers removed during it and not yet called
//    are skipped.
//  - A handler may destroy the event's owner (and so the event) while it runs; the
//    raise then stops.
// A copy of an event starts with no handlers: handlers belong to the object they were
// added to, not to its clones.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;

  Event() = default;
  Event(const Event&) : Event() {}
  Event& operator=(const Event&) { return *this; }
  ~Event() {
    if (raiseAlive_ != nullptr) *raiseAlive_ = false;
  }

  // A callable owned by no object; remove it with the returned token.
  template <class F>
    requires std::is_invocable_v<F&, Args...>
  Token AddListener(F&& handler) {
    auto entry = NewEntry();
    entry->call = std::function<void(Args...)>(std::forward<F>(handler));
    return Push(std::move(entry));
  }

  // A callable that lives as long as `owner` does; also removable by token.
  template <class F>
    requires std::is_invocable_v<F&, Args...>
  Token AddListener(Object* owner, F&& handler) {
    auto entry = NewEntry();
    entry->call = std::function<void(Args...)>(std::forward<F>(handler));
    entry->owner = Ref<Object>(owner);
    entry->ownedByObject = owner != nullptr;
    return Push(std::move(entry));
  }

  template <class T>
  Token AddListener(T* object, void (T::*method)(Args...)) {
    return AddMember(object, method);
  }
  template <class T>
  Token AddListener(T* object, void (T::*method)(Args...) const) {
    return AddMember(object, method);
  }
  // A plain function, identified by its address.
  Token AddListener(void (*function)(Args...)) {
    auto entry = NewEntry();
    entry->call = function;
    entry->target = reinterpret_cast<const void*>(function);
    entry->kind = &KindOfFunction;
    return Push(std::move(entry));
  }

  // Removes the most recently added matching handler, as multicast removal does.
  template <class T>
  void RemoveListener(T* object, void (T::*method)(Args...)) {
    RemoveMember(object, method);
  }
  template <class T>
  void RemoveListener(T* object, void (T::*method)(Args...) const) {
    RemoveMember(object, method);
  }
  void RemoveListener(void (*function)(Args...)) {
    RemoveMatching(reinterpret_cast<const void*>(function), &KindOfFunction, MethodBytes{});
  }
  void RemoveListener(Token token) {
    for (auto& entry : entries_) {
      if (entry->token == token) {
        Drop(*entry);
        return;
      }
    }
  }
  // Removes every handler whose owner is `owner`.
  void RemoveAllListeners(const Object* owner) {
    // Mark first, compact once: compacting inside the walk would erase under it.
    for (auto& entry : entries_) {
      if (entry->ownedByObject && entry->owner.get() == owner) entry->removed = true;
    }
    if (raiseDepth_ == 0) Compact();
  }
  void Clear() {
    for (auto& entry : entries_) entry->removed = true;
    if (raiseDepth_ == 0) Compact();
  }

  // Live handlers (owners destroyed since are not counted).
  std::size_t listenerCount() const {
    std::size_t count = 0;
    for (const auto& entry : entries_) count += IsLive(*entry) ? 1 : 0;
    return count;
  }
  bool empty() const { return listenerCount() == 0; }

  // A handler's exception is not caught: it leaves the raise, the handlers after it are
  // not called, and the event is left as if the raise had ended there.
  void Invoke(Args... args) {
    if (entries_.empty()) return;
    RaiseScope scope(*this);
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Entry* entry = entries_[i].get();
      if (!IsLive(*entry)) continue;
      entry->call(args...);
      // The event went away with its owner; touch nothing of it.
      if (!scope.alive) return;
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  // Distinguishes handler kinds (and member handlers of different classes) in identity
  // checks: the address of one function per kind.
  using KindTag = void (*)();
  static void KindOfFunction() {}
  template <class M>
  static void KindOfMember() {}

  struct Entry {
    Token token = 0;
    std::function<void(Args...)> call;
    const void* target = nullptr;
    KindTag kind = nullptr;
    MethodBytes method{};
    Ref<Object> owner;
    bool ownedByObject = false;
    bool removed = false;
  };

  // One raise under way: restores the event's raise state when the raise ends, by return
  // or by an exception, unless the event itself was destroyed meanwhile.
  struct RaiseScope {
    explicit RaiseScope(Event& raised) : event(raised), outerAlive(raised.raiseAlive_) {
      event.raiseAlive_ = &alive;
      ++event.raiseDepth_;
    }
    ~RaiseScope() {
      if (!alive) {
        // Tell the raises this one runs inside that their event is gone too.
        if (outerAlive != nullptr) *outerAlive = false;
        return;
      }
      event.raiseAlive_ = outerAlive;
      if (--event.raiseDepth_ == 0) event.Compact();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
    Event& event;
    bool* outerAlive;
    bool alive = true;
  };

  std::unique_ptr<Entry> NewEntry() { return std::make_unique<Entry>(); }

  Token Push(std::unique_ptr<Entry> entry) {
    entry->token = nextToken_++;
    const Token token = entry->token;
    entries_.push_back(std::move(entry));
    return token;
  }

  static bool IsLive(const Entry& entry) {
    return !entry.removed && (!entry.ownedByObject || static_cast<bool>(entry.owner));
  }

  template <class M>
  static MethodBytes BytesOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodBytes), "member pointer larger than expected");
    MethodBytes bytes{};
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
  }

  template <class T, class M>
  Token AddMember(T* object, M method) {
    auto entry = NewEntry();
    entry->call = [object, method](Args... args) { (object->*method)(args...); };
    entry->target = object;
    entry->kind = &KindOfMember<M>;
    entry->method = BytesOf(method);
    if constexpr (std::is_base_of_v<Object, T>) {
      entry->owner = Ref<Object>(static_cast<Object*>(object));
      entry->ownedByObject = object != nullptr;
    }
    return Push(std::move(entry));
  }

  template <class T, class M>
  void RemoveMember(T* object, M method) {
    RemoveMatching(object, &KindOfMember<M>, BytesOf(method));
  }

  void RemoveMatching(const void* target, KindTag kind, const MethodBytes& method) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      Entry& entry = **it;
      if (!entry.removed && entry.target == target && entry.kind == kind && entry.method == method) {
        Drop(entry);
        return;
      }
    }
  }

  void Drop(Entry& entry) {
    entry.removed = true;
    if (raiseDepth_ == 0) Compact();
  }

  void Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return !IsLive(*entry); });
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  Token nextToken_ = 1;
  int raiseDepth_ = 0;
  // Set while raising: cleared by the destructor so a raise notices its event is gone.
  bool* raiseAlive_ = nullptr;
};

}  // namespace engine
