#pragma once
// A toolkit control that must exist at scene start, so the toolkit lays it out, but
// stays hidden until asked for: it registers itself as the current popup, deactivates
// itself on its third frame, and shows itself placed for the screen's aspect when the
// scene-loading manager calls Show before a direct load.
#include "engine/behaviour.h"

class AnchoredPopup : public engine::Behaviour {
 public:
  static AnchoredPopup* get_Current() { return current_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Reposition();
  // Shows the popup once: repositioned, activated, and no longer the current popup.
  void Show();

 private:
  inline static AnchoredPopup* current_ = nullptr;
  float startY_ = 0.0f;
  int hideCountdown_ = 3;
};
