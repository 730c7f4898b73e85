#pragma once
// Records how a level is played and posts the record to a web endpoint. Works only when
// the player has switched diagnostics on (settings option 7): at its start it takes a
// snapshot of the level, then samples the character's position and rotation every 0.1
// seconds; when the recording ends the record is written to a file in the report folder
// and uploaded as a multipart form; a file uploaded without error is deleted.
//
// The upload address is a setting (SHELTER_DIAGNOSTICS_ADDRESS): https, or plain http
// only to this machine (tests). The client holds no secret.
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/routine.h"

struct PoseSample {
  float time = 0.0f;
  engine::Vector3 position;
  engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
  std::string ToString(char separator) const;
};

struct NamedPoseSample {
  std::string name;
  PoseSample sample;
  std::string ToString(char separator) const;
};

class DiagnosticsUploader : public engine::Behaviour {
 public:
  static constexpr char kSeparator = ';';

  void Awake() override;
  void Start() override { BeginRecording(); }
  // The recording ends with the component's life in the level.
  void OnDestroy() override;

  void BeginRecording();
  void InitRecording();
  void TakeSnapshot();
  engine::Routine SampleRoutine(float interval);
  void StopAndUpload();
  void SaveAndUpload();
  // The record file in the folder, named by the local time (yyyyMMdd-HHmmss, with a
  // counter when that name exists), the label and the extension. Empty on failure.
  std::filesystem::path WriteRecordFile(const std::filesystem::path& folder);
  std::string BuildRecord() const;
  engine::Routine UploadRoutine(std::filesystem::path path);

  bool get_Finished() const { return finished_; }
  void set_Finished(bool value) { finished_ = value; }
  const std::vector<PoseSample>& get_Samples() const { return samples_; }
  void AddSample(const PoseSample& sample) { samples_.push_back(sample); }
  float get_EndTime() const { return endTime_; }
  // The local time the file name and the record's date are taken from (tests fix it).
  void set_Clock(std::time_t (*clock)()) { clock_ = clock; }
  // Set by UploadRoutine: whether the last upload ended without error.
  bool get_LastUploadSucceeded() const { return lastUploadSucceeded_; }

 private:
  std::tm LocalNow() const;

  float sampleInterval_ = 0.1f;
  bool finished_ = false;
  std::string label_;
  float playTimeAtStart_ = 0.0f;
  int mode_ = 0;
  int difficultyA_ = 0;
  int difficultyB_ = 0;
  float startTime_ = 0.0f;
  float endTime_ = 0.0f;
  engine::Vector3 controllerPosition_;
  std::vector<PoseSample> samples_;
  std::vector<NamedPoseSample> firstTracked_;
  std::vector<NamedPoseSample> secondTracked_;
  bool uploaded_ = false;
  bool lastUploadSucceeded_ = false;
  std::time_t (*clock_)() = nullptr;
};
