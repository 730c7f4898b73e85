#pragma once
// Finds the one live instance of a component type (the session manager and other scene
// managers), remembers it, and finds it again once it has been destroyed.
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "framework/framework_names.h"

// What a located component implements: it receives a callback that removes it from the
// locator's table (for a component that wants to leave before it is destroyed).
class ILocatable {
 public:
  virtual ~ILocatable() = default;
  virtual void OnLocated(std::function<void()> unregister) = 0;
};

class ServiceLocator {
 public:
  // The live T: the remembered one, else the T on the managers-tagged object, else the
  // first T of the loaded scenes; null when there is none (the table is left alone).
  // A dead entry is replaced by the live object found.
  template <class T>
  static T* Get() {
    static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<ILocatable, T>,
                  "ServiceLocator finds locatable components");
    auto& table = Table();
    const std::type_index type(typeid(T));
    auto entry = table.find(type);
    if (entry != table.end()) {
      engine::Object* object = entry->second.get();
      if (object != nullptr) {
        if (T* typed = dynamic_cast<T*>(object)) return typed;
        engine::Debug::LogError(std::string("ServiceLocator: entry is not a ") + typeid(T).name());
      }
    }
    T* found = nullptr;
    if (engine::GameObject* managers = engine::GameObject::FindWithTag(framework_names::kManagersTag)) {
      found = managers->GetComponent<T>();
    }
    if (found == nullptr) found = engine::Object::FindObjectOfType<T>();
    if (found == nullptr) return nullptr;
    static_cast<ILocatable*>(found)->OnLocated([] { Unregister<T>(); });
    if (entry != table.end()) {
      engine::Debug::Log(std::string("ServiceLocator: found a new ") + typeid(T).name());
      entry->second = engine::Ref<engine::Object>(found);
    } else {
      table.emplace(type, engine::Ref<engine::Object>(found));
    }
    return found;
  }

  // For classes that keep one static cached reference of their own: the cached T while
  // it lives, else Get<T>(), remembered in the cache.
  template <class T>
  static T* GetCached(engine::Ref<T>& cache) {
    if (T* live = cache.get()) return live;
    cache = Get<T>();
    return cache.get();
  }

  // Removes T's entry; true when there was one.
  template <class T>
  static bool Unregister() {
    return Table().erase(std::type_index(typeid(T))) > 0;
  }

  // Number of entries (tests and diagnostics).
  static std::size_t EntryCount() { return Table().size(); }
  // Forgets every entry (a player's teardown does this).
  static void Clear() { Table().clear(); }

 private:
  static std::unordered_map<std::type_index, engine::Ref<engine::Object>>& Table();
};
