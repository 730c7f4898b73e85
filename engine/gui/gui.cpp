/*
 * Runs an immediate-mode GUI: between BeginEvent and EndEvent the caller issues its controls, and
 * each one reacts to the current event and returns its result at once. Interactive controls are
 * known only by a number counted up from 1 in each event, and the hot and keyboard ids outlive the
 * event, so the same controls must be issued in the same order every time. Repaint events append
 * to the draw list, which BeginFrame empties. Windows shift the pointer into their own coordinates
 * and drawing shifts back to the screen, while GUILayout only works out rectangles and passes them
 * to GUI.
 */
#include "engine/gui/gui.h"

#include <algorithm>
#include <unordered_map>

#include "engine/gui/gui_renderer.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

// An open window. DragWindow edits screenRect in place and Window reads it back after the content
// has run.
struct WindowFrame {
  int id = 0;
  Rect screenRect;
};

// x and y are where the next control goes; area.x is the left edge that a finished row returns to.
struct LayoutFrame {
  Rect area;
  float x = 0.0f;
  float y = 0.0f;
  bool horizontal = false;
};

struct GuiState {
  GuiEvent* event = nullptr;
  int nextId = 1;
  // Id of the control or window drag that took the mouse press. Ids start at 1, so 0 means none.
  int hot = 0;
  int keyboard = 0;
  std::vector<GuiDrawCommand> drawList;
  std::vector<WindowFrame> windows;
  // Where each window was moved to, by window id.
  std::unordered_map<int, Rect> moved;
  int draggedWindow = 0;
  Vector2 dragStart;
  Rect dragRectAtStart;
  std::vector<LayoutFrame> layouts;
};

GuiState& S() {
  static GuiState state;
  return state;
}

// Window drags share `hot` with the controls, so their ids start far above: window 3 drags as
// 1048576 + 3 = 1048579. Window ids must not be negative, or they could meet control ids.
constexpr int kWindowIdBase = 1 << 20;
const Color kBoxColor{0.15f, 0.15f, 0.15f, 0.85f};
const Color kHotColor{0.35f, 0.35f, 0.35f, 0.95f};
const Color kTrackColor{0.3f, 0.3f, 0.3f, 0.9f};
const Color kThumbColor{0.85f, 0.85f, 0.85f, 1.0f};

Color Tint(const Color& c) {
  return {c.r * GUI::color.r, c.g * GUI::color.g, c.b * GUI::color.b, c.a * GUI::color.a};
}

bool Repainting() { return S().event != nullptr && S().event->type == GuiEventType::Repaint; }

// The pointer of the current event, in the coordinates of the current window.
Vector2 Pointer() { return S().event != nullptr ? S().event->mousePosition : Vector2{}; }

// The right and bottom edges are outside: x = 10 with width 20 covers 10 up to but not including
// 30, so of two touching controls only one takes a pointer on their shared edge.
bool Contains(const Rect& r, Vector2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

}  // namespace

GuiEvent* GuiEvent::current() { return S().event; }

int GUI::hotControl() { return S().hot; }
int GUI::keyboardControl() { return S().keyboard; }
const std::vector<GuiDrawCommand>& GUI::drawList() { return S().drawList; }

// The tint and `changed` are members of GUI and not part of GuiState, so they are reset by hand.
void GUI::Reset() {
  S() = GuiState{};
  color = {1.0f, 1.0f, 1.0f, 1.0f};
  changed = false;
}

void GUI::BeginFrame() {
  S().drawList.clear();
  color = {1.0f, 1.0f, 1.0f, 1.0f};
}

// Restarting the ids gives each control the number it had in the last event. Clearing both stacks
// drops frames that the last event left open.
void GUI::BeginEvent(GuiEvent* event) {
  S().event = event;
  S().nextId = 1;
  S().windows.clear();
  S().layouts.clear();
  changed = false;
}

void GUI::EndEvent() { S().event = nullptr; }

// Controls call this before any early return, so the count does not depend on the event type.
int GUI::NextControlId() { return S().nextId++; }

// For a window at (100, 50), a rect at (10, 20) lands at (110, 70). Only the innermost window is
// added, because its own rect is in screen coordinates already.
Rect GUI::ToScreen(const Rect& rect) {
  if (S().windows.empty()) return rect;
  const Rect& window = S().windows.back().screenRect;
  return {rect.x + window.x, rect.y + window.y, rect.width, rect.height};
}

// Does nothing outside Repaint, so controls may call it freely. The text is copied because the
// view may end before the draw list is read. Without a window the clip is a huge rect, which in
// practice cuts nothing.
void GUI::Draw(const Rect& rect, Color tint, const Texture2D* texture, std::u16string_view text, int fontSize,
               TextAnchor alignment) {
  if (!Repainting()) return;
  GuiDrawCommand command;
  command.rect = ToScreen(rect);
  command.color = Tint(tint);
  command.texture = texture;
  command.text = std::u16string(text);
  command.fontSize = fontSize > 0 ? fontSize : kDefaultFontSize;
  command.alignment = alignment;
  command.clip = S().windows.empty() ? Rect(-1e9f, -1e9f, 2e9f, 2e9f) : S().windows.back().screenRect;
  S().drawList.push_back(std::move(command));
}

// Takes no control id, so a label can appear or vanish between events without shifting the ids of
// the controls after it.
void GUI::Label(const Rect& rect, std::u16string_view text, const GuiStyle* style) {
  const GuiStyle plain;
  const GuiStyle& s = style != nullptr ? *style : plain;
  if (!text.empty()) Draw(rect, s.textColor, nullptr, text, s.fontSize, s.alignment);
}

void GUI::Label(const Rect& rect, const Texture2D* texture) {
  if (texture != nullptr) Draw(rect, {1.0f, 1.0f, 1.0f, 1.0f}, texture, {}, 0, TextAnchor::UpperLeft);
}

void GUI::DrawTexture(const Rect& rect, const Texture2D* texture) {
  Draw(rect, {1.0f, 1.0f, 1.0f, 1.0f}, texture, {}, 0, TextAnchor::UpperLeft);
}

void GUI::Box(const Rect& rect, std::u16string_view text) {
  Draw(rect, kBoxColor, nullptr, {}, 0, TextAnchor::UpperLeft);
  if (!text.empty()) Draw(rect, {1.0f, 1.0f, 1.0f, 1.0f}, nullptr, text, 0, TextAnchor::UpperCenter);
}

bool GUI::Button(const Rect& rect, std::u16string_view text) {
  const int id = NextControlId();
  GuiEvent* event = S().event;
  if (event == nullptr) return false;
  switch (event->type) {
    case GuiEventType::MouseDown:
      if (Contains(rect, Pointer())) {
        S().hot = id;
        event->Use();
      }
      return false;
    case GuiEventType::MouseUp:
      if (S().hot != id) return false;
      // Released before the position test, so letting go outside the button cancels the click and
      // does not leave it hot.
      S().hot = 0;
      event->Use();
      if (!Contains(rect, Pointer())) return false;
      changed = true;
      return true;
    case GuiEventType::Repaint:
      Draw(rect, S().hot == id ? kHotColor : kBoxColor, nullptr, {}, 0, TextAnchor::UpperLeft);
      Draw(rect, {1.0f, 1.0f, 1.0f, 1.0f}, nullptr, text, 0, TextAnchor::MiddleCenter);
      return false;
    default:
      return false;
  }
}

float GUI::HorizontalSlider(const Rect& rect, float value, float leftValue, float rightValue) {
  const int id = NextControlId();
  GuiEvent* event = S().event;
  if (event == nullptr) return value;
  // With x = 10, width 200 and a range of 0 to 50, a pointer at 60 gives t = 0.25 and the value
  // 12.5. A rect without width gives leftValue, and leftValue may be the larger end.
  auto valueAt = [&](float x) {
    const float t = rect.width > 0.0f ? Mathf::Clamp01((x - rect.x) / rect.width) : 0.0f;
    return leftValue + (rightValue - leftValue) * t;
  };
  float result = value;
  switch (event->type) {
    case GuiEventType::MouseDown:
      if (!Contains(rect, Pointer())) break;
      S().hot = id;
      result = valueAt(Pointer().x);
      event->Use();
      break;
    case GuiEventType::MouseDrag:
      // Tests the hot id and not the rect, so the drag goes on when the pointer leaves the slider;
      // valueAt clamps it to the ends.
      if (S().hot != id) break;
      result = valueAt(Pointer().x);
      event->Use();
      break;
    case GuiEventType::MouseUp:
      if (S().hot != id) break;
      S().hot = 0;
      event->Use();
      break;
    case GuiEventType::Repaint: {
      Draw({rect.x, rect.y + rect.height * 0.4f, rect.width, rect.height * 0.2f}, kTrackColor, nullptr, {}, 0,
           TextAnchor::UpperLeft);
      // An empty range would divide by zero, so the thumb then rests at the left. Only the thumb
      // is clamped here: an out-of-range value is returned as it came.
      const float span = rightValue - leftValue;
      const float t = span != 0.0f ? Mathf::Clamp01((value - leftValue) / span) : 0.0f;
      const float thumb = std::min(10.0f, rect.width);
      // The thumb travels width minus its own size, so it stays inside the rect: 200 wide with a
      // thumb of 10 puts t = 0.25 at 47.5.
      Draw({rect.x + (rect.width - thumb) * t, rect.y, thumb, rect.height}, kThumbColor, nullptr, {}, 0,
           TextAnchor::UpperLeft);
      break;
    }
    default:
      break;
  }
  if (result != value) changed = true;
  return result;
}

// Holds no text between calls: the caller must keep the returned string and pass it in again.
// Characters are added and removed at the end only.
std::u16string GUI::TextField(const Rect& rect, std::u16string_view text, int maxLength) {
  const int id = NextControlId();
  std::u16string result(text);
  GuiEvent* event = S().event;
  if (event == nullptr) return result;
  switch (event->type) {
    case GuiEventType::MouseDown:
      if (Contains(rect, Pointer())) {
        S().keyboard = id;
        event->Use();
      } else if (S().keyboard == id) {
        S().keyboard = 0;
      }
      break;
    case GuiEventType::KeyDown:
      if (S().keyboard != id) break;
      if (event->keyCode == KeyCode::Backspace) {
        if (!result.empty()) result.pop_back();
      } else if (event->character >= u' ' && (maxLength <= 0 || static_cast<int>(result.size()) < maxLength)) {
        result.push_back(event->character);
      }
      event->Use();
      break;
    case GuiEventType::Repaint:
      Draw(rect, S().keyboard == id ? kHotColor : kBoxColor, nullptr, {}, 0, TextAnchor::UpperLeft);
      Draw({rect.x + 3.0f, rect.y, rect.width - 3.0f, rect.height}, {1.0f, 1.0f, 1.0f, 1.0f}, nullptr, result, 0,
           TextAnchor::MiddleLeft);
      break;
    default:
      break;
  }
  if (result != text) changed = true;
  return result;
}

Rect GUI::Window(int id, const Rect& rect, const std::function<void(int)>& content, std::u16string_view title) {
  // A window the player moved stays where it was moved to until its owner moves it.
  Rect placed = rect;
  if (auto found = S().moved.find(id); found != S().moved.end()) placed = found->second;
  Box(placed, title);
  GuiEvent* event = S().event;
  const Vector2 outer = Pointer();
  // The content sees the pointer relative to the window: (130, 80) over a window at (100, 50)
  // becomes (30, 30). It is put back below for the controls that follow.
  if (event != nullptr) event->mousePosition = {outer.x - placed.x, outer.y - placed.y};
  S().windows.push_back({id, ToScreen(placed)});
  if (content) content(id);
  // Read from the stack again because DragWindow may have moved the frame while the content ran.
  Rect result = S().windows.back().screenRect;
  S().windows.pop_back();
  if (event != nullptr) event->mousePosition = outer;
  // Stored only for the window that last began a drag; one never dragged keeps following the
  // caller's rect.
  if (S().draggedWindow == kWindowIdBase + id) S().moved[id] = result;
  return result;
}

// Must be called from a window's content, since it acts on the innermost open window. Movement is
// measured in screen coordinates because the local pointer shifts along with the window.
void GUI::DragWindow(const Rect& dragArea) {
  GuiEvent* event = S().event;
  if (event == nullptr || S().windows.empty()) return;
  WindowFrame& window = S().windows.back();
  const int dragId = kWindowIdBase + window.id;
  const Vector2 local = Pointer();
  const Vector2 screen{local.x + window.screenRect.x, local.y + window.screenRect.y};
  switch (event->type) {
    case GuiEventType::MouseDown:
      if (!Contains(dragArea, local)) break;
      S().hot = dragId;
      S().draggedWindow = dragId;
      S().dragStart = screen;
      S().dragRectAtStart = window.screenRect;
      event->Use();
      break;
    case GuiEventType::MouseDrag:
      if (S().hot != dragId) break;
      // Counted from the start of the drag, so no error adds up: a window at 100 pressed at 130
      // sits at 120 once the pointer reaches 150.
      window.screenRect.x = S().dragRectAtStart.x + (screen.x - S().dragStart.x);
      window.screenRect.y = S().dragRectAtStart.y + (screen.y - S().dragStart.y);
      event->Use();
      break;
    case GuiEventType::MouseUp:
      if (S().hot != dragId) break;
      S().hot = 0;
      event->Use();
      break;
    default:
      break;
  }
}

// [SECTION] GUILayout

void GUILayout::BeginArea(const Rect& area) { S().layouts.push_back({area, area.x, area.y, false}); }

void GUILayout::EndArea() {
  if (!S().layouts.empty()) S().layouts.pop_back();
}

void GUILayout::BeginHorizontal() {
  // Outside an area a frame at the origin is opened, and it stays until EndArea or the next
  // BeginEvent.
  if (S().layouts.empty()) S().layouts.push_back({Rect(0, 0, 1e9f, 1e9f), 0.0f, 0.0f, false});
  LayoutFrame& frame = S().layouts.back();
  frame.horizontal = true;
}

// Moves down one line even when the row held nothing.
void GUILayout::EndHorizontal() {
  if (S().layouts.empty()) return;
  LayoutFrame& frame = S().layouts.back();
  frame.horizontal = false;
  frame.x = frame.area.x;
  frame.y += kLineHeight + kSpacing;
}

// Advances on every event type, so a press is tested against the same rect that Repaint draws. The
// area's width is not checked, so a long row runs past it instead of wrapping.
Rect GUILayout::Next(float width) {
  if (S().layouts.empty()) S().layouts.push_back({Rect(0, 0, 1e9f, 1e9f), 0.0f, 0.0f, false});
  LayoutFrame& frame = S().layouts.back();
  const Rect rect{frame.x, frame.y, width, kLineHeight};
  if (frame.horizontal) {
    frame.x += width + kSpacing;
  } else {
    frame.y += kLineHeight + kSpacing;
  }
  return rect;
}

void GUILayout::Label(std::u16string_view text, float width, const GuiStyle* style) {
  GUI::Label(Next(width), text, style);
}
void GUILayout::Label(std::u16string_view text) { GUI::Label(Next(GuiRenderer::TextWidth(text, 0)), text); }
bool GUILayout::Button(std::u16string_view text, float width) { return GUI::Button(Next(width), text); }
float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue, float width) {
  return GUI::HorizontalSlider(Next(width), value, leftValue, rightValue);
}
std::u16string GUILayout::TextField(std::u16string_view text, int maxLength, float width) {
  return GUI::TextField(Next(width), text, maxLength);
}

}  // namespace engine
