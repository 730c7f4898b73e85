#include "engine/platform/social_platform.h"

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/file_io.h"

namespace {

using engine::LocalSocialPlatform;

// The report file of earlier runs is read back as it was written; what it cannot hold
// (a damaged or hand-edited file) is left out entry by entry, never read as another value.
TEST(LocalSocialPlatform, ReadsTheEarlierReportsAndLeavesOutWhatTheyCannotHold) {
  const auto path = engine::Application::persistentDataPath() / LocalSocialPlatform::kReportFileName;
  ASSERT_FALSE(engine::WriteFileAtomic(path, std::string_view(R"({
    "achievements": [{"id": "first", "percent": 100}, {"id": "half", "percent": 50.5}, {"percent": 7}],
    "scores": [{"board": "days", "score": 12}, {"board": "days", "score": 9223372036854775807},
               {"board": "wrapped", "score": 9223372036854775808}, {"board": "low", "score": -3},
               {"board": "text", "score": "4"}]})")));
  const LocalSocialPlatform platform;
  ASSERT_EQ(platform.achievements().size(), 2u);
  EXPECT_EQ(platform.achievements()[0].id, u"first");
  EXPECT_TRUE(platform.achievements()[0].completed);
  EXPECT_FALSE(platform.achievements()[1].completed);
  ASSERT_EQ(platform.scores().size(), 3u);
  EXPECT_EQ(platform.scores()[0].score, 12);
  EXPECT_EQ(platform.scores()[1].score, 9223372036854775807);
  EXPECT_EQ(platform.scores()[2].board, u"low");
  EXPECT_EQ(platform.scores()[2].score, -3);
}

}  // namespace
