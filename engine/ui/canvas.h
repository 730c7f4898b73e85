#pragma once
// A canvas drawn over the screen: the root of a tree of UI elements. Canvases draw after
// every camera, in ascending draw order, ties in the order they were created; within a
// canvas its elements draw in hierarchy order (a parent before its children, siblings in
// order), so later ones lie on top and take pointer hits first.
#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/vector2.h"

namespace engine::ui {

class Canvas final : public Behaviour {
 public:
  Canvas();
  Canvas(const Canvas& other);

  int drawOrder() const { return drawOrder_; }
  void set_drawOrder(int value) { drawOrder_ = value; }

  // Screen pixels per canvas unit: the scaler's on the same object when it has an enabled
  // one, else the canvas's own (1 unless set).
  float scaleFactor() const;
  void set_scaleFactor(float value) { scaleFactor_ = value; }
  // The canvas's size in canvas units (the screen divided by the scale factor).
  Vector2 size() const;

  // Enabled canvases on active objects in drawing order (first drawn first).
  static std::vector<Canvas*> InDrawOrder();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int drawOrder_ = 0;
  float scaleFactor_ = 1.0f;
  std::uint64_t creation_ = 0;
};

}  // namespace engine::ui
