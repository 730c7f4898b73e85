/*
 * Polls the input state once per frame and sends the resulting pointer events to UI components.
 * Update keeps one record per pointer and runs it through Process, which raycasts, then works out
 * hover, press or drag, release and scroll in that order. HandlerFor picks the receiving component
 * and Send calls it. Since a handler can destroy elements or this system, targets are held as Ref
 * handles and a Guard is checked after each Send; once it fails, no pointer record or member may
 * be touched.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// The element's graphics in drawing order, skipping inactive parts and nested canvases.
void Collect(GameObject& node, const GameObject& root, std::vector<Graphic*>& out) {
  if (!node.activeInHierarchy()) return;
  if (&node != &root && node.GetComponent<Canvas>() != nullptr) return;
  for (std::size_t i = 0; i < node.componentCount(); ++i) {
    if (auto* graphic = dynamic_cast<Graphic*>(node.GetComponentAt(i)); graphic != nullptr) out.push_back(graphic);
  }
  Transform* t = node.transform();
  for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject(), root, out);
}

// The nearest live handler, from `from` up its parents, that takes `what`.
Component* HandlerFor(Component* from, unsigned what) {
  if (from == nullptr) return nullptr;
  for (Transform* node = from->transform(); node != nullptr; node = node->parent()) {
    GameObject* object = node->gameObject();
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
      Component* component = object->GetComponentAt(i);
      auto* handler = dynamic_cast<PointerHandler*>(component);
      if (handler == nullptr || (handler->takes() & what) == 0) continue;
      // A disabled handler is passed over, and the search goes on to the object's other components
      // and then its parents.
      if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour != nullptr && !behaviour->isActiveAndEnabled()) {
        continue;
      }
      return component;
    }
  }
  return nullptr;
}

// Runs one handler call and logs whatever it throws, so the caller carries on with its next step.
// A null target is ignored.
template <class Call>
void Send(Component* target, Call call) {
  auto* handler = dynamic_cast<PointerHandler*>(target);
  if (handler == nullptr) return;
  // The handler may destroy its own element before it throws.
  const Ref<Component> keep(target);
  const auto nameOf = [&keep]() -> std::string {
    const Component* live = keep.get();
    return live != nullptr ? live->name() : std::string("an element it destroyed");
  };
  try {
    call(*handler);
  } catch (const std::exception& error) {
    Debug::LogError("Pointer handler failed on " + nameOf() + ": " + error.what());
  } catch (...) {
    Debug::LogError("Pointer handler failed on " + nameOf() + " with an unknown exception");
  }
}

}  // namespace

Graphic* EventSystem::Raycast(Vector2 screenPoint) {
  const std::vector<Canvas*> canvases = Canvas::InDrawOrder();
  std::vector<Graphic*> graphics;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    if (!canvas->isActiveAndEnabled()) continue;
    graphics.clear();
    Collect(*canvas->gameObject(), *canvas->gameObject(), graphics);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      Graphic* graphic = *g;
      if (!graphic->enabled() || !graphic->takesPointerHits()) continue;
      if (graphic->rectTransform()->ContainsScreenPoint(screenPoint)) return graphic;
    }
  }
  return nullptr;
}

// Finds the record for a pointer id or adds a fresh one. Adding can reallocate pointers_, so a
// reference from an earlier call must not be kept across this one.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return p;
  }
  Pointer fresh;
  fresh.id = id;
  pointers_.push_back(fresh);
  return pointers_.back();
}

// Comparing counters also catches a system that was disabled and enabled again within one handler,
// which a check of the enabled state would miss.
bool EventSystem::Guard::alive() const {
  // The handle first: a destroyed event system's memory is gone.
  const EventSystem* system = self.get();
  return system != nullptr && system->resets_ == resets;
}

void EventSystem::Update() {
  const Guard guard{Ref<EventSystem>(this), resets_};
  for (Pointer& p : pointers_) p.seen = false;
  const auto& touches = Input::touches();
  for (const Touch& touch : touches) {
    const bool began = touch.phase == TouchPhase::Began;
    const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    Pointer& p = PointerFor(touch.fingerId);
    p.seen = true;
    if (!Process(p, touch.position, began, ended, {}, guard)) return;
  }
  // A finger that vanished without an end report is released where it was.
  for (Pointer& p : pointers_) {
    if (p.id != PointerEvent::kMouse && !p.seen && (p.down || p.hovered)) {
      if (!Process(p, p.position, false, true, {}, guard)) return;
    }
  }
  // Runs after the release pass, so lifted fingers have lost both press and hover and their
  // records go. The mouse's record stays, carrying its position and hover into the next frame.
  std::erase_if(pointers_, [](const Pointer& p) { return p.id != PointerEvent::kMouse && !p.down && !p.hovered; });

  // The platform's simulated mouse would press the same element twice.
  if (touches.empty() || !Input::simulateMouseWithTouches()) {
    const Vector3 mouse = Input::mousePosition();
    Pointer& p = PointerFor(PointerEvent::kMouse);
    Process(p, {mouse.x, mouse.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::mouseScrollDelta(),
            guard);
  }
}

bool EventSystem::Process(Pointer& pointer, Vector2 position, bool pressedNow, bool releasedNow, Vector2 scroll,
                          const Guard& guard) {
  const bool touch = pointer.id != PointerEvent::kMouse;
  PointerEvent event;
  event.pointerId = pointer.id;
  event.position = position;
  // Must come before pointer.position is overwritten. The delta is zero unless the pointer was
  // already down, so hover moves and the press itself report none.
  event.delta = pointer.down ? position - pointer.position : Vector2{};
  event.pressPosition = pointer.pressPosition;
  event.scrollDelta = scroll;
  pointer.position = position;
  // Held by handle: a handler below may destroy the element under the pointer.
  const Ref<Graphic> hit(Raycast(position));

  // Hover. A finger hovers only while it touches.
  Component* hover = (touch && releasedNow) ? nullptr : HandlerFor(hit.get(), PointerHandler::kEnter | PointerHandler::kExit);
  if (hover != pointer.hovered.get()) {
    const Ref<Component> entered(hover);
    if (Component* old = pointer.hovered.get()) {
      Send(old, [&](PointerHandler& h) { h.OnPointerExit(event); });
      if (!guard.alive()) return false;
    }
    pointer.hovered = entered;
    if (Component* target = entered.get()) {
      Send(target, [&](PointerHandler& h) { h.OnPointerEnter(event); });
      if (!guard.alive()) return false;
    }
  }

  if (pressedNow && !pointer.down) {
    pointer.down = true;
    pointer.dragging = false;
    pointer.pressPosition = event.pressPosition = position;
    // Each kind of event finds its own target, so down may go to a child element while click and
    // drag go to one of its parents.
    pointer.pressed = HandlerFor(hit.get(), PointerHandler::kDown);
    pointer.clickTarget = HandlerFor(hit.get(), PointerHandler::kClick);
    pointer.dragTarget = HandlerFor(hit.get(), PointerHandler::kDrag);
    if (Component* target = pointer.pressed.get()) {
      Send(target, [&](PointerHandler& h) { h.OnPointerDown(event); });
      if (!guard.alive()) return false;
    }
  } else if (pointer.down && !releasedNow) {
    Component* drag = pointer.dragTarget.get();
    if (drag != nullptr && !pointer.dragging) {
      const Vector2 moved = position - pointer.pressPosition;
      // Compares squared lengths, which avoids a square root. With the default threshold of 5, a
      // move of (3, 4) gives 25 >= 25 and begins the drag; OnDrag can follow in the same frame.
      if (moved.x * moved.x + moved.y * moved.y >= dragThreshold_ * dragThreshold_) {
        pointer.dragging = true;
        Send(drag, [&](PointerHandler& h) { h.OnBeginDrag(event); });
        if (!guard.alive()) return false;
      }
    }
    if (pointer.dragging && (event.delta.x != 0.0f || event.delta.y != 0.0f)) {
      if (Component* target = pointer.dragTarget.get()) {
        Send(target, [&](PointerHandler& h) { h.OnDrag(event); });
        if (!guard.alive()) return false;
      }
    }
  }

  // Tested apart from the press branch, so a press and release reported in the same frame still
  // give down, up and a click.
  if (releasedNow && pointer.down && !Release(pointer, event, hit.get(), guard)) return false;

  if (scroll.x != 0.0f || scroll.y != 0.0f) {
    if (Component* target = HandlerFor(hit.get(), PointerHandler::kScroll)) {
      Send(target, [&](PointerHandler& h) { h.OnScroll(event); });
      if (!guard.alive()) return false;
    }
  }
  return true;
}

// Sends up, then click or end drag: a pointer that was dragging gets no click. The targets are
// cleared only afterwards, since end drag still needs its own.
bool EventSystem::Release(Pointer& pointer, const PointerEvent& pressEvent, Graphic* hit, const Guard& guard) {
  PointerEvent event = pressEvent;
  // Looked up afresh from what is under the pointer now. Moving between two children of the same
  // click handler still counts as a click, while a null hit finds no handler.
  const Ref<Component> clickNow(HandlerFor(hit, PointerHandler::kClick));
  event.overPressed = clickNow && clickNow.get() == pointer.clickTarget.get();
  pointer.down = false;
  if (Component* target = pointer.pressed.get()) {
    Send(target, [&](PointerHandler& h) { h.OnPointerUp(event); });
    if (!guard.alive()) return false;
  }
  if (event.overPressed && !pointer.dragging) {
    if (Component* target = clickNow.get()) {
      Send(target, [&](PointerHandler& h) { h.OnPointerClick(event); });
      if (!guard.alive()) return false;
    }
  }
  if (pointer.dragging) {
    if (Component* target = pointer.dragTarget.get()) {
      Send(target, [&](PointerHandler& h) { h.OnEndDrag(event); });
      if (!guard.alive()) return false;
    }
  }
  pointer.dragging = false;
  pointer.pressed = nullptr;
  pointer.clickTarget = nullptr;
  pointer.dragTarget = nullptr;
  return true;
}

// Forgets all pointers without sending exit, up or end drag. The new count makes the Guard of a
// dispatch in progress fail, which keeps Process from using the record just erased.
void EventSystem::OnDisable() {
  pointers_.clear();
  ++resets_;
}

}  // namespace engine::ui
