/*
 * Sends reports from the log buffer to a local HTTP server and checks the posted form, the logged
 * answer and what becomes of the stored entries. SendReport is a coroutine, so a test starts it
 * and steps the engine until it ends. Its outcome is read from the debug log: a listener keeps the
 * text after the response prefix in responses_, and an empty string there stands for a failed or
 * refused report. The report key comes from the environment, which must be set or cleared before
 * the buffer under test is created.
 */
#include "framework/log_buffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/text/utf16.h"
#include "framework/framework_names.h"
#include "framework/scene_loading_manager.h"
#include "tests/engine/web/local_http_server.h"

namespace {

class LogBufferReport : public ::testing::Test {
 protected:
  void SetUp() override {
    token_ = engine::Debug::AddListener([this](engine::LogType, const std::string& message) {
      // Other log messages pass through the same listener; only those starting with the response
      // prefix count, and the prefix is cut off so that tests compare the bare answer.
      if (message.rfind(framework_names::kReportResponseLog, 0) == 0) {
        responses_.push_back(message.substr(framework_names::kReportResponseLog.size()));
      }
    });
    ::setenv(std::string(framework_names::kReportKeySetting).c_str(), "receiver-known", 1);
    engine::GameObject* object = engine::GameObject::Create("managers");
    loader_ = object->AddComponent<SceneLoadingManager>();
    buffer_ = object->AddComponent<LogBuffer>();
    player_.Step();
  }
  void TearDown() override {
    ::unsetenv(std::string(framework_names::kReportKeySetting).c_str());
    engine::Debug::RemoveListener(token_);
  }

  // Runs the report to its end; the bound only keeps a broken transfer from hanging.
  void RunReport(std::u16string_view first, std::u16string_view second) {
    // The transfer is a real one, so each step is followed by a short sleep that gives the server
    // time to answer. 5000 rounds of 2 ms wait at least 10 seconds before the check below reports
    // a report that did not end.
    const engine::Coroutine report = buffer_->StartCoroutine(buffer_->SendReport(first, second));
    for (int i = 0; i < 5000 && report.isRunning(); ++i) {
      player_.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(report.isRunning());
  }

  engine::Player player_;
  SceneLoadingManager* loader_ = nullptr;
  LogBuffer* buffer_ = nullptr;
  std::vector<std::string> responses_;
  engine::Debug::ListenerToken token_ = 0;
};

TEST_F(LogBufferReport, PostsTheReportFormAndLogsTheAnswer) {
  test_support::LocalHttpServer server(200, "stored");
  buffer_->set_reportAddress(server.Url());
  loader_->set_SceneName("Level");
  // No entry is added by hand: the load is announced through the loader's Ready event, and the
  // trace field is later expected to name the scene.
  loader_->Ready.Invoke("Level", 0.9f, true);
  RunReport(u"", u"Grüße");

  const test_support::RecordedRequest& got = server.Take();
  ASSERT_TRUE(got.received);
  EXPECT_EQ(got.requestLine, "POST /report HTTP/1.1");
  const auto fields = test_support::FormFields(got.body);
  // An assert rather than an expect, because the checks below index up to field 19 and would read
  // past the end of a shorter list.
  ASSERT_EQ(fields.size(), 20u);
  const std::vector<std::string> names = {
      "message", "subject", "date", "os", "model", "device", "memory", "graphicsMemory",
      "graphicsMultithreaded", "graphicsVendor", "graphicsDevice", "graphicsVersion", "graphicsApi",
      "maxTextureSize", "shaderLevel", "activeScene", "targetScene", "loadingScene", "trace", "digest"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(fields[i].first, names[i]) << i;
  EXPECT_EQ(fields[0].second, "Grüße");
  // An empty first text is sent, and digested, as its default.
  EXPECT_EQ(fields[1].second, engine::ToUtf8(framework_names::kDefaultFirstText));
  EXPECT_EQ(fields[16].second, "Level");
  EXPECT_NE(fields[18].second.find("Level"), std::string::npos) << fields[18].second;
  // The digest covers the key, the first text and the second text, in that order. It is recomputed
  // here with the default first text, since the empty one passed in was replaced before hashing.
  EXPECT_EQ(fields[19].second,
            LogBuffer::Md5Hex(buffer_->reportKey(), framework_names::kDefaultFirstText, u"Grüße"));
  EXPECT_TRUE(buffer_->entries().empty());
  EXPECT_EQ(responses_, (std::vector<std::string>{"stored"}));
}

TEST_F(LogBufferReport, AFailedPostEndsNormallyWithAnEmptyAnswer) {
  struct Case {
    const char* name;
    int status;  // 0: no server at all
    std::string address;
  };
  const Case cases[] = {
      {"server error", 500, ""},
      {"no address set", 0, ""},
      {"not a web address", 0, "ftp://127.0.0.1/report"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    responses_.clear();
    std::unique_ptr<test_support::LocalHttpServer> server;
    // Only the first row gets a server. Its body "oops" must not show up as the answer: an error
    // status logs the same empty string as having no usable address.
    if (row.status != 0) server = std::make_unique<test_support::LocalHttpServer>(row.status, "oops");
    buffer_->set_reportAddress(server ? server->Url() : row.address);
    RunReport(u"subject", u"message");
    EXPECT_EQ(responses_, (std::vector<std::string>{""}));
  }
}

// The trace and the device's details never travel in the clear: a plain address whose
// host is not this machine is refused before anything is sent. Here the host, behind a
// loopback user part, is the test's own server, which must hear nothing.
TEST_F(LogBufferReport, APlainAddressElsewhereIsRefused) {
  test_support::LocalHttpServer server(200, "stored");
  // The scheme is cut off the server's address and put back with "localhost:1@" behind it. In a
  // URL, what stands before the @ is user and password, so the host is the part after it; a check
  // that merely looked for localhost after the scheme would let this through.
  buffer_->set_reportAddress("http://localhost:1@" + server.Url().substr(std::string("http://").size()));
  RunReport(u"subject", u"message");
  EXPECT_EQ(responses_, (std::vector<std::string>{""}));
  EXPECT_TRUE(server.Take().requestLine.empty());
}

TEST(LogBuffer, ReportAddressAndKeyComeFromTheSettings) {
  ::setenv(std::string(framework_names::kReportAddressSetting).c_str(), "http://127.0.0.1:1/r", 1);
  ::setenv(std::string(framework_names::kReportKeySetting).c_str(), "receiver-known", 1);
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("managers");
  object->AddComponent<SceneLoadingManager>();
  auto* buffer = object->AddComponent<LogBuffer>();
  EXPECT_EQ(buffer->reportAddress(), "http://127.0.0.1:1/r");
  EXPECT_EQ(buffer->reportKey(), u"receiver-known");
  ::unsetenv(std::string(framework_names::kReportAddressSetting).c_str());
  ::unsetenv(std::string(framework_names::kReportKeySetting).c_str());
}

// No key is built in: without the setting nothing is posted (a digest without the key
// would sign nothing), the answer logged is empty and the entries wait for a later report.
TEST_F(LogBufferReport, WithoutAReportKeyNothingIsSent) {
  ::unsetenv(std::string(framework_names::kReportKeySetting).c_str());
  // Created after the setting is removed, unlike the fixture's own buffer, which already has its
  // key.
  auto* keyless = engine::GameObject::Create("keyless")->AddComponent<LogBuffer>();
  EXPECT_TRUE(keyless->reportKey().empty());
  test_support::LocalHttpServer server(200, "stored");
  keyless->set_reportAddress(server.Url());
  keyless->AddEntry(u"kind", u"Level", true, 0.9f);
  const engine::Coroutine report = keyless->StartCoroutine(keyless->SendReport(u"subject", u"message"));
  // No sleep is needed, as no transfer should begin; the coroutine has to finish within 100 plain
  // frames.
  for (int i = 0; i < 100 && report.isRunning(); ++i) player_.Step();
  EXPECT_FALSE(report.isRunning());
  EXPECT_EQ(responses_, (std::vector<std::string>{""}));
  EXPECT_EQ(keyless->entries().size(), 1u);
  EXPECT_TRUE(server.Take().requestLine.empty());
}

}  // namespace
