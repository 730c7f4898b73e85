#pragma once
// Base of everything attached to a game object. A component belongs to exactly one
// game object for its whole life; the game object owns it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/send_message.h"

namespace engine {


class GameObject;
class Transform;
class Value;

class Component : public Object {
 public:
  ~Component() override;

  // The owner; valid for as long as this component lives.
  GameObject* gameObject() const { return gameObject_; }
  // Inline (defined after GameObject): renders ask it for every control.
  inline Transform* transform() const;

  const std::string& name() const override;
  void set_name(std::string name) override;
  const std::string& tag() const;
  void set_tag(std::string tag);
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  // Named messages to the components of this component's game object (and its
  // children / parents); see GameObject.
  void SendMessage(std::string_view methodName, SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void SendMessage(std::string_view methodName, const Value& argument,
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void BroadcastMessage(std::string_view methodName, SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void BroadcastMessage(std::string_view methodName, const Value& argument,
                        SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void SendMessageUpwards(std::string_view methodName, SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void SendMessageUpwards(std::string_view methodName, const Value& argument,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

  // A copy of this component with its field values, for Instantiate; null when the
  // component cannot be copied (it is then left out of the clone, with a warning).
  // AddComponent<T> supplies this for every copy-constructible T; override it for
  // components that need more than a copy.
  virtual std::unique_ptr<Component> Clone() const;

 protected:
  Component() = default;
  // A copy belongs to no game object until it is attached.
  Component(const Component& other) : Object(other) {}

  void DestroyObject() override;
  // Invalidates the handle and leaves the game object (which frees this component).
  void FinishComponentDestroy();

 private:
  friend class CloneContext;
  friend class GameObject;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  GameObject* gameObject_ = nullptr;
  Cloner cloner_ = nullptr;
};

}  // namespace engine

// Component's lookups forward to GameObject, whose definition they need.
#include "engine/game_object.h"
