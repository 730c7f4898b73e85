// The GUI managers' frame step flushes the font tracker once, before anything renders.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/fonts/df_font_tracker.h"
#include "ui/text/fonts/i_dynamic_font_user.h"

namespace {

// Points to the running test's local log. The controls write through it unchecked, so it has to be
// set before a frame runs.
std::vector<std::string>* gLog = nullptr;

// Writes both kinds of event into one log, so their order within a frame can be compared.
class LoggingFontUser : public uitest::QuadControl, public IDynamicFontUser {
 public:
  void UpdateFontInfo() override { gLog->push_back("flush"); }
  void OnRebuildRenderData() override {
    gLog->push_back("render");
    QuadControl::OnRebuildRenderData();
  }
};

TEST(dfGUIManagerFonts, FlushesTheTrackerOncePerFrameBeforeRendering) {
  std::vector<std::string> log;
  gLog = &log;
  uitest::UiScene scene;
  LoggingFontUser* control = scene.Add<LoggingFontUser>(10, 10, 50, 20);
  control->material = scene.NewMaterial();
  // A second manager: the flush still runs once a frame.
  engine::GameObject* second = engine::GameObject::Create("Second UI");
  // Two managers now take part in each frame. If each flushed on its own, the single font user
  // would be called twice.
  second->AddComponent<dfGUIManager>()->set_RenderCamera(scene.camera);
  scene.Frame();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "flush");
  EXPECT_EQ(std::count(log.begin(), log.end(), "flush"), 1);
  EXPECT_NE(std::find(log.begin(), log.end(), "render"), log.end());
  // Emptied so that the second frame is counted alone, which shows that the flush comes back every
  // frame and not just once.
  log.clear();
  scene.Frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "flush"), 1);
  gLog = nullptr;
}

TEST(dfGUIManagerFonts, DefaultFontInvalidatesTheControlsWhenItChanges) {
  uitest::UiScene scene;
  uitest::TextFixtures fonts;
  uitest::QuadControl* control = scene.Add(10, 10, 50, 20);
  control->material = scene.NewMaterial();
  scene.Frame();
  // The first frame has already built the control, so only rebuilds after this point count.
  const int rebuilds = control->rebuilds;
  scene.manager->set_DefaultFont(fonts.bitmap);
  EXPECT_EQ(scene.manager->get_DefaultFont(), fonts.bitmap);
  scene.Frame();
  // Only an increase is required; the exact number of rebuilds is left open.
  EXPECT_GT(control->rebuilds, rebuilds);
  const int after = control->rebuilds;
  scene.manager->set_DefaultFont(fonts.bitmap);  // the same font: nothing to redo
  scene.Frame();
  EXPECT_EQ(control->rebuilds, after);
}

}  // namespace
