/*
 * Runs a DiagnosticsUploader inside a small simulated level and checks the one-line record it
 * builds, the file it writes and the form it posts to a local HTTP server. The fixture owns the
 * player that drives the frames, the settings that switch recording on and the report folder in
 * which the tests count files. A test sets the option and the server address first, makes the
 * uploader, steps frames and then stops it or destroys its object. A fixed clock makes dates and
 * file names predictable, and since transfers advance with the frames, waiting means stepping and
 * sleeping.
 */
#include "framework/diagnostics_uploader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/file_io.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/text/number_text.h"
#include "engine/transform.h"
#include "framework/framework_names.h"
#include "framework/game_manager.h"
#include "framework/log_buffer.h"
#include "framework/settings_manager.h"
#include "tests/engine/web/local_http_server.h"
#include "world/character/item_data.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"
#include "world/character/world_names.h"

namespace {

namespace names = framework_names;

// 5 March 2018, 09:04:07 local time.
std::time_t FixedClock() {
  // The fields follow std::tm: years count from 1900 and months from 0, so 118 and 2 mean March
  // 2018. The -1 in tm_isdst lets mktime work out daylight saving for the local zone, so
  // converting back to local time gives 09:04:07 again.
  std::tm t{};
  t.tm_year = 118;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 4;
  t.tm_sec = 7;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class Diagnostics : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = engine::GameObject::Create("settings")->AddComponent<SettingsManager>();
    folder_ = SettingsManager::GetReportFolderPath();
    // A folder left by an interrupted run would upset the file counts and the check that no folder
    // is created.
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so an address left here would reach the next
    // test, whose server has another address or none.
    unsetenv(std::string(names::kDiagnosticsAddressSetting).c_str());
    std::filesystem::remove_all(folder_);
  }
  DiagnosticsUploader* MakeUploader() {
    auto* uploader = engine::GameObject::Create("level")->AddComponent<DiagnosticsUploader>();
    // The clock is replaced before the caller steps its first frame, so the dates and file names
    // the tests compare come from FixedClock.
    if (uploader != nullptr) uploader->set_Clock(&FixedClock);
    return uploader;
  }
  int FilesInFolder() const {
    int count = 0;
    // A folder that does not exist counts as holding no files; directory_iterator would throw on
    // the missing path.
    if (!std::filesystem::exists(folder_)) return 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) count += entry.is_regular_file() ? 1 : 0;
    return count;
  }
  // Steps at most 3000 frames with a pause of 2 ms after each, so a condition that never holds
  // ends the wait after at least 6 seconds. Running out of frames is not reported, so callers
  // check the condition again afterwards.
  void RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      player_.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  engine::Player player_;
  SettingsManager* settings_ = nullptr;
  std::filesystem::path folder_;
};

TEST_F(Diagnostics, OffByDefaultTheComponentRemovesItselfAndWritesNothing) {
  // The Ref tests false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<DiagnosticsUploader> uploader(MakeUploader());
  player_.Step();
  EXPECT_FALSE(uploader);
  EXPECT_FALSE(std::filesystem::exists(folder_));
}

TEST_F(Diagnostics, TheRecordIsOneSemicolonSeparatedLine) {
  // The option is set before the uploader exists, because with its default value the component
  // removes itself in the first frame and the pointer below would dangle.
  settings_->set_Option7(true);
  DiagnosticsUploader* uploader = MakeUploader();
  player_.Step();
  // No scene links: the sampler ended at once.
  EXPECT_TRUE(uploader->get_Finished());
  EXPECT_TRUE(uploader->get_Samples().empty());
  // With no character to follow there are no samples, so one is added by hand: time 12.5, a zero
  // position and an unrotated quaternion.
  uploader->AddSample({12.5f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}});
  const std::string record = uploader->BuildRecord();
  // Date (zero-padded), empty label, play time, fixed-house flag, mode, two difficulty values.
  EXPECT_EQ(record.rfind("20180305;;", 0), 0u) << record;
  // No tracked objects, the controller position, the start time, one sample, the end time.
  EXPECT_NE(record.find(";0;0;(0.0, 0.0, 0.0);"), std::string::npos) << record;
  // The end of the record is the sample count 1, the sample's time, position and rotation, then
  // the end time. The end time goes through ToText so that it is compared in the engine's number
  // format.
  const std::string tail = ";1;12.5;(0.0, 0.0, 0.0);(0.0, 0.0, 0.0, 1.0);" + engine::ToText(uploader->get_EndTime());
  // A record shorter than the tail would make the unsigned subtraction below wrap, and substr
  // would throw instead of failing the test.
  ASSERT_GE(record.size(), tail.size());
  EXPECT_EQ(record.substr(record.size() - tail.size()), tail) << record;
}

TEST_F(Diagnostics, TheSamplerFollowsTheCharacterUntilItGoesAndTheSnapshotHoldsTheController) {
  settings_->set_Option7(true);
  engine::GameObject* character = engine::GameObject::Create("character");
  // The scene links are what lets the sampler find a character; without them it ends at once, as
  // in the test above.
  character->AddComponent<SceneLinks>();
  character->transform()->set_position(engine::Vector3(1.0f, 2.0f, 3.0f));
  engine::GameObject* dropOff = engine::GameObject::Create("drop-off");
  // This object supplies the controller position of the snapshot: its (4, 0, 5) is looked for in
  // the record at the end.
  dropOff->set_tag(world_names::kControllerTag);
  dropOff->AddComponent<TintedMarker>();
  dropOff->transform()->set_position(engine::Vector3(4.0f, 0.0f, 5.0f));
  DiagnosticsUploader* uploader = MakeUploader();
  for (int i = 0; i < 30; ++i) player_.Step();
  EXPECT_FALSE(uploader->get_Finished());
  ASSERT_GE(uploader->get_Samples().size(), 2u);
  EXPECT_EQ(uploader->get_Samples().front().position, engine::Vector3(1.0f, 2.0f, 3.0f));

  character->transform()->set_position(engine::Vector3(6.0f, 0.0f, 0.0f));
  // The earlier samples keep the old position, so only the newest one is compared after the move.
  for (int i = 0; i < 30; ++i) player_.Step();
  EXPECT_EQ(uploader->get_Samples().back().position, engine::Vector3(6.0f, 0.0f, 0.0f));

  // The character leaves the level: the track ends there, as if finished.
  engine::Object::Destroy(character);
  // These frames let the sampler notice that the character is gone. Only then is the count taken,
  // and 30 more frames must not raise it.
  for (int i = 0; i < 10; ++i) player_.Step();
  const std::size_t taken = uploader->get_Samples().size();
  for (int i = 0; i < 30; ++i) player_.Step();
  EXPECT_EQ(uploader->get_Samples().size(), taken);
  EXPECT_GT(uploader->get_EndTime(), 0.0f);
  EXPECT_NE(uploader->BuildRecord().find(";(4.0, 0.0, 5.0);"), std::string::npos) << uploader->BuildRecord();
}

TEST_F(Diagnostics, TheSnapshotRecordsWhereTheLevelsItemsLie) {
  settings_->set_Option7(true);
  engine::GameObject* kettle = engine::GameObject::Create("Kettle");
  kettle->AddComponent<ItemData>();
  kettle->transform()->set_position(engine::Vector3(1.0f, 0.0f, 2.0f));
  engine::GameObject* stored = engine::GameObject::Create("Stored");
  stored->AddComponent<ItemData>();
  stored->SetActive(false);  // not in play: not found
  DiagnosticsUploader* uploader = MakeUploader();
  player_.Step();
  const std::string record = uploader->BuildRecord();
  // One item, as its pose and name, then no scene props and the controller position.
  EXPECT_NE(record.find(";1;"), std::string::npos) << record;
  EXPECT_NE(record.find(";(1.0, 0.0, 2.0);(0.0, 0.0, 0.0, 1.0);Kettle;0;(0.0, 0.0, 0.0);"), std::string::npos) << record;
  EXPECT_EQ(record.find("Stored"), std::string::npos) << record;
}

TEST_F(Diagnostics, TheRecordTellsWhetherTheLevelStandsInAFixedHouse) {
  settings_->set_Option7(true);
  DiagnosticsUploader* uploader = MakeUploader();
  player_.Step();
  // Returns the text between the third and the fourth semicolon. For a record starting
  // "20180305;;X;" the position moves from 0 to 9, 10 and 12, where the fixed-house flag starts.
  // The record is built anew on each call, so a manager added in between shows up.
  auto fourthField = [uploader] {
    const std::string record = uploader->BuildRecord();
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) at = record.find(';', at) + 1;
    return record.substr(at, record.find(';', at) - at);
  };
  EXPECT_EQ(fourthField(), "0") << "no level";
  auto* level = engine::GameObject::Create("level")->AddComponent<GameManager>();
  EXPECT_EQ(fourthField(), "0");
  level->set_UsedFixedHouse(true);
  EXPECT_EQ(fourthField(), "1");
}

TEST_F(Diagnostics, StoppingWritesTheRecordUploadsItAsAFormAndDeletesItOnSuccess) {
  settings_->set_Option7(true);
  test_support::LocalHttpServer server(200, "ok");
  setenv(std::string(names::kDiagnosticsAddressSetting).c_str(), server.Url("/upload").c_str(), 1);
  DiagnosticsUploader* uploader = MakeUploader();
  player_.Step();
  for (int i = 0; i < 30; ++i) player_.Step();
  // Writing the file is part of this call, while the transfer needs later frames; that is why the
  // file can be counted and read below before the upload removes it.
  uploader->StopAndUpload();
  // Stamped when recording stopped, not left at 0.
  EXPECT_GT(uploader->get_EndTime(), 0.4f);
  ASSERT_EQ(FilesInFolder(), 1);
  // Taking the first entry relies on the assertion above, since an iterator over an empty folder
  // must not be dereferenced.
  const std::filesystem::path file = std::filesystem::directory_iterator(folder_)->path();
  EXPECT_EQ(file.filename().string(), "20180305-090407" + std::string(names::kRecordExtension));
  // The text is kept now because a successful upload deletes the file, and the request body is
  // compared with it afterwards.
  const std::string written = engine::ReadFile(file).value_or("");
  RunUntil([&] { return FilesInFolder() == 0; });

  const test_support::RecordedRequest& got = server.Take();
  EXPECT_EQ(got.requestLine.rfind("POST /upload", 0), 0u) << got.requestLine;
  EXPECT_NE(got.Header("Content-Type").find("multipart/form-data"), std::string::npos);
  EXPECT_NE(got.body.find("filename=\"20180305-090407.trace\""), std::string::npos) << got.body;
  EXPECT_NE(got.body.find(written), std::string::npos);
  EXPECT_EQ(FilesInFolder(), 0);
  EXPECT_TRUE(uploader->get_LastUploadSucceeded());
}

// The recording ends with the level: the uploader is gone while its upload, run on the
// persistent log buffer, still waits for the answer, which must not touch it.
TEST_F(Diagnostics, AnUploadOutlivesTheUploaderThatStartedIt) {
  settings_->set_Option7(true);
  engine::GameObject::Create("managers")->AddComponent<LogBuffer>();
  test_support::LocalHttpServer server(200, "ok");
  setenv(std::string(names::kDiagnosticsAddressSetting).c_str(), server.Url("/upload").c_str(), 1);
  DiagnosticsUploader* uploader = MakeUploader();
  player_.Step();
  // StopAndUpload is not called here: destroying the object must itself write the record and start
  // the upload.
  engine::Object::Destroy(uploader->gameObject());
  player_.Step();
  ASSERT_EQ(FilesInFolder(), 1);
  RunUntil([&] { return FilesInFolder() == 0; });
  EXPECT_EQ(FilesInFolder(), 0);
  EXPECT_TRUE(server.Take().received);
  // More frames after the answer give a late callback the chance to run with the uploader already
  // gone.
  for (int i = 0; i < 5; ++i) player_.Step();
}

TEST_F(Diagnostics, AFailedUploadKeepsTheFileAndASecondRecordDoesNotOverwriteIt) {
  settings_->set_Option7(true);
  test_support::LocalHttpServer server(500, "no");
  setenv(std::string(names::kDiagnosticsAddressSetting).c_str(), server.Url("/upload").c_str(), 1);
  DiagnosticsUploader* uploader = MakeUploader();
  player_.Step();
  uploader->StopAndUpload();
  // The transfer runs with the frames; give it time to be answered.
  for (int i = 0; i < 300; ++i) {
    // A failed upload leaves the folder as it is, so there is no change to wait for and the full
    // 300 frames are run.
    player_.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(server.Take().requestLine.rfind("POST /upload", 0), 0u);
  EXPECT_FALSE(uploader->get_LastUploadSucceeded());
  ASSERT_EQ(FilesInFolder(), 1);
  // The same second: a counter keeps the first record.
  EXPECT_FALSE(uploader->WriteRecordFile(folder_).empty());
  EXPECT_EQ(FilesInFolder(), 2);
  // The fixed clock gives both records the name 20180305-090407, so the second one gets the suffix
  // -1.
  EXPECT_TRUE(std::filesystem::exists(folder_ / ("20180305-090407-1" + std::string(names::kRecordExtension))));
}

TEST_F(Diagnostics, APlainAddressElsewhereIsRefused) {
  settings_->set_Option7(true);
  setenv(std::string(names::kDiagnosticsAddressSetting).c_str(), "http://example.invalid/upload", 1);
  DiagnosticsUploader* uploader = MakeUploader();
  player_.Step();
  uploader->StopAndUpload();
  for (int i = 0; i < 10; ++i) player_.Step();
  EXPECT_FALSE(uploader->get_LastUploadSucceeded());
  // The record is on disk even though nothing was uploaded.
  EXPECT_EQ(FilesInFolder(), 1);
}

// Only the host counts as this machine: a loopback name in the user part of the address
// ("http://localhost:1@host/") does not make a plain upload to the host a local one. Here
// the host is the test's own server, which must hear nothing.
TEST_F(Diagnostics, ALoopbackNameBeforeTheHostIsNotTheHost) {
  settings_->set_Option7(true);
  test_support::LocalHttpServer server(200, "ok");
  const std::string address = "http://localhost:1@" + server.Url("/upload").substr(std::string("http://").size());
  setenv(std::string(names::kDiagnosticsAddressSetting).c_str(), address.c_str(), 1);
  DiagnosticsUploader* uploader = MakeUploader();
  player_.Step();
  uploader->StopAndUpload();
  for (int i = 0; i < 100; ++i) {
    player_.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(uploader->get_LastUploadSucceeded());
  EXPECT_EQ(FilesInFolder(), 1);
  // An empty request line means that no request arrived during the 100 frames.
  EXPECT_TRUE(server.Take().requestLine.empty());
}

}  // namespace
