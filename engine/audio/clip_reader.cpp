/*
 * Turns a frame index of a clip into a left and a right sample. Frame screens the index and picks
 * the channels, while Locate finds the frame in the clip's decoded data or in a window read from
 * its file. The file is opened by the first frame that needs it, and a failed open is remembered,
 * so later calls give silence without trying again.
 */
#include "engine/audio/clip_reader.h"

#include <string>

#include "engine/audio/sound_file.h"
#include "engine/debug.h"

namespace engine {

ClipReader::ClipReader(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {}

ClipReader::~ClipReader() = default;

const float* ClipReader::Locate(std::int64_t index) {
  const int channels = clip_->channels();
  if (!clip_->streamed()) return clip_->data().data() + index * channels;
  // With two channels and a window of 4096 frames starting at 4096, index 5000 is 904 frames in,
  // at float 1808.
  if (index >= windowStart_ && index < windowStart_ + windowFrames_) {
    return window_.data() + (index - windowStart_) * channels;
  }
  if (fileFailed_) return nullptr;
  if (file_ == nullptr) {
    std::string error;
    // The clip knows its length: a file that does not state it is not counted again.
    file_ = SoundFile::Open(clip_->file(), error, SoundFile::UnstatedLength::kKeep);
    if (file_ == nullptr || file_->channels() != channels) {
      // Once per voice: the file went away or changed under a playing clip.
      Debug::LogError("Cannot stream the sound " + clip_->file().string() + ": " +
                      (error.empty() ? "its format changed" : error));
      fileFailed_ = true;
      file_.reset();
      return nullptr;
    }
    filePosition_ = 0;
  }
  // In forward play each refill starts where the last read ended, so only a jump needs a seek.
  if (index != filePosition_) {
    if (!file_->Seek(index)) return nullptr;
    filePosition_ = index;
  }
  window_.resize(static_cast<std::size_t>(kWindowFrames * channels));
  windowStart_ = index;
  windowFrames_ = file_->Read(window_.data(), kWindowFrames);
  filePosition_ += windowFrames_;
  return windowFrames_ > 0 ? window_.data() : nullptr;
}

void ClipReader::Frame(std::int64_t index, float& left, float& right) {
  left = right = 0.0f;
  if (clip_->channels() == 0 || index < 0 || index >= clip_->samples()) return;
  const float* frame = Locate(index);
  if (frame == nullptr) return;
  left = frame[0];
  right = clip_->channels() > 1 ? frame[1] : frame[0];
}

}  // namespace engine
