#pragma once
// A component that plays clips: one main clip (played, delayed, looped, paused,
// stopped) and any number of one-shots layered over it. Time advances with the frame
// loop through the mixer, in real time scaled by the pitch; the game's time scale does
// not slow sounds down. When the mixer has an output, Render adds the source's samples
// (volume, pitch by resampling, loop, delay) before Advance moves it on.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_reader.h"
#include "engine/behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  // A clip played over the main clip; it keeps the volume and pitch it started with.
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    float elapsed = 0.0f;
    // Made when the one-shot is first rendered.
    std::shared_ptr<ClipReader> reader;
  };

  AudioSource();
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Changing the clip stops what the main clip was playing.
  void set_clip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  // Clamped to 0..1.
  void set_volume(float volume);
  float pitch() const { return pitch_; }
  void set_pitch(float pitch) { pitch_ = pitch; }
  bool loop() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void set_mute(bool mute) { mute_ = mute; }
  // Seconds into the main clip.
  float time() const { return static_cast<float>(time_); }

  // True while the main clip plays (or waits for its delay) or a one-shot plays, and the
  // source is not paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }

  // Plays the main clip from its start (nothing without a clip).
  void Play();
  // Plays the main clip after `delay` seconds (real time).
  void PlayDelayed(float delay);
  // Layers the clip over whatever plays, at volume x volumeScale and the current pitch.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  // Stops the main clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();

  // One-shots that are still playing (oldest first). Valid until the next frame.
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  // How many times Play, PlayDelayed and PlayOneShot started something (tests and
  // diagnostics read what was played without a device).
  int playCount() const { return playCount_; }

  // Moves playback on by `seconds` of real time (called by the mixer once a frame).
  void Advance(float seconds);
  void Advance(double seconds);
  // Adds the next `frames` frames this source plays at `outputRate` frames a second to
  // `out` (interleaved stereo, frames x 2), from where playback stands; it does not move
  // playback on (Advance does, after).
  void Render(float* out, int frames, int outputRate);

 private:
  std::shared_ptr<AudioClip> clip_;
  std::vector<OneShot> oneShots_;
  // The main clip's reader, made when it is first rendered.
  std::unique_ptr<ClipReader> reader_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  // Seconds into the main clip; double so long music keeps sample accuracy.
  double time_ = 0.0;
  double delay_ = 0.0;
  bool loop_ = false;
  bool mute_ = false;
  bool playing_ = false;
  bool paused_ = false;
  int playCount_ = 0;
};

}  // namespace engine
