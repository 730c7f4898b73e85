// The journal view driving real toolkit controls: page labels, decorations, the open
// playables, the hint line, entry panels, the overlay's choices and the side panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/platform/system_info.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/scene_manager.h"
#include "engine/text/utf16.h"
#include "engine/render/system_fonts.h"
#include "framework/startup.h"
#include "screens/journal/journal_view.h"
#include "ui/controls/df_sprite.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "screens/support/recording_playable.h"

namespace {

// With a parent the control is made through AddControl, which makes it a child control, and is
// renamed afterwards. Without one it gets a root object of its own. The name matters because the
// view finds decorations, entries and choices by it.
template <class T>
T* Control(const std::string& name, dfControl* parent = nullptr) {
  if (parent != nullptr) {
    T* child = parent->AddControl<T>();
    child->gameObject()->set_name(name);
    return child;
  }
  return engine::GameObject::Create(name)->AddComponent<T>();
}

// The view is a plain member, not a component in the scene, so each test hands it just the
// controls it needs. The player is declared first and therefore outlives the view.
class JournalViewControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The language is fixed before the scene loads, because the tests expect English texts such as
    // "Settings" whatever the machine's own language is.
    engine::SystemInfo::SetSystemLanguage(engine::SystemLanguage::English);
    // Loaded as a scene, so the language table is in place.
    engine::SceneManager::RegisterScene("JournalControls", [](engine::Scene) { CreatePersistentManagers(); });
    engine::SceneManager::LoadScene("JournalControls");
    player.RunFrames(5);
  }
  // The language override is global, so it is removed here to keep it from reaching other tests.
  void TearDown() override { engine::SystemInfo::ClearSystemLanguage(); }
  engine::Player player;
  JournalView view;
};

TEST_F(JournalViewControlsTest, APickHidesThePreviousDecorationUnderEveryHost) {
  std::vector<dfSprite*> stains;
  for (int side = 0; side < 2; ++side) {
    auto* host = Control<dfSprite>("host" + std::to_string(side));
    view.decorationHosts.emplace_back(host);
    stains.push_back(Control<dfSprite>("stain", Control<dfSprite>("inner", host)));  // found at any depth
  }
  view.set_DecorationNames({u"stain"}, {});
  view.set_PageCount(1);
  // With 100 the only name in the pool is picked. The stains are then shown by hand, so the pick
  // with 0 has something to hide under both hosts.
  view.PickFirstDecoration(100);
  ASSERT_EQ(view.get_FirstDecorationName(), u"stain");
  for (dfSprite* stain : stains) stain->Show();
  view.PickFirstDecoration(0);
  EXPECT_FALSE(stains[0]->get_IsVisible());
  EXPECT_FALSE(stains[1]->get_IsVisible());
}

TEST_F(JournalViewControlsTest, PageDecorationsShowOnTheirPageAndTheSecondOnlyWithRoom) {
  auto* label = Control<dfRichTextLabel>("page0");
  label->set_Size({300, 400});
  view.pageLabels.emplace_back(label);
  auto* host = Control<dfSprite>("host");
  view.decorationHosts.emplace_back(host);
  auto* stain = Control<dfSprite>("stain", host);
  auto* sketch = Control<dfSprite>("sketch", host);
  view.set_DecorationNames({u"stain"}, {u"sketch"});
  struct Row {
    const char* name;
    float contentHeight;  // with label height 400 and font 25
    bool secondShown;
  };
  // Both heights need three pages of 400, which is 1200 in all. The last page then has 1200 - 850
  // = 350 or 1200 - 1000 = 200 free. Half a page is 200 and the comparison is strict, so the
  // second row gets no sketch.
  const Row rows[] = {
      {"a gap of 350 leaves more than half a page", 850, true},
      {"a gap of exactly half a page does not", 1000, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    view.ApplyPageLayout({row.contentHeight, 400, 25}, {}, 0, false);
    ASSERT_EQ(view.get_PageCount(), 3);
    view.PickFirstDecoration(100);
    view.PickSecondDecoration(100);
    // The page of the first decoration is read back instead of assumed, so the check holds
    // wherever the pick puts it. The second one belongs to the last page, index 2.
    const int first = view.get_FirstDecorationPage();
    for (int page = 0; page < 3; ++page) {
      SCOPED_TRACE(page);
      view.ShowPageDecorations(page, 0);
      EXPECT_EQ(stain->get_IsVisible(), page == first);
      EXPECT_EQ(sketch->get_IsVisible(), page == 2 && row.secondShown);
    }
  }
  view.ShowPageDecorations(0, 5);  // a side without a host is ignored
}

TEST_F(JournalViewControlsTest, APageIsShownByScrollingWholeLabelHeights) {
  for (int side = 0; side < 2; ++side) {
    auto* label = Control<dfRichTextLabel>("page" + std::to_string(side));
    label->set_Size({300, 400});
    view.pageLabels.emplace_back(label);
  }
  // Page 3 starts three label heights down, 3 x 400 = 1200. Only the side that was asked for
  // scrolls; the other label stays at 0.
  view.set_CurrentPage(3);
  view.ShowPageLabel(1, true, false);
  EXPECT_FLOAT_EQ(view.pageLabels[1]->get_ScrollPosition().y, 1200.0f);
  EXPECT_FLOAT_EQ(view.pageLabels[0]->get_ScrollPosition().y, 0.0f);
  view.ShowPageLabel(1, false, true);  // back at the first page: to the top
  EXPECT_FLOAT_EQ(view.pageLabels[1]->get_ScrollPosition().y, 0.0f);
  // There are two labels, so 2 and -1 lie just past either end. Both calls must return without
  // touching a label.
  view.ShowPageLabel(2, true, false);  // outside the sides
  view.ShowPageLabel(-1, true, false);
}

// The two sides as an open book: the right side showing a page keeps the page before it
// on the left; the left side showing a page leaves the right one blank for the next.
TEST_F(JournalViewControlsTest, TheSidesShowTheCurrentPageAndTheOneFacingIt) {
  for (int side = 0; side < 2; ++side) {
    auto* label = Control<dfRichTextLabel>("page" + std::to_string(side));
    label->set_Size({300, 400});
    label->Hide();
    view.pageLabels.emplace_back(label);
  }
  view.set_PageCount(4);
  const struct {
    int page;
    int side;
    bool leftShown;
    bool rightShown;
    float leftScroll;
  } rows[] = {
      {0, 0, true, false, 0.0f},
      {1, 1, true, true, 0.0f},     // page 0 stays beside page 1
      {2, 0, true, false, 0.0f},    // the left side's own scroll is the session's turn
      {3, 1, true, true, 800.0f},   // page 2 beside page 3
      {1, 1, true, true, 0.0f},     // turned back: page 0 again beside page 1
  };
  // The rows share one view and run in order, so each also checks what the previous one left
  // behind. Page 3 on the right puts page 2 on the left at 2 x 400 = 800, and turning back to page
  // 1 must bring that scroll down to 0 again.
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "page " << row.page << " on side " << row.side);
    view.set_CurrentPage(row.page);
    // ShowSpread does not scroll the left label when the left side shows the page, so the test
    // sets the scroll itself.
    if (row.side == 0) view.pageLabels[0]->set_ScrollPosition({0.0f, 0.0f});
    view.ShowSpread(row.side);
    EXPECT_EQ(view.pageLabels[0]->get_IsVisible(), row.leftShown);
    EXPECT_EQ(view.pageLabels[1]->get_IsVisible(), row.rightShown);
    EXPECT_FLOAT_EQ(view.pageLabels[0]->get_ScrollPosition().y, row.leftScroll);
  }
  view.HidePageLabels();
  EXPECT_FALSE(view.pageLabels[0]->get_IsVisible());
  EXPECT_FALSE(view.pageLabels[1]->get_IsVisible());
}

TEST_F(JournalViewControlsTest, LayoutMeasuresTheFirstPageLabelAndFillsEveryLabel) {
  std::string error;
  // The dynamic font gets only a raw pointer to this face, so the face has to stay alive while the
  // labels measure and render.
  std::unique_ptr<engine::Font> face = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 20, &error);
  ASSERT_NE(face, nullptr) << error;
  auto* font = engine::GameObject::Create("font")->AddComponent<dfDynamicFont>();
  font->set_BaseFont(face.get());
  font->set_FontSize(20);
  // Line height and baseline come from the same face at the same size, so the measured height
  // matches the glyphs drawn.
  font->set_LineHeight(face->lineHeight());
  font->set_Baseline(face->ascent());
  for (int side = 0; side < 2; ++side) {
    auto* label = Control<dfRichTextLabel>("page" + std::to_string(side));
    label->set_Font(font);
    label->set_FontSize(20);
    label->set_PreserveWhitespace(true);
    label->set_Size({300, 100});
    view.pageLabels.emplace_back(label);
  }
  // Twelve lines make the text taller than two labels of 100, which the check on content below
  // confirms. With less text the page count would prove little.
  for (int i = 0; i < 12; ++i) view.AddLine(u"A line of the day", 3, 0, 0, false);
  view.RebuildText();
  EXPECT_EQ(view.pageLabels[1]->get_Text(), view.get_FormattedText());
  // The label is rendered first so that its content size reflects the text just set.
  view.pageLabels[0]->RenderMultiple();
  const float content = view.pageLabels[0]->get_ContentSize().y;
  ASSERT_GT(content, 200.0f);
  // LayoutPages rewrites the formatted text, so the unpadded version is copied now. The expected
  // layout is computed from the same input the view used, and the 1 passed to LayoutPages adds one
  // page to it.
  const std::u16string before = view.get_FormattedText();
  view.LayoutPages(u"<end>", 1);
  const JournalView::PageLayout expected = JournalView::ComputePageLayout({content, 100, 20}, before);
  EXPECT_EQ(view.get_PageCount(), expected.pages + 1);
  EXPECT_EQ(view.get_CurrentPage(), 0);
  // Both sides show the padded text with the extra text after it.
  EXPECT_EQ(view.pageLabels[0]->get_Text(), view.get_FormattedText());
  EXPECT_EQ(view.pageLabels[1]->get_Text(), view.get_FormattedText());
  EXPECT_EQ(view.get_FormattedText().substr(view.get_FormattedText().size() - 5), u"<end>");
  // Clearing leaves one empty page, not zero.
  view.ClearPages();
  EXPECT_EQ(view.get_PageCount(), 1);
  EXPECT_TRUE(view.pageLabels[0]->get_Text().empty());
}

TEST_F(JournalViewControlsTest, OpeningPlaysAndClosingStopsTheirPlayables) {
  auto* open = engine::GameObject::Create("open")->AddComponent<RecordingPlayable>();
  auto* close = engine::GameObject::Create("close")->AddComponent<RecordingPlayable>();
  view.set_IsOpen(true);  // no playables set: nothing to do
  view.openPlayable = open;
  view.closePlayable = close;
  view.set_IsOpen(true);
  view.set_IsOpen(true);  // already playing: not restarted
  EXPECT_EQ(open->plays, 1);
  // The closing playable is started by hand so that there is something to stop. Setting the view
  // to closed stops that one and leaves the opening playable alone, which is why open->stops stays
  // 0.
  close->Play();
  view.set_IsOpen(false);
  EXPECT_TRUE(view.get_IsOpen() == false);
  EXPECT_EQ(close->stops, 1);
  EXPECT_EQ(open->stops, 0);
}

TEST_F(JournalViewControlsTest, TooltipsAndTheHintLineShowLocalizedTexts) {
  auto* button = Control<dfSprite>("button");
  button->set_Tooltip(u"SETTINGS_TITLE");
  auto* plain = Control<dfSprite>("plain");
  plain->set_Tooltip(u"no_such_key");
  // The list may hold a null entry, which is skipped. A tooltip whose key is not in the table
  // keeps the key as its text.
  view.tooltipControls = {button, plain, nullptr};
  view.LocalizeLabels();
  EXPECT_EQ(button->get_Tooltip(), u"Settings");
  EXPECT_EQ(plain->get_Tooltip(), u"no_such_key");

  auto* fallback = Control<dfSprite>("default hint");
  auto* label = Control<dfLabel>("hint");
  view.defaultHint = fallback;
  view.hintLabel = label;
  struct Row {
    const char* name;
    std::u16string key;
    bool defaultShown;
    bool labelShown;
    std::u16string labelText;
  };
  // The order matters: the first row puts "Settings" on the label, and the later two expect that
  // text to survive while the label is hidden. The no-hint key hides both controls, whereas an
  // empty key brings back the default one.
  const Row rows[] = {
      {"a key", u"SETTINGS_TITLE", false, true, u"Settings"},
      {"no hint keeps the label's text", std::u16string(JournalView::kNoHintKey), false, false, u"Settings"},
      {"empty shows the default", u"", true, false, u"Settings"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    view.SetHintKey(row.key);
    EXPECT_EQ(view.get_HintKey(), row.key);
    EXPECT_EQ(fallback->get_IsVisible(), row.defaultShown);
    EXPECT_EQ(label->get_IsVisible(), row.labelShown);
    EXPECT_EQ(label->get_Text(), row.labelText);
  }
}

TEST_F(JournalViewControlsTest, EntryPanelsOverlayAndChoicesFollowTheirControls) {
  auto* a = Control<dfSprite>("entry_a");
  auto* b = Control<dfSprite>("entry_b");
  view.entryPanels = {a, b};
  // Showing one entry hides the others, and an empty name matches none, so it hides them all.
  view.ShowEntryByName(u"entry_b");
  EXPECT_FALSE(a->get_IsVisible());
  EXPECT_TRUE(b->get_IsVisible());
  view.ShowEntryByName({});
  EXPECT_FALSE(b->get_IsVisible());

  auto* overlay = Control<dfSprite>("overlay");
  // The view is never given these two controls; it finds them by name, so the names must match its
  // constants. Those are UTF-16, while object names are UTF-8.
  auto* one = Control<dfSprite>(engine::ToUtf8(JournalView::kChoiceControlName1));
  auto* two = Control<dfSprite>(engine::ToUtf8(JournalView::kChoiceControlName2));
  view.overlay = overlay;
  view.ShowOverlay(false);  // hiding still resets both choices
  EXPECT_FALSE(overlay->get_IsVisible());
  // Opacity is kept as a byte.
  EXPECT_NEAR(one->get_Opacity(), JournalView::kUnselectedOpacity, 1.0f / 255);
  EXPECT_NEAR(two->get_Opacity(), JournalView::kUnselectedOpacity, 1.0f / 255);
  // With both flags true the control takes the first opacity, 1.0, not 0.3. A false first flag
  // hides it instead, and a name that matches no control is ignored.
  JournalView::SetNamedControlOpacity(JournalView::kChoiceControlName2, true, true, 1.0f, 0.3f);
  EXPECT_FLOAT_EQ(two->get_Opacity(), 1.0f);
  JournalView::SetNamedControlOpacity(JournalView::kChoiceControlName1, false, true, 1.0f, 0.3f);
  EXPECT_FALSE(one->get_IsVisible());
  JournalView::SetNamedControlOpacity(u"missing", true, true, 1.0f, 0.3f);

  auto* toggled = Control<dfSprite>("toggled");
  view.overlayToggle = toggled;
  // Each call flips the control's current visibility, so two calls restore it.
  view.ToggleOverlayControl();
  EXPECT_FALSE(toggled->get_IsVisible());
  view.ToggleOverlayControl();
  EXPECT_TRUE(toggled->get_IsVisible());

  auto* background = engine::GameObject::Create("background");
  view.background = background;
  view.SetBackgroundActive(false);
  EXPECT_FALSE(background->activeSelf());
}

}  // namespace
