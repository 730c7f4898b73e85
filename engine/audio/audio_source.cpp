/*
 * Plays one main clip and a list of one-shots, keeping the playback clock apart from the sample
 * output. The play and stop calls only change state; Render mixes from the current positions
 * without moving them, and Advance then moves them by the same span. Render must therefore come
 * first, or a frame's opening samples would be skipped. Sources add themselves to the mixer when
 * constructed and leave it when destroyed.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"

namespace engine {

AudioSource::AudioSource() { AudioMixer::Register(this); }

// Copies the settings but no playback state: the copy starts stopped, with no one-shots, and
// registers under its own address.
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
  // Setting the same clip again leaves its playback undisturbed.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  reader_.reset();
  playing_ = false;
  time_ = 0.0;
  delay_ = 0.0;
}

void AudioSource::set_volume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float delay) {
  if (clip_ == nullptr) return;
  playing_ = true;
  paused_ = false;
  time_ = 0.0;
  delay_ = std::max(0.0f, delay);
  ++playCount_;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (clip == nullptr) return;
  // Volume and pitch are fixed here, so later setter calls do not reach a running one-shot. The
  // product is clamped: volume 0.5 with scale 3 gives 1, not 1.5.
  oneShots_.push_back(OneShot{std::move(clip), std::clamp(volume_ * volumeScale, 0.0f, 1.0f), pitch_, 0.0f, nullptr});
  ++playCount_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0;
  delay_ = 0.0;
  oneShots_.clear();
}

void AudioSource::Pause() { paused_ = true; }

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Advance(float seconds) { Advance(static_cast<double>(seconds)); }

void AudioSource::Advance(double seconds) {
  if (paused_ || seconds <= 0.0) return;
  if (playing_ && clip_ != nullptr) {
    double left = seconds;
    // The delay uses up real time before the pitch applies: with 0.3 s of delay, a 0.5 s step and
    // pitch 2, 0.2 s remain and the clip moves 0.4 s.
    if (delay_ > 0.0) {
      const double waited = std::min(delay_, left);
      delay_ -= waited;
      left -= waited;
    }
    time_ += left * std::fabs(pitch_);
    const double length = clip_->lengthAsDouble();
    if (time_ >= length) {
      // Keeps the overshoot so loops stay in time: 4.5 s into a 2 s clip becomes 0.5 s. A zero
      // length ends instead, as fmod by zero gives no number.
      if (loop_ && length > 0.0) {
        time_ = std::fmod(time_, length);
      } else {
        playing_ = false;
        time_ = 0.0;
      }
    }
  }
  for (OneShot& shot : oneShots_) shot.elapsed += static_cast<float>(seconds * std::fabs(shot.pitch));
  std::erase_if(oneShots_, [](const OneShot& shot) { return shot.elapsed >= shot.clip->length(); });
}

namespace {

// Adds output frames [from, from + count) of one voice: clip frames read from `position`
// on, `step` clip frames per output frame, linearly interpolated, times `gain`.
void MixVoice(ClipReader& reader, double position, double step, bool loop, float gain, float* out, int from,
              int count) {
  const auto total = static_cast<double>(reader.clip()->samples());
  if (total <= 0.0) return;
  for (int i = from; i < from + count; ++i) {
    if (position >= total) {
      if (!loop) return;
      position = std::fmod(position, total);
    }
    // Position 10.25 blends frame 10 with a quarter of the way to frame 11, so values 0.4 and 0.8
    // give 0.5.
    const auto index = static_cast<std::int64_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    float left = 0.0f;
    float right = 0.0f;
    reader.Frame(index, left, right);
    if (fraction > 0.0f) {
      // Past the last frame a loop goes on with the first, a single play with silence.
      std::int64_t next = index + 1;
      if (loop && static_cast<double>(next) >= total) next = 0;
      float nextLeft = 0.0f;
      float nextRight = 0.0f;
      reader.Frame(next, nextLeft, nextRight);
      left += (nextLeft - left) * fraction;
      right += (nextRight - right) * fraction;
    }
    // Added, not assigned, since all voices share the buffer; the mixer clamps the sum afterwards.
    out[2 * i] += gain * left;
    out[2 * i + 1] += gain * right;
    position += step;
  }
}

// A clip made from a length alone has no channels, so it is never rendered, yet Advance still
// times it.
bool Audible(const AudioClip* clip) { return clip != nullptr && clip->channels() > 0 && clip->samples() > 0; }

}  // namespace

void AudioSource::Render(float* out, int frames, int outputRate) {
  if (paused_ || mute_ || frames <= 0 || outputRate <= 0) return;
  const double rate = outputRate;
  if (playing_ && Audible(clip_.get()) && volume_ > 0.0f) {
    if (reader_ == nullptr || reader_->clip() != clip_.get()) reader_ = std::make_unique<ClipReader>(clip_);
    // Output frames left silent before the clip begins: a 0.005 s delay at 48000 is 240 frames.
    // Capped at the block size, so a longer delay mixes nothing this time.
    const int wait = static_cast<int>(std::min<double>(frames, std::llround(delay_ * rate)));
    const double clipRate = clip_->frequency();
    // Clip frames per output frame: a 44100 clip at pitch 2 into 48000 steps by 1.8375. The sign
    // of the pitch is dropped, so playback runs forward.
    MixVoice(*reader_, time_ * clipRate, std::fabs(pitch_) * clipRate / rate, loop_, volume_, out, wait, frames - wait);
  }
  for (OneShot& shot : oneShots_) {
    if (!Audible(shot.clip.get()) || shot.volume <= 0.0f) continue;
    if (shot.reader == nullptr) shot.reader = std::make_shared<ClipReader>(shot.clip);
    const double clipRate = shot.clip->frequency();
    MixVoice(*shot.reader, shot.elapsed * clipRate, std::fabs(shot.pitch) * clipRate / rate, false, shot.volume, out,
             0, frames);
  }
}

}  // namespace engine
