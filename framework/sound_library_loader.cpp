/*
 * Passes the library, play mode and autoplay flag to the audio manager, or does nothing when
 * either object is missing.
 */
#include "framework/sound_library_loader.h"

#include "framework/audio_manager.h"

void SoundLibraryLoader::Start() {
  AudioManager* audio = AudioManager::Instance();
  if (library_ == nullptr || audio == nullptr) return;
  audio->SetLibrary(library_, playMode_, autoplay_);
}

void SoundLibraryLoader::DestroySelf() { engine::Object::Destroy(this); }
