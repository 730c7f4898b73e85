#include "framework/diagnostics_uploader.h"

#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/ref.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/web/web_request.h"
#include "engine/web/www_form.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/log_buffer.h"
#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "framework/timestamped_name.h"
#include "world/character/item_data.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"

namespace names = framework_names;

namespace {

// The engine's text forms of a vector and a quaternion: one decimal per component.
std::string OneDecimal(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
  return buffer;
}

// "(a, b, c)": appended piece by piece, since g++ 12 misreads a chain of string
// concatenations here (a false -Wrestrict in Release builds).
std::string Components(std::initializer_list<float> values) {
  std::string text = "(";
  bool first = true;
  for (float value : values) {
    if (!first) text.append(", ");
    text.append(OneDecimal(value));
    first = false;
  }
  text.push_back(')');
  return text;
}

std::string VectorText(const engine::Vector3& v) { return Components({v.x, v.y, v.z}); }

std::string QuaternionText(const engine::Quaternion& q) { return Components({q.x, q.y, q.z, q.w}); }

std::string ModeName(int mode) { return mode >= 1 && mode <= 7 ? "Mode" + std::to_string(mode) : "None"; }

// The upload address: https anywhere, plain http only to this machine.
std::string UploadAddress() {
  const char* value = std::getenv(std::string(names::kDiagnosticsAddressSetting).c_str());
  const std::string address = value != nullptr ? value : "";
  if (engine::WebRequest::IsPrivateAddress(address)) return address;
  if (!address.empty()) engine::Debug::LogWarning(std::string(names::kDiagnosticsAddressRefused) + address);
  return {};
}

}  // namespace

std::string PoseSample::ToString(char separator) const {
  return engine::ToText(time) + separator + VectorText(position) + separator + QuaternionText(rotation);
}

std::string NamedPoseSample::ToString(char separator) const { return sample.ToString(separator) + separator + name; }

void DiagnosticsUploader::Awake() {
  const SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr || !settings->get_Option7()) {
    uploaded_ = true;  // nothing recorded: nothing to send when it goes
    engine::Object::Destroy(this);
  }
}

void DiagnosticsUploader::OnDestroy() {
  if (!uploaded_) StopAndUpload();
}

void DiagnosticsUploader::BeginRecording() {
  InitRecording();
  TakeSnapshot();
  StartCoroutine(SampleRoutine(sampleInterval_));
}

void DiagnosticsUploader::InitRecording() {
  label_.clear();
  playTimeAtStart_ = engine::PlayerPrefs::GetFloat(names::kPlayTimeKey, 0.0f) + engine::Time::time();
}

void DiagnosticsUploader::TakeSnapshot() {
  const ProfileStore* profile = ProfileStore::Instance();
  const GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  mode_ = definition != nullptr ? definition->get_ModeType() : 0;
  if (profile != nullptr) {
    const SDifficultyData difficulty = profile->GetDifficultyData();
    difficultyA_ = difficulty.get_TimeOffset();
    difficultyB_ = difficulty.get_TimeLimit();
  }
  startTime_ = engine::Time::time();
  // Where the level's collectable items lie when play begins, each by its object's name.
  // The second list is for named scene props, a kind the collection phase has none of.
  firstTracked_.clear();
  secondTracked_.clear();
  for (const ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) {
    const engine::Transform* at = item->transform();
    firstTracked_.push_back({item->gameObject()->name(), {engine::Time::time(), at->position(), at->rotation()}});
  }
  if (const TintedMarker* controller = SceneUtils::FindTaggedController()) {
    controllerPosition_ = controller->transform()->position();
  }
}

engine::Routine DiagnosticsUploader::SampleRoutine(float interval) {
  // The character is reached through the scene links; without them there is nothing to
  // follow and the recording is over at once. Held weakly: a character that goes during
  // the recording ends it as if it had finished.
  SceneLinks* links = SceneUtils::FindSceneLinks();
  const engine::Ref<engine::GameObject> character(links != nullptr ? links->gameObject() : nullptr);
  if (character.get() == nullptr) finished_ = true;
  while (!finished_) {
    const engine::GameObject* live = character.get();
    if (live == nullptr) break;
    const engine::Transform* transform = live->transform();
    samples_.push_back({engine::Time::time(), transform->position(), transform->rotation()});
    co_await engine::WaitForSeconds(interval);
  }
  endTime_ = engine::Time::time();
}

void DiagnosticsUploader::StopAndUpload() {
  finished_ = true;
  // Stamped here: the sampler would only see the flag at its next step, after the record.
  endTime_ = engine::Time::time();
  SaveAndUpload();
}

void DiagnosticsUploader::SaveAndUpload() {
  uploaded_ = true;
  try {
    const std::filesystem::path folder = SettingsManager::GetReportFolderPath();
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = WriteRecordFile(folder);
    if (path.empty()) return;
    // The upload outlives the level: it runs on the persistent log buffer when there is one.
    engine::Behaviour* runner = LogBuffer::get_Instance();
    if (runner == nullptr || !runner->isActiveAndEnabled()) runner = this;
    runner->StartCoroutine(UploadRoutine(path));
  } catch (const std::exception& error) {
    if (LogBuffer* buffer = LogBuffer::get_Instance()) buffer->ReportException(engine::ToUtf16(error.what()), u"");
  }
}

std::tm DiagnosticsUploader::LocalNow() const { return LocalTime(clock_ != nullptr ? clock_() : std::time(nullptr)); }

std::filesystem::path DiagnosticsUploader::WriteRecordFile(const std::filesystem::path& folder) {
  const std::filesystem::path path = FreePath(folder, TimeStamp(LocalNow()) + label_, names::kRecordExtension);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return {};
  out << BuildRecord();
  out.close();
  if (!out) return {};
  return path;
}

std::string DiagnosticsUploader::BuildRecord() const {
  const char s = kSeparator;
  std::string record = DateStamp(LocalNow()) + s;
  record += label_ + s;
  record += engine::ToText(playTimeAtStart_) + s;
  GameManager* level = ServiceLocator::Get<GameManager>();
  record += std::string(level != nullptr && level->get_UsedFixedHouse() ? "1" : "0") + s;
  record += ModeName(mode_) + s;
  record += std::to_string(difficultyA_) + s + std::to_string(difficultyB_) + s;
  record += std::to_string(firstTracked_.size()) + s;
  for (const NamedPoseSample& t : firstTracked_) record += t.ToString(s) + s;
  record += std::to_string(secondTracked_.size()) + s;
  for (const NamedPoseSample& t : secondTracked_) record += t.ToString(s) + s;
  record += VectorText(controllerPosition_) + s;
  record += engine::ToText(startTime_) + s;
  record += std::to_string(samples_.size()) + s;
  for (const PoseSample& sample : samples_) record += sample.ToString(s) + s;
  record += engine::ToText(endTime_);
  return record;
}

engine::Routine DiagnosticsUploader::UploadRoutine(std::filesystem::path path) {
  lastUploadSucceeded_ = false;
  // The upload may run on the log buffer and outlive this uploader (the level went):
  // after the wait, the outcome is stored only while the uploader lives.
  const engine::Ref<DiagnosticsUploader> self(this);
  const std::string address = UploadAddress();
  if (address.empty()) co_return;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::WWWForm form;
  form.AddField(names::kUploadKindField, names::kUploadKindValue);
  form.AddField(names::kUploadFileField, names::kUploadFileField);
  form.AddBinaryData(names::kUploadFileField, std::move(bytes), path.filename().string(), names::kUploadContentType);
  engine::WebRequest request = engine::WebRequest::Post(address, form);
  request.set_privateBody(true);
  co_await request.SendWebRequest();
  if (!request.error().empty()) co_return;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  if (DiagnosticsUploader* live = self.get()) live->lastUploadSucceeded_ = true;
}
