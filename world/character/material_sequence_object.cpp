/*
 * Steps a renderer through its materials with a coroutine that shares the play flag and frame
 * index with Play and Stop. The coroutine reads both after each wait, so Stop ends it without
 * cancelling it.
 */
#include "world/character/material_sequence_object.h"

void MaterialSequenceObject::Activate(const std::optional<std::u16string>& entryName) {
  InteractiveObject::Activate(entryName);
  Play();
}

void MaterialSequenceObject::Deactivate() {
  InteractiveObject::Deactivate();
  Stop();
}

void MaterialSequenceObject::Play() {
  if (materials_.empty()) return;
  isPlaying_ = true;
  if (materials_.size() == 1) {
    Show(materials_.front().get());
    return;
  }
  // A sequence still waiting after a Stop is kept and goes on from index 0, so two never run
  // together.
  if (!sequence_.isRunning()) sequence_ = StartCoroutine(Sequence());
}

void MaterialSequenceObject::Stop() {
  Show(restMaterial_.get());
  isPlaying_ = false;
  frameIndex_ = 0;
}

engine::Routine MaterialSequenceObject::Sequence() {
  // Once through: at the end the last material stays until Stop.
  while (isPlaying_ && frameIndex_ < static_cast<int>(materials_.size())) {
    Show(materials_[static_cast<std::size_t>(frameIndex_)].get());
    ++frameIndex_;
    co_await engine::WaitForSeconds(frameInterval_);
  }
}

void MaterialSequenceObject::Show(engine::Material* material) {
  if (engine::Renderer* renderer = targetRenderer_.get()) renderer->set_sharedMaterial(material);
}
