// Object identity: the slot table behind engine::Ref, instance ids, and the static
// destroy entry points.
#include "engine/object.h"

#include <limits>

#include "engine/clone_context.h"
#include "engine/debug.h"
#include "engine/destroy_queue.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/scene_store.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

namespace {

using Slot = detail::HandleSlot;

// Slot 0 is a sentinel so that an empty Ref never needs a lookup. The tables are never
// freed: objects owned by other statics may release their slots during exit.
std::vector<Slot>* gSlotTable = nullptr;
std::vector<std::uint32_t>* gFreeSlotTable = nullptr;

std::vector<Slot>& Slots() {
  if (gSlotTable == nullptr) {
    gSlotTable = new std::vector<Slot>(1);
    gFreeSlotTable = new std::vector<std::uint32_t>();
  }
  return *gSlotTable;
}
int gNextInstanceId = 1;

}  // namespace

namespace detail {

void RemapHandle(std::uint32_t& slot, std::uint32_t& generation) noexcept {
  CloneContext::Remap(slot, generation);
}

}  // namespace detail

Object::Object(std::string name) : name_(std::move(name)) { AcquireHandle(); }

Object::Object(const Object& other) : name_(other.name_) { AcquireHandle(); }

Object::~Object() {
  if (!destroyed_) MarkDestroyed();
}

void Object::AcquireHandle() {
  instanceId_ = gNextInstanceId++;
  std::vector<Slot>& slots = Slots();
  std::vector<std::uint32_t>& freeSlots = *gFreeSlotTable;
  if (!freeSlots.empty()) {
    slot_ = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(slots.size());
    slots.push_back({nullptr, 0});
    // Handles resolve through these; the table may have moved.
    detail::gHandleSlots = slots.data();
    detail::gHandleSlotCount = static_cast<std::uint32_t>(slots.size());
  }
  Slot& entry = slots[slot_];
  ++entry.generation;
  entry.object = this;
  generation_ = entry.generation;
}

void Object::ReleaseHandle() {
  Slot& entry = Slots()[slot_];
  entry.object = nullptr;
  // The next user of the slot gets a new generation, so old handles stay dead. A slot
  // whose generation would wrap is retired rather than risk an old handle matching.
  if (entry.generation < std::numeric_limits<std::uint32_t>::max() - 1) gFreeSlotTable->push_back(slot_);
}

void Object::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  ReleaseHandle();
}

bool Object::BeginDestroy() {
  if (destroying_ || destroyed_) return false;
  destroying_ = true;
  return true;
}

void Object::Destroy(Object* object, float delaySeconds) {
  if (object == nullptr || object->destroyed_) return;
  object->destroyRequested_ = true;
  const double delay = delaySeconds > 0.0f ? static_cast<double>(delaySeconds) : 0.0;
  DestroyQueue::Push(object, Time::timeAsDouble() + delay);
}

void Object::DestroyImmediate(Object* object) {
  if (object == nullptr || object->destroyed_ || object->destroying_) return;
  object->DestroyObject();
}

void Object::DontDestroyOnLoad(Object* object) {
  if (object == nullptr || object->destroyed_) return;
  GameObject* gameObject = dynamic_cast<GameObject*>(object);
  if (gameObject == nullptr) {
    if (auto* component = dynamic_cast<Component*>(object)) gameObject = component->gameObject();
  }
  if (gameObject == nullptr) return;
  if (gameObject->transform()->parent() != nullptr) {
    Debug::LogWarning("DontDestroyOnLoad only works for root game objects or components on them: " +
                      gameObject->name());
    return;
  }
  SceneStore::MoveToPersistent(gameObject);
}

namespace detail {

void VisitLoadedGameObjects(bool includeInactive, GameObjectVisitor visit, void* context) {
  SceneStore::VisitGameObjects(includeInactive, visit, context);
}

}  // namespace detail

}  // namespace engine

namespace engine::detail {

SlotHandle ReserveSlot() {
  std::vector<Slot>& slots = Slots();
  std::uint32_t slot;
  if (!gFreeSlotTable->empty()) {
    slot = gFreeSlotTable->back();
    gFreeSlotTable->pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots.size());
    slots.push_back({nullptr, 0});
  }
  ++slots[slot].generation;
  return {slot, slots[slot].generation};
}

void BindSlot(SlotHandle handle, Object* object) { Slots()[handle.slot].object = object; }

void FreeSlot(SlotHandle handle) {
  Slot& entry = Slots()[handle.slot];
  if (entry.generation != handle.generation) return;
  entry.object = nullptr;
  if (entry.generation < std::numeric_limits<std::uint32_t>::max() - 1) gFreeSlotTable->push_back(handle.slot);
}

}  // namespace engine::detail
