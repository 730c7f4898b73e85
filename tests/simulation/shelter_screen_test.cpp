// The shelter's screen as the player sees it: the day's first page drawn by the software
// renderer at three window sizes, with the journal text, the portraits and the status bars
// where the layout puts them: the 1920 x 1080 design frame across the whole width, in the
// middle of a taller screen at 4:3.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "framework/resolution_manager.h"
#include "screens/journal/journal_book_view.h"
#include "screens/journal/journal_view.h"
#include "session_fixture.h"
#include "simulation/shelter_scene_journal.h"
#include "ui/core/df_control.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_rich_text_label.h"

namespace session_test {
namespace {

class ShelterScreenTest : public SessionFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ShelterScreenTest, TheFirstDayShowsItsTextPortraitsAndBars) {
  const auto [width, height] = GetParam();
  engine::Screen::SetResolution(width, height);
  // The game's resolution manager fits itself to the window as each scene loads.
  auto* resolution = engine::Object::FindObjectOfType<ResolutionManager>();
  ASSERT_NE(resolution, nullptr);
  resolution->FitCamera();
  UseEnglish();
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

  auto rect = [](const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    dfControl* control = object != nullptr ? object->GetComponent<dfControl>() : nullptr;
    return control != nullptr ? control->GetScreenRect() : engine::Rect();
  };
  // The design frame spans the screen's width, 16:9 high, in the middle of the screen.
  const engine::Rect stage = rect("Stage");
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  EXPECT_NEAR(stage.width, w, 1.0f);
  EXPECT_NEAR(stage.height, w * 1080.0f / 1920.0f, 1.0f);
  EXPECT_NEAR(stage.y, (h - stage.height) / 2.0f, 1.0f);
  // Everything the player reads or taps lies wholly on the screen.
  for (const char* name : {"Book", "Family", "Status", "Shelf", "PauseButton", "SidePanel", "EventCard4"}) {
    SCOPED_TRACE(name);
    const engine::Rect r = rect(name);
    EXPECT_GT(r.width, 0.0f);
    EXPECT_GE(r.x, -1.0f);
    EXPECT_GE(r.y, -1.0f);
    EXPECT_LE(r.x + r.width, w + 1.0f);
    EXPECT_LE(r.y + r.height, h + 1.0f);
  }
  // The day's status reads at the foot of the book's left page, in the pages' size.
  const auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
    return inner.width > 0.0f && inner.x >= outer.x - 1.0f && inner.y >= outer.y - 1.0f &&
           inner.x + inner.width <= outer.x + outer.width + 1.0f && inner.y + inner.height <= outer.y + outer.height + 1.0f;
  };
  ASSERT_NE(journal.eventTitleLabel.get(), nullptr);
  EXPECT_FALSE(journal.eventTitleLabel->get_Text().empty());
  EXPECT_TRUE(inside(rect("EventTitle"), rect("LeftPage")));
  EXPECT_GE(static_cast<float>(journal.eventTitleLabel->get_FontSize()) * stage.width / 1920.0f, 13.0f)
      << "the status's letters in screen pixels";
  // The side panel's tab says what it opens: its ribbon and its word lie on it.
  for (const char* part : {"Ribbon", "ReadLabel"}) {
    SCOPED_TRACE(part);
    EXPECT_TRUE(inside(rect(part), rect("SidePanel")));
  }
  engine::GameObject* read = engine::GameObject::Find("ReadLabel");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetComponent<dfLabel>()->get_Text(), u"Read");
  // The book keeps its 4:3 pan bound (it always springs back) only on a 4:3 window.
  const auto* book = engine::Object::FindObjectOfType<JournalBookView>();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->heightFactor, ResolutionManager::IsAspect4x3(w / h) ? -200.0f : 1.0f);
  engine::Screen::SetResolution(1024, 768);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShelterScreenTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1280, 720}, std::pair{1920, 1080}));

// A game that ends as it starts (nobody made it to the shelter) writes only its closing
// page: the captions and titles the days would fill stay empty instead of showing the
// toolkit's sample texts.
TEST_F(SessionFixture, AGameEndedAtItsStartShowsNoSampleTexts) {
  UseEnglish();
  NewRun({});
  profile->set_PlayerInShelter(false);
  ASSERT_NE(StartShelter(), nullptr);
  RunFor(6.0f);
  ASSERT_TRUE(session->get_GameEnded());
  for (const dfRichTextLabel* label : engine::Object::FindObjectsOfType<dfRichTextLabel>(true)) {
    EXPECT_NE(label->get_Text(), dfRichTextLabel::kDefaultText) << label->gameObject()->name();
  }
  for (const dfLabel* label : engine::Object::FindObjectsOfType<dfLabel>(true)) {
    EXPECT_NE(label->get_Text(), dfLabel::kDefaultText) << label->gameObject()->name();
  }
}

TEST(ShelterScreenDesignHeight, FitsTheDesignWidthOnNarrowerScreens) {
  const struct {
    int width, height, designHeight;
  } rows[] = {
      {1920, 1080, 1080}, {1280, 720, 1080}, {1024, 768, 1440}, {1280, 800, 1200},
      {2560, 1080, 1080},  // wider than 16:9: the frame's height fits
      {0, 0, 1080},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    EXPECT_EQ(ScreenDesignHeight(row.width, row.height), row.designHeight);
  }
}

}  // namespace
}  // namespace session_test
