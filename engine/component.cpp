/*
 * Passes a component's name, tag and messages on to the game object that owns it, so the
 * components of one object share them. Without an owner the name falls back to the component's own
 * and the tag reads as untagged, but the message calls need an owner. Destruction marks the
 * component first and then has the owner remove it, which ends its life.
 */
#include "engine/component.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/structure_version.h"
#include "engine/value.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const {
  return gameObject_ != nullptr ? gameObject_->name() : Object::name();
}

void Component::set_name(std::string name) {
  if (gameObject_ != nullptr) {
    gameObject_->set_name(std::move(name));
  } else {
    Object::set_name(std::move(name));
  }
}

const std::string& Component::tag() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone = GameObject::kUntagged;
  return gameObject_ != nullptr ? gameObject_->tag() : kNone;
}

void Component::set_tag(std::string tag) {
  if (gameObject_ != nullptr) gameObject_->set_tag(std::move(tag));
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ != nullptr && gameObject_->CompareTag(tag); }

void Component::SendMessage(std::string_view methodName, SendMessageOptions options) {
  gameObject_->SendMessage(methodName, options);
}
void Component::SendMessage(std::string_view methodName, const Value& argument, SendMessageOptions options) {
  gameObject_->SendMessage(methodName, argument, options);
}
void Component::BroadcastMessage(std::string_view methodName, SendMessageOptions options) {
  gameObject_->BroadcastMessage(methodName, options);
}
void Component::BroadcastMessage(std::string_view methodName, const Value& argument, SendMessageOptions options) {
  gameObject_->BroadcastMessage(methodName, argument, options);
}
void Component::SendMessageUpwards(std::string_view methodName, SendMessageOptions options) {
  gameObject_->SendMessageUpwards(methodName, options);
}
void Component::SendMessageUpwards(std::string_view methodName, const Value& argument, SendMessageOptions options) {
  gameObject_->SendMessageUpwards(methodName, argument, options);
}

std::unique_ptr<Component> Component::Clone() const {
  // Null means the component has no way to be copied; CloneContext then leaves it out with a
  // warning.
  return cloner_ != nullptr ? cloner_(*this) : nullptr;
}

void Component::DestroyObject() {
  if (!BeginDestroy()) return;
  FinishComponentDestroy();
}

void Component::FinishComponentDestroy() {
  MarkDestroyed();
  // Removing frees this component; nothing may touch it afterwards. Either way the
  // structure version moves (removing moves it), so a caller that took this component's
  // handle knows from the version alone whether it may still hold.
  if (gameObject_ != nullptr && !gameObject_->isBeingDestroyed()) {
    // Must stay the last access to this object on this path.
    gameObject_->RemoveComponent(this);
  } else {
    // Without an owner there is no list to leave, and an owner that is itself being destroyed
    // keeps the component in its list for now. Only the version is moved here.
    TouchStructure();
  }
}

}  // namespace engine
