#pragma once
// Hands a scene's sound library to the audio manager when the scene starts.
#include <memory>

#include "engine/behaviour.h"
#include "framework/sound_library.h"

class SoundLibraryLoader : public engine::Behaviour {
 public:
  void Start() override;
  void DestroySelf();

  // Scene data.
  void set_Library(std::shared_ptr<SoundLibrary> library) { library_ = std::move(library); }
  void set_PlayMode(int mode) { playMode_ = mode; }
  void set_Autoplay(bool autoplay) { autoplay_ = autoplay; }

 private:
  std::shared_ptr<SoundLibrary> library_;
  int playMode_ = 1;
  bool autoplay_ = true;
};
