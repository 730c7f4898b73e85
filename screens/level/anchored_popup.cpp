/*
 * Keeps the popup active for its first updates, then hides it until Show places and reactivates
 * it.
 */
#include "screens/level/anchored_popup.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "framework/resolution_manager.h"
#include "ui/core/df_control.h"

void AnchoredPopup::Awake() {
  current_ = this;
  hideCountdown_ = 3;
}

void AnchoredPopup::Start() {
  startY_ = transform()->position().y;
  Reposition();
}

void AnchoredPopup::Update() {
  if (hideCountdown_ <= 0) return;
  // Three updates see 3, 2 and 1, and the last hides the popup; at 0 the early return keeps a
  // later Show visible.
  const int before = hideCountdown_--;
  if (before == 1) gameObject()->SetActive(false);
}

void AnchoredPopup::OnDestroy() {
  // A newer popup may have registered itself since, and its entry must stay.
  if (current_ == this) current_ = nullptr;
}

void AnchoredPopup::Reposition() {
  if (auto* control = gameObject()->GetComponent<dfControl>()) {
    control->Update();
    control->resetLayout(false, false);
    control->set_IsVisible(true);
  }
  engine::Vector3 position = transform()->position();
  const auto* resolution = engine::Object::FindObjectOfType<ResolutionManager>();
  if (resolution != nullptr && ResolutionManager::IsAspect4x3(resolution->get_CurrentResolution().get_Aspect())) {
    // Measured from the height saved in Start, so repeated calls don't add up.
    position.y = startY_ - 0.3f;
  }
  position.z = -0.15f;
  transform()->set_position(position);
}

void AnchoredPopup::Show() {
  Reposition();
  gameObject()->SetActive(true);
  current_ = nullptr;
}
