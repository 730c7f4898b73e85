#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"

namespace engine {

AudioSource::AudioSource() { AudioMixer::Register(this); }

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_) {
  AudioMixer::Register(this);
}

AudioSource::~AudioSource() { AudioMixer::Unregister(this); }

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  playing_ = false;
  time_ = 0.0f;
  delay_ = 0.0f;
}

void AudioSource::set_volume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float delay) {
  if (clip_ == nullptr) return;
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
  delay_ = std::max(0.0f, delay);
  ++playCount_;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (clip == nullptr) return;
  oneShots_.push_back(OneShot{std::move(clip), std::clamp(volume_ * volumeScale, 0.0f, 1.0f), pitch_, 0.0f});
  ++playCount_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  delay_ = 0.0f;
  oneShots_.clear();
}

void AudioSource::Pause() { paused_ = true; }

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Advance(float seconds) {
  if (paused_ || seconds <= 0.0f) return;
  if (playing_ && clip_ != nullptr) {
    float left = seconds;
    if (delay_ > 0.0f) {
      const float waited = std::min(delay_, left);
      delay_ -= waited;
      left -= waited;
    }
    time_ += left * std::fabs(pitch_);
    const float length = clip_->length();
    if (time_ >= length) {
      if (loop_ && length > 0.0f) {
        time_ = std::fmod(time_, length);
      } else {
        playing_ = false;
        time_ = 0.0f;
      }
    }
  }
  for (OneShot& shot : oneShots_) shot.elapsed += seconds * std::fabs(shot.pitch);
  std::erase_if(oneShots_, [](const OneShot& shot) { return shot.elapsed >= shot.clip->length(); });
}

}  // namespace engine
