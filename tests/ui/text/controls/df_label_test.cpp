/*
 * Checks how a label stores its text, sizes itself, aligns, wraps, draws and follows the current
 * language. The fixture builds a fresh scene and a bitmap font of fixed metrics for each test, so
 * expected sizes are plain sums of 10-pixel glyphs and 20-pixel lines. Many checks read the label
 * straight after a setter, while others step the scene first so that its components can start and
 * update. The language tests extend the same fixture with a small translation table and switch
 * languages while one label is alive.
 */
#include "ui/text/controls/df_label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "ui/support/fake_game_hooks.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/df_language_manager.h"
#include "ui/text/fonts/df_text_renderer.h"

namespace {

using engine::Vector2;

// The bitmap fixture font: every glyph advances 10 font pixels, lines are 20 high.
class dfLabelTest : public testing::Test {
 protected:
  // The atlas and font are in place before the text is assigned, so the text never arrives at a
  // label without a font. Tests that need a visible text change pass an empty string here.
  dfLabel* Label(float w, float h, std::u16string_view text = u"Hello") {
    dfLabel* label = scene.Add<dfLabel>(10, 10, w, h);
    label->set_Atlas(fonts.atlas);
    label->set_Font(fonts.bitmap);
    label->set_Text(text);
    return label;
  }

  // Members are built in this order and destroyed in reverse, so the scene exists before the
  // fixtures create their game objects and outlives the materials and engine font they own.
  uitest::UiScene scene;
  uitest::TextFixtures fonts;
};

TEST_F(dfLabelTest, SettersKeepTheirLimits) {
  dfLabel* label = Label(100, 30);
  // Scales below 0.1, zero and negatives included, are stored as 0.1; 2.5 passes unchanged.
  const struct {
    float scale;
    float stored;
  } scales[] = {{0.0f, 0.1f}, {-3.0f, 0.1f}, {0.05f, 0.1f}, {2.5f, 2.5f}};
  for (const auto& row : scales) {
    SCOPED_TRACE(row.scale);
    label->set_TextScale(row.scale);
    EXPECT_FLOAT_EQ(label->get_TextScale(), row.stored);
  }
  label->set_CharacterSpacing(-2);
  label->set_OutlineSize(-1);
  label->set_TabSize(-8);
  // Each side is limited on its own: left -1 and top -3 become 0, while right 2 and bottom 4 stay.
  label->set_Padding(engine::RectOffset(-1, 2, -3, 4));
  EXPECT_EQ(label->get_CharacterSpacing(), 0);
  EXPECT_EQ(label->get_OutlineSize(), 0);
  EXPECT_EQ(label->get_TabSize(), 0);
  EXPECT_EQ(label->get_Padding(), engine::RectOffset(0, 2, 0, 4));

  // The two modes exclude each other and the one set last wins, so each setter has to clear the
  // other flag.
  label->set_AutoSize(true);
  label->set_AutoHeight(true);
  EXPECT_FALSE(label->get_AutoSize());
  EXPECT_TRUE(label->get_AutoHeight());
  label->set_AutoSize(true);
  EXPECT_FALSE(label->get_AutoHeight());
}

TEST_F(dfLabelTest, TextAssignmentRaisesOnceAndTurnsLiteralsIntoCharacters) {
  dfLabel* label = Label(200, 30, u"");
  std::vector<std::u16string> raised;
  label->TextChanged.AddListener([&](dfControl*, std::u16string text) { raised.push_back(std::move(text)); });
  // The string holds a backslash followed by a letter, seven characters in all; the label stores
  // five, with a real tab and a real newline.
  label->set_Text(u"a\\tb\\nc");
  EXPECT_EQ(label->get_Text(), u"a\tb\nc");
  label->set_Text(u"a\tb\nc");  // already shown: nothing happens
  // A default view has a null data pointer and must be taken as an empty text.
  label->set_Text(std::u16string_view());
  EXPECT_EQ(label->get_Text(), u"");
  // Three assignments raise two events, because the second one equals the stored text. Listeners
  // receive the converted text, not the one passed in.
  EXPECT_EQ(raised, (std::vector<std::u16string>{u"a\tb\nc", u""}));
  EXPECT_EQ(label->get_LocalizationKey(), u"");
}

TEST_F(dfLabelTest, AutoSizeFollowsTheMeasuredText) {
  // Five glyphs of 10 give 50 and one line gives 20. Padding adds left 2 + right 3 and top 4 +
  // bottom 5, hence 55 x 29. Two lines are 40 high and as wide as the longer one.
  const struct {
    const char* name;
    bool autoSize;
    bool autoHeight;
    std::u16string text;
    engine::RectOffset padding;
    Vector2 size;
  } rows[] = {
      {"auto-size", true, false, u"Hello", {}, {50, 20}},
      {"auto-size with padding", true, false, u"Hello", {2, 3, 4, 5}, {55, 29}},
      {"auto-size of two lines", true, false, u"Hi\nthere", {}, {50, 40}},
      {"auto-height keeps the width", false, true, u"Hi\nthere", {}, {200, 40}},
      {"auto-size, empty text: one line high, same width", true, false, u"", {}, {200, 20}},
      {"auto-height, empty text", false, true, u"", {}, {200, 20}},
      {"neither: the size stays", false, false, u"Hello", {}, {200, 77}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The starting height of 77 is no multiple of the line height, so a height left unadjusted
    // shows up in every auto-sized row.
    dfLabel* label = Label(200, 77, row.text);
    label->set_Padding(row.padding);
    label->set_AutoSize(row.autoSize);
    label->set_AutoHeight(row.autoHeight);
    scene.Frame();
    EXPECT_EQ(label->get_Size(), row.size);
  }
}

TEST_F(dfLabelTest, EmptyLabelSizes) {
  // Enabled at size zero: (150, 25).
  dfLabel* enabled =
      engine::GameObject::Create("enabled", scene.manager->transform())->AddComponent<dfLabel>();
  EXPECT_EQ(enabled->get_Size(), Vector2(150, 25));
  // Measured at size zero with an empty text: (150, 24).
  dfLabel* measured = scene.Add<dfLabel>(0, 0, 0, 0);
  measured->set_Size(Vector2(0, 0));
  ASSERT_EQ(measured->get_Size(), Vector2(0, 0));
  measured->set_Text(u"");
  measured->set_Font(fonts.bitmap);
  // No frame runs in this test, so the size has to be right as soon as the setters return.
  EXPECT_EQ(measured->get_Size(), Vector2(150, 24));
  // Auto-size with an empty text and a text scale: one scaled line.
  dfLabel* scaled = Label(120, 50, u"");
  scaled->set_TextScale(1.5f);
  scaled->set_AutoSize(true);
  // The line height of 20 times 1.5 gives 30, and the width stays at 120 because there is no text
  // to measure.
  EXPECT_EQ(scaled->get_Size(), Vector2(120, 30));
}

TEST_F(dfLabelTest, MinimumSizeFollowsTheFont) {
  dfLabel* label = Label(100, 30);
  label->set_TextScale(2.0f);
  EXPECT_EQ(label->CalculateMinimumSize(), Vector2(24, 24));  // 2 x 16 x 0.75
  label->set_MinimumSize(Vector2(40, 10));
  // The larger value wins on each axis separately: 40 over 24 in width, 24 over 10 in height.
  EXPECT_EQ(label->CalculateMinimumSize(), Vector2(40, 24));
}

TEST_F(dfLabelTest, VerticalAlignmentLowersTheOrigin) {
  const float p = scene.manager->PixelsToUnits();
  const struct {
    const char* name;
    dfVerticalAlignment alignment;
    std::u16string text;
    // One line of 20 in a label 80 high leaves 60 free: 30 above a middle line, 60 above a bottom
    // one. Five lines need 100, and the negative remainder must not lift the origin.
    float drop;  // pixels below the top origin
  } rows[] = {
      {"top", dfVerticalAlignment::Top, u"one", 0},
      {"middle: half the free height", dfVerticalAlignment::Middle, u"one", 30},
      {"bottom: all of it", dfVerticalAlignment::Bottom, u"one", 60},
      {"a text taller than the label stays at the top", dfVerticalAlignment::Middle, u"a\nb\nc\nd\ne", 0},
  };
  dfLabel* label = Label(100, 80);
  label->set_VerticalAlignment(dfVerticalAlignment::Top);
  // The temporary ends with this statement, so this renderer is let go before the loop obtains the
  // next one.
  const float top = dfTextRenderer::Scoped(label->ObtainRenderer())->get_Origin().y;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    label->set_Text(row.text);
    label->set_VerticalAlignment(row.alignment);
    const dfTextRenderer::Scoped renderer(label->ObtainRenderer());
    // The origin is in world units with y pointing up, so a drop in pixels is scaled by p and
    // subtracted.
    EXPECT_NEAR(renderer->get_Origin().y, top - row.drop * p, 1e-6f);
  }
}

TEST_F(dfLabelTest, CharacterWrapLanguagesAreWrappedByTheGame) {
  uitest::FakeGameHooks hooks;
  // With size 20 a character counts as 20 pixels wide: 300 / 20 = 15 per line, and at scale 1.5 it
  // is 300 / 30 = 10.
  fonts.bitmap->SetMetrics(20, 20);
  dfLabel* label = Label(300, 40, u"");
  const struct {
    const char* name;
    bool hasSettings;
    bool characterWrap;
    float textScale;
    int lineLength;  // 0: not wrapped
  } rows[] = {
      {"300 px at size 20: 15 characters", true, true, 1.0f, 15},
      {"scaled 1.5: characters of 30 px", true, true, 1.5f, 10},
      {"a spaced language is not wrapped", true, false, 1.0f, 0},
      {"no settings manager yet", false, true, 1.0f, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    hooks.hasSettings = row.hasSettings;
    hooks.characterWrap = row.characterWrap;
    label->set_TextScale(row.textScale);
    // Assigning the text already shown does nothing, so it is emptied first to make the next
    // assignment count. The record is cleared afterwards to drop any call caused by the reset.
    label->set_Text(u"");
    hooks.wraps.clear();
    label->set_Text(u"\u4e00`\u4e8c`\u4e09");
    if (row.lineLength == 0) {
      EXPECT_TRUE(hooks.wraps.empty());
      EXPECT_EQ(label->get_Text(), u"\u4e00`\u4e8c`\u4e09");
      continue;
    }
    ASSERT_EQ(hooks.wraps.size(), 1u);
    EXPECT_EQ(hooks.wraps[0].maxLineLength, row.lineLength);
    EXPECT_EQ(hooks.wraps[0].mode, 1);
    EXPECT_EQ(label->get_Text(), u"\u4e00`\u4e8c`\u4e09|wrapped");
    // The key keeps the text as assigned, without the mark added by wrapping.
    EXPECT_EQ(label->get_LocalizationKey(), u"\u4e00`\u4e8c`\u4e09");
  }
}

TEST_F(dfLabelTest, DrawsBackgroundThenTextAndNothingWithoutAnAtlas) {
  dfLabel* label = Label(100, 30, u"Hi");
  label->set_BackgroundSprite("heart");
  dfList<dfRenderData*>* buffers = label->RenderMultiple();
  ASSERT_NE(buffers, nullptr);
  ASSERT_EQ(buffers->Count(), 2);
  EXPECT_EQ((*buffers)[0]->Vertices.Count(), 4);  // a plain quad: the heart has no borders
  EXPECT_EQ((*buffers)[1]->Vertices.Count(), 8);  // two glyphs
  EXPECT_FALSE(label->get_IsControlInvalidated());
  // Nothing changed: the same buffers come back untouched.
  EXPECT_EQ(label->RenderMultiple(), buffers);
  EXPECT_EQ((*buffers)[1]->Vertices.Count(), 8);

  // An unknown sprite leaves the background buffer in the list but empty, so the text stays at
  // index 1.
  label->set_BackgroundSprite("missing");
  buffers = label->RenderMultiple();
  ASSERT_NE(buffers, nullptr);
  EXPECT_EQ((*buffers)[0]->Vertices.Count(), 0);
  EXPECT_EQ((*buffers)[1]->Vertices.Count(), 8);

  dfLabel* bare = scene.Add<dfLabel>(0, 0, 100, 30);
  bare->set_Font(fonts.bitmap);
  EXPECT_EQ(bare->RenderMultiple(), nullptr);  // the manager has no default atlas
}

// Switching languages A -> B -> C must show C: the label keeps its key, whatever it shows.
class dfLabelLanguageTest : public dfLabelTest {
 protected:
  // English is loaded before any label exists, so the tests start from "Hello".
  dfLanguageManager* Languages() {
    auto* languages = scene.manager->gameObject()->AddComponent<dfLanguageManager>();
    languages->set_DataFile(std::make_shared<engine::TextAsset>(
        "table", "KEY,EN,DE,FR\nGREETING,Hello,Hallo,Bonjour\n"));
    languages->LoadLanguage(dfLanguageCode::EN);
    return languages;
  }

  // English comes last because it is the starting language, which makes each step a real change.
  // If a label replaced its key with the shown "Hallo", the French lookup would have no matching
  // row.
  void ExpectSwitches(dfLanguageManager* languages, dfLabel* label) {
    const struct {
      dfLanguageCode language;
      std::u16string shown;
    } steps[] = {{dfLanguageCode::DE, u"Hallo"}, {dfLanguageCode::FR, u"Bonjour"}, {dfLanguageCode::EN, u"Hello"}};
    for (const auto& step : steps) {
      SCOPED_TRACE(engine::ToUtf8(step.shown));
      languages->LoadLanguage(step.language);
      EXPECT_EQ(label->get_Text(), step.shown);
      EXPECT_EQ(label->get_LocalizationKey(), u"GREETING");
    }
  }
};

TEST_F(dfLabelLanguageTest, LabelSetInCodeFollowsEverySwitch) {
  dfLanguageManager* languages = Languages();
  dfLabel* label = Label(200, 30, u"");
  // The flag is set before the text, so the assignment itself looks up the key and "Hello" shows
  // without a frame.
  label->set_IsLocalized(true);
  label->set_Text(u"GREETING");
  EXPECT_EQ(label->get_Text(), u"Hello");
  scene.Frame();
  ExpectSwitches(languages, label);
}

TEST_F(dfLabelLanguageTest, LabelAuthoredInASceneFollowsEverySwitch) {
  dfLanguageManager* languages = Languages();
  // Built as a scene builds it: configured while inactive, then woken by the scene.
  engine::GameObject* object = engine::GameObject::Create("authored", scene.manager->transform());
  object->SetActive(false);
  dfLabel* label = object->AddComponent<dfLabel>();
  label->set_Font(fonts.bitmap);
  label->set_Atlas(fonts.atlas);
  // Here the text precedes the flag, so the key must be picked up when the object wakes or starts.
  label->set_Text(u"GREETING");
  label->set_IsLocalized(true);
  object->SetActive(true);
  scene.Frame();
  EXPECT_EQ(label->get_Text(), u"Hello");
  EXPECT_EQ(label->get_LocalizationKey(), u"GREETING");
  ExpectSwitches(languages, label);
}

TEST_F(dfLabelLanguageTest, StartTakesTheTextAsKeyOnlyWhenNoneIsSet) {
  dfLabel* keyed = Label(100, 30, u"shown");
  keyed->set_LocalizationKey(u"KEY");
  dfLabel* plain = Label(100, 30, u"shown");
  plain->set_LocalizationKey(u"");
  // The frame lets both labels start: the empty key is filled from the text, the existing one is
  // left alone.
  scene.Frame();
  EXPECT_EQ(keyed->get_LocalizationKey(), u"KEY");
  EXPECT_EQ(plain->get_LocalizationKey(), u"shown");
}

}  // namespace
