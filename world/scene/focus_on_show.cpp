/*
 * Moves input focus to a target control by listening, from Awake until OnDestroy, to the
 * visibility event of the control on its own object.
 */
#include "world/scene/focus_on_show.h"

#include "engine/game_object.h"

void FocusOnShow::Awake() {
  dfControl* own = gameObject()->GetComponent<dfControl>();
  ownControl_ = own;
  if (own != nullptr) own->IsVisibleChanged.AddListener(this, &FocusOnShow::OnIsVisibleChanged);
}

void FocusOnShow::Start() {
  if (dfControl* target = target_.get(); target != nullptr && target->get_IsVisible()) target->Focus();
}

void FocusOnShow::OnDestroy() {
  if (dfControl* own = ownControl_.get()) own->IsVisibleChanged.RemoveListener(this, &FocusOnShow::OnIsVisibleChanged);
}

void FocusOnShow::OnIsVisibleChanged(dfControl* control, bool visible) {
  StartCoroutine(FocusAtEndOfFrame(control, visible));
}

engine::Routine FocusOnShow::FocusAtEndOfFrame(dfControl* control, bool visible) {
  if (control != ownControl_.get() || !visible || target_.get() == nullptr) co_return;
  co_await engine::WaitForEndOfFrame{};
  // The target may be destroyed during the wait, so the reference is read again here.
  if (dfControl* target = target_.get()) target->Focus();
}
