#pragma once
// The persistent owner of sound output: a pool of effect sources, sounds played by
// entry from the sound library, busy tracking until a clip ends, the music playlist on
// one music source, and mute, pause, stop and fades.
//
// [SECTION] Playing     entries and clips on pool or named sources
// [SECTION] State       stop, mute, pause, volumes
// [SECTION] Playlist    the music routine and its four orders
// [SECTION] Fades
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "framework/sound_entry.h"
#include "framework/sound_library.h"

// A source busy with a sound started by the manager, until the clip's end.
struct PlayRecord {
  engine::Ref<engine::AudioSource> source;
  float startTime = 0.0f;
  float clipLength = 0.0f;
  float endTime = 0.0f;
  bool HasEnded() const;
};

class AudioManager : public engine::Behaviour {
 public:
  static constexpr int kMaxPoolSize = 32;

  static AudioManager* Instance() { return instance_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // [SECTION] Playing
  // Plays the entry on the target's source (a free pool source without a target),
  // after `delay` seconds; a busy source gets it layered as a one-shot. Returns the
  // source used, or null. The pointer is valid for the current frame only.
  engine::AudioSource* Play(const SoundEntry* entry, bool loop, engine::Component* target, float delay);
  // Plays a raw clip as a one-shot the same way.
  engine::AudioSource* PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool flag, engine::Component* target);
  // A random library entry of the name; null (logged) without a library.
  const SoundEntry* GetSound(std::u16string_view name) const;
  const SoundEntry* FindByClipName(std::u16string_view clipName) const;
  engine::AudioSource* GetFreeSource() const;

  static void PlayOneShotClip(engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip, float volume);
  static void PlayOneShotEntry(engine::AudioSource& source, const SoundEntry& entry, float volume);
  static void PlayEntry(engine::AudioSource& source, const SoundEntry& entry, bool loop, float volume, float delay);

  // [SECTION] State
  void StopSource(engine::AudioSource* source);
  void StopSourceOn(engine::Component* component);
  void StopAll();
  void StopAllAndClear();
  void StopMusic();
  void ResumeMusic();
  void PlayMusicSource();
  // Mutes the music only.
  void SetMuted(bool muted);
  void TogglePause();
  // Pauses or resumes to the state asked for; nothing when already there. A caller that
  // knows the state it wants uses this, so two callers cannot leave the audio inverted.
  void SetPaused(bool paused);
  void SetMusicVolume(float volume);
  float get_MusicVolume() const { return musicVolume_; }
  float get_EffectsVolume() const { return effectsVolume_; }
  // Affects sounds started afterwards only.
  void set_EffectsVolume(float volume) { effectsVolume_ = volume; }
  bool IsPlayingClip(std::u16string_view clipName) const;
  bool IsPaused() const { return paused_; }
  bool IsMuted() const { return muted_; }

  // [SECTION] Playlist
  // Takes the library (building its index) and restarts the playlist in the given
  // order (1 in order once, 2 in order repeating, 3 shuffled once, 4 shuffled
  // repeating); without autoplay the first track is loaded but silent.
  void SetLibrary(std::shared_ptr<SoundLibrary> library, int playMode, bool autoplay);
  void ClearLibrary() { library_.reset(); }
  const std::shared_ptr<SoundLibrary>& GetLibrary() const { return library_; }
  // The music entry last started by the playlist (null when none). Valid while the
  // library it came from lives.
  const SoundEntry* GetCurrentTrack() const { return currentTrack_.get(); }

  // [SECTION] Fades
  void FadeIn(engine::AudioSource* source, float duration);
  void FadeOut(engine::AudioSource* source, float duration);
  engine::Routine FadeRoutine(bool fadeIn, engine::Ref<engine::AudioSource> source, float duration);

  // Scene data.
  void set_PoolSize(int size) { poolSize_ = size; }
  engine::AudioSource* get_MusicSource() const { return musicSource_.get(); }
  void set_MusicSource(engine::AudioSource* source) { musicSource_ = source; }
  const std::vector<engine::Ref<engine::AudioSource>>& GetPool() const { return pool_; }
  const std::vector<PlayRecord>& GetTracked() const { return tracked_; }

 private:
  bool IsBusy(const engine::AudioSource* source) const;
  engine::AudioSource* FirstFreeSource() const;
  // A free pool source, releasing the ended sounds first when none is free.
  engine::AudioSource* TakeFreeSource();
  // Frees the sources whose sounds have ended or were stopped.
  void ReleaseEnded();
  void ApplyPause(bool paused);
  // The index the playlist plays next, or -1.
  int ChooseTrack();
  engine::Routine SweepRoutine();
  engine::Routine PlaylistRoutine();
  void PlaylistTick();

  inline static AudioManager* instance_ = nullptr;

  engine::Ref<engine::AudioSource> musicSource_;
  int poolSize_ = 1;
  std::vector<engine::Ref<engine::AudioSource>> pool_;
  std::vector<PlayRecord> tracked_;
  std::shared_ptr<SoundLibrary> library_;
  // Shares ownership of the library it points into, so a replaced library cannot
  // leave it dangling.
  std::shared_ptr<const SoundEntry> currentTrack_;
  bool paused_ = false;
  bool muted_ = false;
  bool playlistPending_ = true;
  bool startStopped_ = false;
  int playMode_ = 0;
  float effectsVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  float pauseStart_ = 0.0f;
  float nextTrackTime_ = 0.0f;
  // Playlist state.
  std::shared_ptr<SoundLibrary> playlist_;
  int position_ = 0;
  bool finished_ = false;
  std::vector<int> history_;
};
