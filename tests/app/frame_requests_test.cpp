// Which frames a run asks pictures of.
#include "app/frame_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks which frames a run wants pixels for: those listed in screenshotsAt, and the last one when
// a plain screenshot file is set. With a length of 8, frames 2 and 5 come from the list and 8 from
// the length.
TEST(FrameRequests, AskForTheScreenshotFramesTheLastFrameOrEveryFrameOfAWindow) {
  RunOptions options;
  options.screenshotsAt = {{2, "a.png"}, {5, "b.png"}, {2, "c.png"}};
  options.screenshot = "last.png";
  const FrameRequests headless(options, 8, false);
  EXPECT_EQ(headless.ScreenshotsAt(2), (std::vector<std::string>{"a.png", "c.png"}));
  EXPECT_TRUE(headless.ScreenshotsAt(3).empty());
  struct Row {
    int frame;
    bool wanted;
  };
  for (const Row row : {Row{1, false}, Row{2, true}, Row{5, true}, Row{7, false}, Row{8, true}}) {
    SCOPED_TRACE(row.frame);
    EXPECT_EQ(headless.WantsPixels(row.frame), row.wanted);
  }
  // A run of unknown length has no known last frame.
  options.screenshotsAt.clear();
  EXPECT_FALSE(FrameRequests(options, std::nullopt, false).WantsPixels(8));
  // Only the third argument differs from the line above, so it decides here.
  EXPECT_TRUE(FrameRequests(options, std::nullopt, true).WantsPixels(8));
}

}  // namespace
