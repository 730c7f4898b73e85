#pragma once
// Turns the frame's mouse and touches into pointer events on UI elements. Each frame
// (in its Update) it finds, for every pointer, the topmost element under it that takes
// pointer hits: canvases from the last drawn to the first, and within one the elements
// from the last drawn back. Each event goes to the nearest component, from that element
// up through its parents, that takes it (PointerHandler::takes).
//   enter / exit   when the element under the pointer changes (a finger enters on touch
//                  and exits on release)
//   down           on press; that handler stays the pointer's pressed target until release
//   up             on release, to the pressed target wherever the pointer is
//   click          on release over the element that took the press's click
//   begin drag / drag / end drag   once a held pointer moved past the drag threshold
//   scroll         the mouse wheel, to the element under the mouse
// The mouse is pointer -1 (left button); each finger is its own pointer. While fingers are
// down the mouse the platform simulates from them is ignored. A handler that throws is
// logged and the frame goes on; one that switches the event system off or destroys it
// ends the frame's dispatch there, and an element a handler destroys at once hears no more.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"

namespace engine::ui {

class EventSystem final : public Behaviour {
 public:
  // Screen pixels a held pointer moves before dragging begins.
  float dragThreshold() const { return dragThreshold_; }
  void set_dragThreshold(float value) { dragThreshold_ = value; }

  // The topmost element under a screen point that takes pointer hits, or null.
  static Graphic* Raycast(Vector2 screenPoint);

  void Update() override;
  void OnDisable() override;

 private:
  struct Pointer {
    int id = PointerEvent::kMouse;
    bool seen = false;
    Vector2 position;
    Vector2 pressPosition;
    bool down = false;
    bool dragging = false;
    Ref<Component> hovered;
    Ref<Component> pressed;
    Ref<Component> clickTarget;
    Ref<Component> dragTarget;
  };

  // What a dispatch asks after each handler it runs: a handler may switch this event
  // system off, which forgets every pointer (the one being processed with them), or
  // destroy it at once. Either ends the frame's dispatch there.
  struct Guard {
    Ref<EventSystem> self;
    unsigned resets = 0;
    bool alive() const;
  };

  Pointer& PointerFor(int id);
  // False when a handler ended the dispatch (see Guard): `pointer` is then gone.
  bool Process(Pointer& pointer, Vector2 position, bool pressedNow, bool releasedNow, Vector2 scroll,
               const Guard& guard);
  bool Release(Pointer& pointer, const PointerEvent& event, Graphic* hit, const Guard& guard);

  std::vector<Pointer> pointers_;
  // Counts the times the pointers were forgotten (each OnDisable).
  unsigned resets_ = 0;
  float dragThreshold_ = 5.0f;
};

}  // namespace engine::ui
