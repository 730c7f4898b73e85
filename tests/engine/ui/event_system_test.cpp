// Pointer dispatch whose handlers change what the dispatch holds: the event system
// itself switched off or destroyed, or an element destroyed at once.
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// Writes every pointer event it hears into a shared log ("A down"), then runs its hook.
class Recorder final : public Behaviour, public PointerHandler {
 public:
  std::vector<std::string>* log = nullptr;
  // Called with the event's name; it may destroy this component.
  std::function<void(const std::string&)> hook;

  unsigned takes() const override { return kDown | kUp | kClick | kEnter | kExit | kDrag | kScroll; }
  void OnPointerDown(const PointerEvent&) override { Hear("down"); }
  void OnPointerUp(const PointerEvent&) override { Hear("up"); }
  void OnPointerClick(const PointerEvent&) override { Hear("click"); }
  void OnPointerEnter(const PointerEvent&) override { Hear("enter"); }
  void OnPointerExit(const PointerEvent&) override { Hear("exit"); }
  void OnBeginDrag(const PointerEvent&) override { Hear("begin drag"); }
  void OnDrag(const PointerEvent&) override { Hear("drag"); }
  void OnEndDrag(const PointerEvent&) override { Hear("end drag"); }
  void OnScroll(const PointerEvent&) override { Hear("scroll"); }

 private:
  void Hear(const std::string& what) {
    log->push_back(name() + " " + what);
    // A copy: the hook may destroy this component and the hook with it.
    const auto run = hook;
    if (run) run(what);
  }
};

class EventSystemDispatch : public UiTest {
 protected:
  Recorder* Target(const char* name, Vector2 position) {
    auto* recorder = Graphic(name, position, {100.0f, 100.0f})->gameObject()->AddComponent<Recorder>();
    recorder->log = &log;
    return recorder;
  }
  std::vector<std::string> log;
};

// A handler that switches the event system off mid-frame clears the pointers the frame
// is walking; a handler that destroys it frees them. The frame's dispatch ends there:
// the second finger's element hears nothing, and a system switched on again works.
TEST_F(EventSystemDispatch, AHandlerThatSwitchesTheSystemOffEndsTheFramesDispatch) {
  struct Row {
    const char* name;
    std::function<void(EventSystem&)> switchOff;
    std::function<void(EventSystem&)> switchOn;  // null: nothing to switch on
  };
  const std::vector<Row> rows = {
      {"its object deactivated", [](EventSystem& s) { s.gameObject()->SetActive(false); },
       [](EventSystem& s) { s.gameObject()->SetActive(true); }},
      {"the component disabled", [](EventSystem& s) { s.set_enabled(false); },
       [](EventSystem& s) { s.set_enabled(true); }},
      {"destroyed at once", [](EventSystem& s) { Object::DestroyImmediate(s.gameObject()); }, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    log.clear();
    EventSystem* system = Object::FindObjectOfType<EventSystem>();
    ASSERT_NE(system, nullptr);
    const Ref<EventSystem> systemRef(system);
    Recorder* a = Target("A", {200.0f, 200.0f});
    Recorder* b = Target("B", {400.0f, 200.0f});
    a->hook = [&](const std::string& what) {
      if (what == "down") row.switchOff(*system);
    };
    input->BeginTouch(1, {250.0f, 250.0f});
    input->BeginTouch(2, {450.0f, 250.0f});
    player.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A down"}));

    input->EndTouch(1);
    input->EndTouch(2);
    player.Step();
    if (row.switchOn) {
      ASSERT_TRUE(systemRef);
      row.switchOn(*system);
      log.clear();
      Click({450.0f, 250.0f});
      EXPECT_EQ(log, (std::vector<std::string>{"B enter", "B down", "B up", "B click"}));
    } else {
      EXPECT_FALSE(systemRef);
      GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    Object::DestroyImmediate(a->gameObject());
    Object::DestroyImmediate(b->gameObject());
    MoveMouse({0.0f, 0.0f});
  }
}

// An element a handler destroys at once hears no more, and nothing the dispatch still
// holds of it (the element under the pointer, the element to click, the element to
// enter) is read after it is gone.
TEST_F(EventSystemDispatch, AnElementAHandlerDestroysAtOnceHearsNoMore) {
  struct Row {
    const char* name;
    bool aHooks;     // else B's handler destroys
    bool victimIsA;  // else B is destroyed
    const char* on;  // the event whose handler destroys
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  const std::vector<Row> rows = {
      {"entered and pressed in one frame, destroyed on entering", true, true, "enter",
       [this] { Click({250.0f, 250.0f}); }, {"A enter"}},
      {"entered and scrolled in one frame, destroyed on entering", true, true, "enter",
       [this] {
         input->SetMousePosition({250.0f, 250.0f});
         input->Scroll({0.0f, 1.0f});
         player.Step();
       },
       {"A enter"}},
      {"destroyed on its release, before its click", true, true, "up",
       [this] { Click({250.0f, 250.0f}); }, {"A enter", "A down", "A up"}},
      {"the element entered destroyed by the one left", true, false, "exit",
       [this] {
         MoveMouse({250.0f, 250.0f});
         MoveMouse({350.0f, 250.0f});
       },
       {"A enter", "A exit"}},
      {"destroyed as its drag begins", false, false, "begin drag",
       [this] {
         Press({350.0f, 250.0f});
         MoveMouse({380.0f, 250.0f});
         Release({380.0f, 250.0f});
       },
       {"B enter", "B down", "B begin drag"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MoveMouse({0.0f, 0.0f});
    log.clear();
    // A and B side by side: the mouse crosses from one to the other at x 300.
    const Ref<Recorder> a(Target("A", {200.0f, 200.0f}));
    const Ref<Recorder> b(Target("B", {300.0f, 200.0f}));
    const Ref<GameObject> victim((row.victimIsA ? a : b)->gameObject());
    (row.aHooks ? a : b)->hook = [&victim, on = std::string(row.on)](const std::string& what) {
      if (what == on) Object::DestroyImmediate(victim.get());
    };
    row.act();
    EXPECT_FALSE(victim);
    EXPECT_EQ(log, row.expected);
    for (const Ref<Recorder>& r : {a, b}) {
      if (Recorder* live = r.get()) Object::DestroyImmediate(live->gameObject());
    }
  }
}

}  // namespace
}  // namespace engine::ui
