// The web sprite against a one-shot HTTP server on 127.0.0.1: a downloaded PNG or JPEG
// becomes its texture; HTTP failures, cut-off bodies, bytes that are no image and images larger
// than the largest texture show the error (else the loading) image and report why.
#include "ui/controls/df_web_sprite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/text/utf16.h"
#include "engine/web/web_request.h"
#include "tests/engine/web/local_http_server.h"
#include "tests/support/jpeg_encode.h"
#include "ui/support/ui_test_scene.h"
#include "support/cat.h"

namespace {

// Encodes a plain image in memory, so no picture files are needed. The bytes are copied by range
// because they may contain zeros, which would end a C string early.
std::string PngBytes(int width, int height) {
  const engine::Image image(width, height, engine::Rgba8{200, 10, 10, 255});
  const auto bytes = engine::PngWriter::Encode(image);
  return std::string(bytes->begin(), bytes->end());
}

std::string JpegBytes(int width, int height) {
  // Three bytes per pixel, all 128, which gives a uniform grey.
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 3), 128);
  const std::vector<std::uint8_t> bytes = test_support::EncodeJpeg(width, height, 3, JCS_RGB, pixels);
  return std::string(bytes.begin(), bytes.end());
}

class dfWebSpriteTest : public testing::Test {
 protected:
  // The sprite starts at size 0 x 0, which lets it take over the size of the first image it shows.
  // The two handlers turn the outcome into the flag and text that the tests wait for.
  void SetUp() override {
    sprite = scene.Add<dfWebSprite>(0, 0, 0, 0);
    sprite->set_LoadingImage(&loading);
    sprite->DownloadFinished = [this](dfControl*, engine::Texture*) { finished = true; };
    sprite->DownloadFailed = [this](dfControl*, std::u16string error) { failure = error; };
  }
  // Frames until the download reports, bounded so a broken transfer cannot hang the run.
  void WaitForTheAnswer() {
    // An empty failure text means no failure yet, so the loop relies on every reported error
    // having a text. With 1 ms of sleep per round it gives up after at least five seconds.
    for (int i = 0; i < 5000 && !finished && failure.empty(); ++i) {
      // The sprite's callbacks are awaited by running frames; the short sleep after each one gives
      // the transfer time to move on.
      scene.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  uitest::UiScene scene;
  engine::Texture2D loading{16, 8};
  engine::Texture2D broken{4, 4};
  dfWebSprite* sprite = nullptr;
  bool finished = false;
  std::u16string failure;
};

TEST_F(dfWebSpriteTest, ADownloadedImageBecomesTheTexture) {
  test_support::LocalHttpServer server(200, PngBytes(32, 24));
  sprite->set_URL(server.Url("/picture.png"));
  // Meanwhile the loading image shows, and a sprite without a size takes its size.
  EXPECT_EQ(sprite->get_Texture(), &loading);
  EXPECT_EQ(sprite->get_Size(), engine::Vector2(16.0f, 8.0f));
  WaitForTheAnswer();
  ASSERT_TRUE(finished) << engine::ToUtf8(failure);
  ASSERT_NE(sprite->get_Texture(), nullptr);
  EXPECT_EQ(sprite->get_Texture()->width(), 32);
  EXPECT_EQ(sprite->get_Texture()->height(), 24);
  // Still the loading image's 16 x 8, not 32 x 24: the sprite had a size by the time the picture
  // arrived, and a sprite with a size keeps it.
  EXPECT_EQ(sprite->get_Size(), engine::Vector2(16.0f, 8.0f));
}

TEST_F(dfWebSpriteTest, ADownloadedJpegBecomesTheTexture) {
  test_support::LocalHttpServer server(200, JpegBytes(40, 30));
  sprite->set_URL(server.Url("/picture.jpg"));
  WaitForTheAnswer();
  ASSERT_TRUE(finished) << engine::ToUtf8(failure);
  ASSERT_NE(sprite->get_Texture(), nullptr);
  EXPECT_EQ(sprite->get_Texture()->width(), 40);
  EXPECT_EQ(sprite->get_Texture()->height(), 30);
}

TEST_F(dfWebSpriteTest, FailuresShowTheErrorImageAndSayWhy) {
  // A width of 8193 is too large in both formats, however low the image is. The JPEG cut to 300
  // bytes begins like a real one but cannot be decoded. The last body is ten bytes over the
  // response limit and reports truncation rather than a decoding error, though its bytes are no
  // image either.
  const struct {
    int status;
    std::string body;
    bool withErrorImage;
    std::u16string error;
  } rows[] = {
      {404, "missing", true, u"404 Not Found"},
      {200, "not a picture", true, engine::ToUtf16(dfWebSprite::kUndecodableError)},
      {200, PngBytes(8193, 1), false, engine::ToUtf16(dfWebSprite::kTooLargeError)},
      {200, JpegBytes(8193, 8), false, engine::ToUtf16(dfWebSprite::kTooLargeError)},
      {200, JpegBytes(16, 16).substr(0, 300), true, engine::ToUtf16(dfWebSprite::kUndecodableError)},
      {200, std::string(engine::WebRequest::kMaxResponseBytes + 10, 'x'), true,
       engine::ToUtf16(dfWebSprite::kTruncatedError)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.error));
    // Both must be reset before the next address is set, since either one would end the wait at
    // once.
    failure.clear();
    finished = false;
    // Without an error image the sprite goes on showing the loading image, which the last check of
    // the loop expects.
    sprite->set_ErrorImage(row.withErrorImage ? &broken : nullptr);
    test_support::LocalHttpServer server(row.status, row.body);
    // The body's length goes into the path, so neighbouring rows differ in address even if their
    // servers were given the same port: 7 for the first body, 13 for the second. An unchanged
    // address would start no download.
    sprite->set_URL(server.Url(test_support::Cat("/", std::to_string(row.body.size()))));
    WaitForTheAnswer();
    EXPECT_FALSE(finished);
    EXPECT_EQ(failure, row.error);
    EXPECT_EQ(sprite->get_Texture(), row.withErrorImage ? static_cast<engine::Texture*>(&broken) : &loading);
  }
}

TEST_F(dfWebSpriteTest, TheAddressStartsDownloadsOnlyWhenItChangesAndAutoDownloadIsOn) {
  sprite->set_AutoDownload(false);
  sprite->set_URL("http://127.0.0.1:9/never");
  scene.Frame();
  // With automatic download off, not even the loading image is put up.
  EXPECT_EQ(sprite->get_Texture(), nullptr);
  // An empty address shows the loading image and asks nothing.
  sprite->set_AutoDownload(true);
  sprite->set_URL("");
  EXPECT_EQ(sprite->get_Texture(), &loading);
  scene.Frame();
  EXPECT_TRUE(failure.empty());
}

}  // namespace
