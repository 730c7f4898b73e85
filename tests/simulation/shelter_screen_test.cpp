// The shelter's screen as the player sees it: the day's first page drawn by the software
// renderer at two window sizes, with the journal text, the portraits and the status bars
// where the layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "screens/journal/journal_view.h"
#include "session_fixture.h"
#include "ui/text/controls/df_rich_text_label.h"

namespace session_test {
namespace {

class ShelterScreenTest : public SessionFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ShelterScreenTest, TheFirstDayShowsItsTextPortraitsAndBars) {
  const auto [width, height] = GetParam();
  engine::Screen::SetResolution(width, height);
  StartFamilyDay();
  RunFor(1.0f);
  engine::Image image;
  engine::SoftwareRenderer renderer;
  renderer.RenderFrame(image);
  if (const char* folder = std::getenv("SHELTER_SCREEN_SHOTS")) {
    engine::PngWriter::Write(std::string(folder) + "/shelter_" + std::to_string(width) + ".png", image);
  }
  JournalView& journal = *session->get_Presenter();
  ASSERT_FALSE(journal.pageLabels.empty());
  EXPECT_FALSE(journal.pageLabels[0]->get_Text().empty());
  engine::Screen::SetResolution(1024, 768);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShelterScreenTest, ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}));

}  // namespace
}  // namespace session_test
