// Named messages: a method looked up by name in the member registry on each behaviour
// of an object, as the toolkit and the game send them.
#include "engine/send_message.h"

#include <span>
#include <string>

#include "engine/behaviour.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/value.h"

namespace engine {

namespace {

// Picks the overload that fits the call: one parameter when an argument is given (a
// method without parameters also accepts the call, as the engine allows), none when
// not. Returns true when the behaviour had a method of the name at all.
bool Deliver(Behaviour& behaviour, std::string_view methodName, const Value* argument) {
  const Instance instance = Reflection::InstanceOf(&behaviour);
  if (instance.type == nullptr) return false;
  const std::vector<const MemberInfo*> methods = instance.type->Methods(methodName, Lookup::All);
  if (methods.empty()) return false;

  const MemberInfo* chosen = nullptr;
  for (const MemberInfo* method : methods) {
    if (argument != nullptr && method->parameters.size() == 1) {
      chosen = method;
      break;
    }
  }
  if (chosen == nullptr) {
    for (const MemberInfo* method : methods) {
      if (method->parameters.empty()) {
        chosen = method;
        break;
      }
    }
  }
  if (chosen == nullptr) {
    Debug::LogError("Failed to call function " + std::string(methodName) + " of class " + instance.type->name() +
                    ": it needs " + std::to_string(methods.front()->parameters.size()) + " parameters");
    return true;
  }

  const BoundMember bound = Bind(instance, chosen);
  std::span<const Value> args;
  if (!chosen->parameters.empty()) args = std::span<const Value>(argument, 1);
  InvokeResult result = chosen->invoke(bound.object, args);
  if (!result.ok()) {
    Debug::LogError("Failed to call function " + std::string(methodName) + " of class " + instance.type->name() +
                    ": " + std::string(ReflectErrorName(result.error)));
    return true;
  }
  // A message to a routine method starts it on the receiver, as the engine does.
  if (Routine* routine = result.Boxed<Routine>()) behaviour.StartCoroutine(std::move(*routine));
  return true;
}

void CollectReceivers(GameObject& object, std::vector<Ref<Behaviour>>& out) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(object.GetComponentAt(i))) out.emplace_back(behaviour);
  }
}

}  // namespace

void GameObject::SendMessageImpl(std::string_view methodName, const Value* argument, SendMessageOptions options,
                                 int direction) {
  // Receivers are gathered first: a handler may add, remove or destroy objects.
  std::vector<Ref<Behaviour>> receivers;
  if (direction > 0) {
    std::vector<GameObject*> nodes;
    CollectSubtree(nodes);
    for (GameObject* node : nodes) {
      if (node == this || node->activeInHierarchy_) CollectReceivers(*node, receivers);
    }
  } else if (direction < 0) {
    for (GameObject* node = this; node != nullptr; node = node->parent_) CollectReceivers(*node, receivers);
  } else {
    CollectReceivers(*this, receivers);
  }

  bool received = false;
  for (const Ref<Behaviour>& receiver : receivers) {
    if (Behaviour* behaviour = receiver.get()) received = Deliver(*behaviour, methodName, argument) || received;
  }
  if (!received && options == SendMessageOptions::RequireReceiver) {
    Debug::LogError("SendMessage " + std::string(methodName) + " has no receiver!");
  }
}

}  // namespace engine
