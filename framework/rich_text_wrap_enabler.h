#pragma once
// RichTextWrapEnabler: after every scene load, in languages that break lines by
// character, switches forced wrapping on for every rich text label of the loaded scenes,
// so a run of characters without blanks still breaks at the label's edge. Lives on the
// persistent managers' object.
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

class RichTextWrapEnabler : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

 private:
  std::uint64_t token_ = 0;
};
