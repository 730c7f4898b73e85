#pragma once
// The engine's immediate-mode GUI, for debug overlays and small tools. Behaviours draw
// in OnGUI, which the GUI pass (engine/gui/gui_pass.h) calls once per GUI event of a
// frame, after rendering: the input events of the frame first (mouse down, drag, up, key
// presses), then Layout and Repaint. Controls answer input during the input events and
// draw during Repaint; the software renderer composites the drawing over the frame.
//
// Coordinates are screen pixels with y from the top. Inside a window, controls are
// placed relative to the window's top-left corner.
//
//   GUI::Label(rect, text[, style]) / GUI::Label(rect, texture)
//   GUI::Button(rect, text) -> true in the event the click ends inside the button
//   GUI::HorizontalSlider(rect, value, left, right) -> the value, dragged
//   GUI::TextField(rect, text, maxLength) -> the text, typed into while focused
//   GUI::Window(id, rect, content, title) -> the rect, moved by GUI::DragWindow
//   GUI::changed: set by any control whose value changed in this event
//   GUILayout::BeginArea(rect) ... BeginHorizontal() ... Label(text[, width]) ... End...
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine {

class Texture2D;

enum class GuiEventType { MouseDown, MouseDrag, MouseUp, KeyDown, Layout, Repaint, Used };

class GuiEvent {
 public:
  GuiEventType type = GuiEventType::Layout;
  // The pointer in GUI coordinates (y from the top), relative to the current window.
  Vector2 mousePosition;
  int button = 0;
  KeyCode keyCode = KeyCode::None;
  char16_t character = 0;

  // The event was consumed by a control; later controls ignore it.
  void Use() { type = GuiEventType::Used; }
  // The event being handled, or null outside the GUI pass.
  static GuiEvent* current();
};

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter };

struct GuiStyle {
  Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  // 0 means the GUI font's size.
  int fontSize = 0;
};

// What Repaint drew this frame, in drawing order.
struct GuiDrawCommand {
  Rect rect;
  Color color;
  // Solid when null.
  const Texture2D* texture = nullptr;
  std::u16string text;
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Pixels outside it are not drawn (a window's content stays inside the window).
  Rect clip;
};

class GUI {
 public:
  // Tint of everything drawn after it is set (white by default, reset every frame).
  inline static Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Set by a control whose value changed during the current event.
  inline static bool changed = false;
  static constexpr int kDefaultFontSize = 14;

  static void Label(const Rect& rect, std::u16string_view text, const GuiStyle* style = nullptr);
  static void Label(const Rect& rect, const Texture2D* texture);
  static void DrawTexture(const Rect& rect, const Texture2D* texture);
  static void Box(const Rect& rect, std::u16string_view text = {});
  static bool Button(const Rect& rect, std::u16string_view text);
  static float HorizontalSlider(const Rect& rect, float value, float leftValue, float rightValue);
  static std::u16string TextField(const Rect& rect, std::u16string_view text, int maxLength);
  static Rect Window(int id, const Rect& rect, const std::function<void(int)>& content, std::u16string_view title);
  // Inside a window's content: a press in `dragArea` (window coordinates) starts moving
  // the window with the pointer.
  static void DragWindow(const Rect& dragArea);

  // The GUI pass's frame bookkeeping.
  static void BeginFrame();
  static void BeginEvent(GuiEvent* event);
  static void EndEvent();
  static const std::vector<GuiDrawCommand>& drawList();
  static int hotControl();
  static int keyboardControl();
  // Forgets every control, window and drawing (a new run).
  static void Reset();

 private:
  friend class GUILayout;
  static int NextControlId();
  static Rect ToScreen(const Rect& rect);
  static void Draw(const Rect& rect, Color color, const Texture2D* texture, std::u16string_view text, int fontSize,
                   TextAnchor alignment);
};

// Controls placed one after another inside an area: downwards, or left to right inside
// a horizontal row; every control takes the width it is given and one line's height.
class GUILayout {
 public:
  static constexpr float kLineHeight = 20.0f;
  static constexpr float kSpacing = 4.0f;

  static void BeginArea(const Rect& area);
  static void EndArea();
  static void BeginHorizontal();
  static void EndHorizontal();
  static void Label(std::u16string_view text, float width, const GuiStyle* style = nullptr);
  // A label as wide as its text.
  static void Label(std::u16string_view text);
  static bool Button(std::u16string_view text, float width);
  static float HorizontalSlider(float value, float leftValue, float rightValue, float width);
  static std::u16string TextField(std::u16string_view text, int maxLength, float width);

 private:
  static Rect Next(float width);
};

}  // namespace engine
