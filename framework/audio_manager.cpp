/*
 * Plays sound effects through a pool of audio sources and a playlist through a separate music
 * source. Play and PlayClip add a record to tracked_, and a source counts as busy while a record
 * names it; ReleaseEnded removes finished records, once a second or when the pool runs out. A
 * second coroutine ticks the playlist and starts a track once nextTrackTime_ is reached.
 * SetLibrary only marks a new playlist as pending; the next tick switches to it, and running fades
 * give up meanwhile.
 */
#include "framework/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "framework/framework_names.h"

bool PlayRecord::HasEnded() const { return engine::Time::time() >= endTime; }

// [SECTION] Lifecycle
void AudioManager::Awake() {
  if (instance_ == nullptr) {
    instance_ = this;
  } else if (instance_ != this) {
    engine::Object::Destroy(gameObject());
  }
  // At least one source is made, even for a pool size of zero or less.
  const int count = std::clamp(poolSize_, 1, kMaxPoolSize);
  pool_.clear();
  for (int i = 0; i < count; ++i) pool_.emplace_back(gameObject()->AddComponent<engine::AudioSource>());
  engine::Object::DontDestroyOnLoad(gameObject());
}

void AudioManager::Start() {
  StartCoroutine(SweepRoutine());
  StartCoroutine(PlaylistRoutine());
}

void AudioManager::OnDestroy() {
  // A destroyed duplicate must not unregister the instance that stays in use.
  if (instance_ == this) instance_ = nullptr;
}

// [SECTION] Playing
bool AudioManager::IsBusy(const engine::AudioSource* source) const {
  // A record whose source is gone yields null here, so callers rule out a null source first.
  return std::any_of(tracked_.begin(), tracked_.end(),
                     [source](const PlayRecord& record) { return record.source.get() == source; });
}

engine::AudioSource* AudioManager::FirstFreeSource() const {
  for (const auto& ref : pool_) {
    engine::AudioSource* source = ref.get();
    if (source != nullptr && !IsBusy(source)) return source;
  }
  return nullptr;
}

engine::AudioSource* AudioManager::GetFreeSource() const {
  engine::AudioSource* source = FirstFreeSource();
  if (source == nullptr) engine::Debug::LogError(framework_names::kNoFreeSource);
  return source;
}

engine::AudioSource* AudioManager::TakeFreeSource() {
  if (engine::AudioSource* source = FirstFreeSource()) return source;
  // Sounds that ended since the last sweep give their sources back now: short sounds in
  // quick succession (page turns, clicks) outran a sweep once a second.
  ReleaseEnded();
  // The first search is silent; only this second one, after the release, logs an error when every
  // source is still busy.
  return GetFreeSource();
}

engine::AudioSource* AudioManager::Play(const SoundEntry* entry, bool loop, engine::Component* target, float delay) {
  if (entry == nullptr) return nullptr;
  // A target must carry its own audio source; there is no fallback to the pool.
  engine::AudioSource* source =
      target != nullptr ? target->GetComponent<engine::AudioSource>() : TakeFreeSource();
  if (source == nullptr) return nullptr;
  // Only a target's source can be busy here, since the pool hands out free ones. The sound is laid
  // over the running one, loop and delay are ignored, and the existing record keeps its end time.
  if (IsBusy(source)) {
    PlayOneShotEntry(*source, *entry, effectsVolume_);
    return source;
  }
  PlayEntry(*source, *entry, loop, effectsVolume_, delay);
  const float now = engine::Time::time();
  const float length = entry->get_Clip() != nullptr ? entry->get_Clip()->length() : 0.0f;
  // A clip of 2.5 seconds started at time 10 gets the end time 12.5; an entry without a clip has
  // length 0 and has ended at once.
  tracked_.push_back(PlayRecord{engine::Ref<engine::AudioSource>(source), now, length, now + length});
  return source;
}

engine::AudioSource* AudioManager::PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool /*flag*/,
                                            engine::Component* target) {
  if (clip == nullptr) return nullptr;
  engine::AudioSource* source =
      target != nullptr ? target->GetComponent<engine::AudioSource>() : TakeFreeSource();
  if (source == nullptr) return nullptr;
  PlayOneShotClip(*source, clip, effectsVolume_);
  // A source that is already tracked keeps its one record, so StopSource has to find only one.
  if (!IsBusy(source)) {
    const float now = engine::Time::time();
    tracked_.push_back(PlayRecord{engine::Ref<engine::AudioSource>(source), now, clip->length(), now + clip->length()});
  }
  return source;
}

const SoundEntry* AudioManager::GetSound(std::u16string_view name) const {
  if (library_ == nullptr) {
    engine::Debug::LogError(std::string(framework_names::kNoLibraryForSound) + engine::ToUtf8(name));
    return nullptr;
  }
  return library_->GetRandom(name);
}

const SoundEntry* AudioManager::FindByClipName(std::u16string_view clipName) const {
  if (library_ == nullptr) {
    engine::Debug::LogError(std::string(framework_names::kNoLibraryForSound) + engine::ToUtf8(clipName));
    return nullptr;
  }
  return library_->FindByClipName(clipName);
}

void AudioManager::PlayOneShotClip(engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip,
                                   float volume) {
  source.set_volume(volume);
  source.set_pitch(1.0f);
  source.PlayOneShot(clip);
}

void AudioManager::PlayOneShotEntry(engine::AudioSource& source, const SoundEntry& entry, float volume) {
  // The three factors multiply: an entry volume of 0.8, a draw of 0.9 and a manager volume of 0.5
  // give 0.36.
  source.set_volume(entry.get_Volume() * entry.RandomVolume() * volume);
  source.set_pitch(entry.RandomPitch());
  source.PlayOneShot(entry.get_Clip());
}

void AudioManager::PlayEntry(engine::AudioSource& source, const SoundEntry& entry, bool loop, float volume,
                             float delay) {
  source.set_clip(entry.get_Clip());
  source.set_volume(entry.get_Volume() * entry.RandomVolume() * volume);
  source.set_pitch(entry.RandomPitch());
  source.set_loop(loop);
  if (engine::Mathf::Approximately(delay, 0.0f)) {
    source.Play();
  } else {
    source.PlayDelayed(delay);
  }
}

// [SECTION] State
void AudioManager::StopSource(engine::AudioSource* source) {
  if (source == nullptr) return;
  source->Stop();
  // Dropping the record frees a pool source right away, without waiting for the sweep.
  auto found = std::find_if(tracked_.begin(), tracked_.end(),
                            [source](const PlayRecord& record) { return record.source.get() == source; });
  if (found != tracked_.end()) tracked_.erase(found);
}

void AudioManager::StopSourceOn(engine::Component* component) {
  if (component == nullptr) return;
  StopSource(component->GetComponent<engine::AudioSource>());
}

void AudioManager::StopAll() {
  while (!tracked_.empty()) {
    // StopSource shortens the list when it finds the record, so the size tells whether one is
    // still to be dropped. Each pass removes exactly one record, which ends the loop.
    const std::size_t before = tracked_.size();
    engine::AudioSource* source = tracked_.back().source.get();
    if (source != nullptr) StopSource(source);
    // A record whose source is gone cannot be stopped; drop it.
    if (tracked_.size() == before) tracked_.pop_back();
  }
}

void AudioManager::StopAllAndClear() {
  StopAll();
  StopMusic();
}

void AudioManager::StopMusic() {
  // nextTrackTime_ stays as it is, so the playlist still starts its next track when that time
  // comes.
  currentTrack_.reset();
  if (engine::AudioSource* music = musicSource_.get()) music->Stop();
}

void AudioManager::ResumeMusic() {
  if (engine::AudioSource* music = musicSource_.get()) music->Play();
}

void AudioManager::PlayMusicSource() { ResumeMusic(); }

void AudioManager::SetMuted(bool muted) {
  engine::AudioSource* music = musicSource_.get();
  if (music == nullptr) return;
  music->set_mute(muted);
  muted_ = muted;
}

void AudioManager::SetPaused(bool paused) {
  // A repeated call with the same state does nothing, so a second pause cannot move pauseStart_.
  if (paused != paused_) TogglePause();
}

void AudioManager::TogglePause() {
  paused_ = !paused_;
  ApplyPause(paused_);
  for (const PlayRecord& record : tracked_) {
    engine::AudioSource* source = record.source.get();
    if (source == nullptr) continue;
    if (paused_) {
      source->Pause();
    } else {
      source->UnPause();
    }
  }
}

// Shifts the playlist's clock by the length of the pause: with the next track due at 100, a pause
// from 40 to 65 moves it to 125.
void AudioManager::ApplyPause(bool paused) {
  engine::AudioSource* music = musicSource_.get();
  if (paused) {
    if (music != nullptr) music->Pause();
    pauseStart_ = engine::Time::time();
  } else {
    if (music != nullptr) music->UnPause();
    // The playlist must not skip ahead by the time spent paused.
    nextTrackTime_ += engine::Time::time() - pauseStart_;
  }
}

void AudioManager::SetMusicVolume(float volume) {
  // Kept even without a music source, because PlaylistTick applies it to each new track.
  musicVolume_ = volume;
  engine::AudioSource* music = musicSource_.get();
  if (music == nullptr) return;
  // The track's random factor is drawn anew on each call, so setting the same volume twice can
  // give different levels.
  const float factor = currentTrack_ != nullptr ? currentTrack_->RandomVolume() : 1.0f;
  music->set_volume(volume * factor);
}

// Looks at tracked sounds whether or not they still play, so an ended one counts until it is
// released. The playlist adds no records, so its music is not found.
bool AudioManager::IsPlayingClip(std::u16string_view clipName) const {
  const std::string name = engine::ToUtf8(clipName);
  for (const PlayRecord& record : tracked_) {
    engine::AudioSource* source = record.source.get();
    if (source != nullptr && source->clip() != nullptr && source->clip()->name() == name) return true;
  }
  return false;
}

engine::Routine AudioManager::SweepRoutine() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime(1.0f);
    ReleaseEnded();
  }
}

void AudioManager::ReleaseEnded() {
  // Runs backwards so that erasing a record leaves the indices still to be visited valid.
  for (std::size_t i = tracked_.size(); i-- > 0;) {
    const PlayRecord& record = tracked_[i];
    engine::AudioSource* source = record.source.get();
    if (source == nullptr) {
      tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A paused sound goes on where it stood; a loop stays busy while it plays. A loop
    // stopped without the manager (a fade's end, the source's own Stop) is free again:
    // kept busy, it held its pool source for good, and the pool ran dry.
    if (source->isPaused()) continue;
    if (source->isPlaying() && (source->loop() || !record.HasEnded())) continue;
    source->set_clip(nullptr);
    tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// [SECTION] Playlist
void AudioManager::SetLibrary(std::shared_ptr<SoundLibrary> library, int playMode, bool autoplay) {
  library_ = std::move(library);
  if (library_ == nullptr) {
    engine::Debug::LogError(framework_names::kMissingLibrary);
    return;
  }
  library_->BuildIndex();
  // The running track is left alone until PlaylistTick sees this flag.
  playlistPending_ = true;
  playMode_ = playMode;
  startStopped_ = !autoplay;
}

// Picks the next index for the play mode: 1 in order once, 2 in order and round again, 3 random
// with each track once, 4 random without end. Needs a non-null playlist_, which PlaylistTick
// checks; -1 means no track.
int AudioManager::ChooseTrack() {
  const int length = static_cast<int>(playlist_->get_Music().size());
  auto inHistory = [this](int index) { return std::find(history_.begin(), history_.end(), index) != history_.end(); };
  switch (playMode_) {
    case 1:
      if (position_ >= length) {
        finished_ = true;
        return -1;
      }
      return position_++;
    case 2:
      // An empty list returns 0 here, which PlaylistTick rejects as out of range.
      if (position_ >= length) position_ = 0;
      return position_++;
    case 3: {
      // Stopping at a full history also guarantees the search below a free index, and keeps an
      // empty list away from the draw.
      if (static_cast<int>(history_.size()) >= length) {
        finished_ = true;
        return -1;
      }
      // A draw already used moves on to the next free index, wrapping at the end: with four tracks
      // and history 1 and 2, a draw of 1 ends at 3.
      int index = engine::Random::Range(0, length);
      while (inHistory(index)) index = (index + 1) % length;
      history_.push_back(index);
      return index;
    }
    case 4: {
      // With fewer than two tracks there is no other track to wait for: the one track
      // repeats, and an empty list ends the music.
      if (length == 0) {
        finished_ = true;
        return -1;
      }
      // The draw is taken even for a single track, so the generator's later draws stay
      // where they would be.
      int index = engine::Random::Range(0, length);
      if (length == 1) return 0;
      while (inHistory(index)) index = (index + 1) % length;
      // Clearing before the push leaves just the newest track in the history, so it cannot come
      // twice in a row. With three tracks, 0 and 2 in the history force 1; the history is then
      // only 1, and the next pick is 0 or 2.
      if (static_cast<int>(history_.size()) >= length - 1) history_.clear();
      history_.push_back(index);
      return index;
    }
    default:
      return -1;
  }
}

void AudioManager::PlaylistTick() {
  if (playlistPending_ && library_ != nullptr) {
    StopMusic();
    playlist_ = library_;
    playlistPending_ = false;
    // Zero makes the first track due in this same tick, unless the manager is paused.
    nextTrackTime_ = 0.0f;
    finished_ = false;
    position_ = 0;
    history_.clear();
  }
  if (library_ == nullptr || playlist_ == nullptr || finished_ || paused_) return;
  if (engine::Time::time() < nextTrackTime_) return;
  const int index = ChooseTrack();
  const std::vector<SoundEntry>& music = playlist_->get_Music();
  if (index < 0 || finished_ || index >= static_cast<int>(music.size())) return;
  // This pointer shares ownership of the whole library while pointing at one entry, so the entry
  // stays valid after a switch to another library.
  currentTrack_ = std::shared_ptr<const SoundEntry>(playlist_, &music[static_cast<std::size_t>(index)]);
  if (engine::AudioSource* source = musicSource_.get()) PlayEntry(*source, *currentTrack_, false, musicVolume_, 0.0f);
  // A track of 180 seconds started at 50 makes the next one due at 230. Without a clip the time
  // stays put, and the next tick tries another track.
  if (currentTrack_->get_Clip() != nullptr) nextTrackTime_ = engine::Time::time() + currentTrack_->get_Clip()->length();
  // With autoplay off, the first track is still loaded into the music source and then stopped, so
  // ResumeMusic has a clip to play.
  if (startStopped_) {
    startStopped_ = false;
    StopMusic();
  }
}

engine::Routine AudioManager::PlaylistRoutine() {
  for (;;) {
    PlaylistTick();
    co_await engine::WaitForSeconds(1.0f);
  }
}

// [SECTION] Fades
void AudioManager::FadeIn(engine::AudioSource* source, float duration) {
  StartCoroutine(FadeRoutine(true, engine::Ref<engine::AudioSource>(source), duration));
}

void AudioManager::FadeOut(engine::AudioSource* source, float duration) {
  StartCoroutine(FadeRoutine(false, engine::Ref<engine::AudioSource>(source), duration));
}

// Call it on a source that is already playing: a fade-in climbs from silence to the volume found
// at the start. From 0.8 over 2 seconds, a fade-out stands at 0.6 after half a second. With a
// duration of zero or less the loop is skipped and the target set at once.
engine::Routine AudioManager::FadeRoutine(bool fadeIn, engine::Ref<engine::AudioSource> source, float duration) {
  engine::AudioSource* start = source.get();
  if (start == nullptr || start->clip() == nullptr || !start->isPlaying()) co_return;
  const float target = fadeIn ? start->volume() : 0.0f;
  const float from = fadeIn ? 0.0f : start->volume();
  const float endTime = engine::Time::time() + duration;
  start->set_volume(from);
  float elapsed = 0.0f;
  while (engine::Time::time() < endTime) {
    engine::AudioSource* current = source.get();
    if (current == nullptr || !current->isPlaying() || playlistPending_) co_return;  // abandoned where it stands
    elapsed += engine::Time::deltaTime();
    current->set_volume(engine::Mathf::Lerp(from, target, duration > 0.0f ? elapsed / duration : 1.0f));
    co_await engine::NextFrame{};
  }
  // Fetched again because the source may have been destroyed while the routine waited.
  engine::AudioSource* current = source.get();
  if (current == nullptr) co_return;
  current->set_volume(target);
  // Stopping through the manager also removes the record, so the source can be reused at once.
  if (!fadeIn) StopSource(current);
}
