#include "engine/physics/mouse_messages.h"

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"

namespace engine {

namespace {

// Only a method without parameters takes the press: toolkit controls use the same name
// for their own mouse handlers, which take the toolkit's event arguments.
void Deliver(Behaviour& behaviour) {
  const Instance instance = Reflection::InstanceOf(&behaviour);
  if (instance.type == nullptr) return;
  for (const MemberInfo* method : instance.type->Methods(MouseMessages::kMouseDown, Lookup::All)) {
    if (!method->parameters.empty()) continue;
    const BoundMember bound = Bind(instance, method);
    const InvokeResult result = method->invoke(bound.object, {});
    if (!result.ok()) Debug::LogError("OnMouseDown of " + behaviour.name() + " failed: " + std::string(ReflectErrorName(result.error)));
    return;
  }
}

}  // namespace

std::uint64_t MouseMessages::Install(Player& player) {
  return player.AddFrameHook(FramePhase::AfterFixedUpdate, [] { Dispatch(); });
}

void MouseMessages::Dispatch() {
  if (!Input::GetMouseButtonDown(0)) return;
  Camera* camera = Camera::main();
  if (camera == nullptr) return;
  const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin(), ray.direction(), hit, camera->farClipPlane())) return;
  GameObject* target = hit.gameObject();
  if (target == nullptr) return;
  // Receivers are gathered first: a handler may add, remove or destroy objects.
  std::vector<Ref<Behaviour>> receivers;
  for (std::size_t i = 0; i < target->componentCount(); ++i) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(target->GetComponentAt(i))) receivers.emplace_back(behaviour);
  }
  for (const Ref<Behaviour>& receiver : receivers) {
    if (Behaviour* behaviour = receiver.get()) Deliver(*behaviour);
  }
}

}  // namespace engine
