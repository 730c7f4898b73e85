/*
 * Creates the simulated source on first request and turns the modifier keys into its two movement
 * flags.
 */
#include "ui/core/df_simulated_touch_component.h"

#include "engine/input/input.h"

dfTouchSource* dfSimulatedTouchComponent::get_Source() {
  // No editor exists in this build.
  if (EditorOnly) return nullptr;
  if (!source_) source_ = std::make_unique<dfSimulatedTouchSource>();
  return source_.get();
}

void dfSimulatedTouchComponent::Update() {
  // Nothing to steer until get_Source has created the source.
  if (!source_) return;
  using engine::Input;
  using engine::KeyCode;
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
  source_->set_MirrorSecondTouch(!control && !shift);
  // Shift together with Control also gives parallel movement, since either key turns mirroring
  // off.
  source_->set_ParallelSecondTouch(!source_->get_MirrorSecondTouch() && shift);
}
