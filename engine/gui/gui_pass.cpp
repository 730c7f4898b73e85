/*
 * Builds the full list of GUI events from Input's frame state, then dispatches it, so an OnGUI
 * handler cannot change which events follow. Input::Poll has to run earlier in the frame. The
 * previous pass's pointer is kept between runs to tell a drag from a button held still.
 */
#include "engine/gui/gui_pass.h"

#include <vector>

#include "engine/behaviour_registry.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/player.h"
#include "engine/screen.h"

namespace engine {

namespace {

Vector2 GuiPointer() {
  const Vector3 mouse = Input::mousePosition();
  // Input counts y from the bottom: on a screen 600 pixels high, mouse y 590 becomes GUI y 10.
  return {mouse.x, static_cast<float>(Screen::height()) - mouse.y};
}

Vector2 gLastPointer;

}  // namespace

std::uint64_t GuiPass::Install(Player& player) { return player.AddFrameHook(FramePhase::Render, [] { Run(); }); }

void GuiPass::Run() {
  GUI::BeginFrame();
  const Vector2 pointer = GuiPointer();
  std::vector<GuiEvent> events;
  auto add = [&events, pointer](GuiEventType type) {
    GuiEvent event;
    event.type = type;
    event.mousePosition = pointer;
    events.push_back(event);
    // The pointer is valid until the next push_back, which may move the events, so callers use it
    // at once.
    return &events.back();
  };
  const bool moved = pointer.x != gLastPointer.x || pointer.y != gLastPointer.y;
  if (Input::GetMouseButtonDown(0)) {
    add(GuiEventType::MouseDown);
  } else if (Input::GetMouseButton(0) && moved) {
    add(GuiEventType::MouseDrag);
  }
  if (Input::GetMouseButtonUp(0)) add(GuiEventType::MouseUp);
  if (Input::GetKeyDown(KeyCode::Backspace)) add(GuiEventType::KeyDown)->keyCode = KeyCode::Backspace;
  for (char16_t character : Input::inputString()) {
    // The key code event above already stands for this press; passing the character too would
    // report it twice.
    if (character == u'\b') continue;
    add(GuiEventType::KeyDown)->character = character;
  }
  gLastPointer = pointer;
  add(GuiEventType::Layout);
  add(GuiEventType::Repaint);
  for (GuiEvent& event : events) {
    GUI::BeginEvent(&event);
    BehaviourRegistry::RunGUI();
    GUI::EndEvent();
  }
}

}  // namespace engine
