#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Set once the list is destroyed at process exit: an exit() with scenes loaded disables
// canvases after function-local statics are gone.
bool gListGone = false;

struct CanvasList {
  ~CanvasList() { gListGone = true; }
  std::vector<Canvas*> canvases;
};

// Live canvases. Each leaves in OnDisable, which every destroy runs, so a torn-down player
// leaves the list empty.
std::vector<Canvas*>& LiveCanvases() {
  static CanvasList list;
  return list.canvases;
}

// Only orders creations; it never needs resetting.
std::uint64_t nextCreation = 0;

}  // namespace

Canvas::Canvas() : creation_(++nextCreation) {}
Canvas::Canvas(const Canvas& other)
    : Behaviour(other), drawOrder_(other.drawOrder_), scaleFactor_(other.scaleFactor_), creation_(++nextCreation) {}

float Canvas::scaleFactor() const {
  if (auto* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
    return scaler->scaleFactor();
  }
  return scaleFactor_;
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  if (!(s > 0.0f)) return {};
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

std::vector<Canvas*> Canvas::InDrawOrder() {
  std::vector<Canvas*> ordered = LiveCanvases();
  std::sort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
    if (a->drawOrder_ != b->drawOrder_) return a->drawOrder_ < b->drawOrder_;
    return a->creation_ < b->creation_;
  });
  return ordered;
}

void Canvas::Awake() { RectOf(gameObject()); }

void Canvas::OnEnable() { LiveCanvases().push_back(this); }

void Canvas::OnDisable() {
  if (gListGone) return;
  auto& live = LiveCanvases();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

}  // namespace engine::ui
