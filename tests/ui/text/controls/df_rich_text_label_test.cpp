/*
 * Exercises a rich text label through its public calls: size limits, scrolling, input events,
 * wrapping, drawing, storage reuse and language switches. The fixture's Label() sets font, atlas,
 * size and text and then draws once, so the tests start from a label that is already laid out.
 * Mouse() builds events that go straight into the label's handlers, with no input system in
 * between. Expected numbers come from two known sizes: characters 10 pixels wide at font size 16,
 * and pictures whose width and height stand in the markup. Several tests depend on order, such as
 * a frame before momentum or a fresh draw after a property change.
 */
#include "ui/text/controls/df_rich_text_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/device.h"
#include "engine/resources.h"
#include "engine/text/utf16.h"
#include "support/allocation_count.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/support/fake_game_hooks.h"
#include "ui/support/markup_lines.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/df_language_manager.h"
#include "ui/text/markup/df_markup_box.h"
#include "ui/text/markup/df_markup_tags.h"

namespace {

using engine::Vector2;

// A picture taller (and wider) than any label here: content of a known size.
std::u16string Tall(int width, int height) {
  // Both sizes are written into the tag, so the scroll range follows by subtraction: Tall(100,
  // 500) in a label 200 high leaves 500 - 200 = 300 pixels to scroll.
  return u"<img src=\"heart\" width=\"" + engine::ToUtf16(std::to_string(width)) + u"\" height=\"" +
         engine::ToUtf16(std::to_string(height)) + u"\">";
}

// The synthetic face (every character 10 pixels wide) at font size 16; the label sits at
// the top-left corner of the 400 x 300 screen.
class dfRichTextLabelTest : public testing::Test {
 protected:
  // Scrolling is not switched on here; a test that needs it calls set_AllowScrolling itself.
  dfRichTextLabel* Label(float w, float h, std::u16string_view text) {
    dfRichTextLabel* label = scene.Add<dfRichTextLabel>(0, 0, w, h);
    label->set_Font(fonts.dynamic);
    label->set_Atlas(fonts.atlas);
    label->set_FontSize(16);
    label->set_Text(text);
    // Draws once so that the viewport box and its children exist when the test reads them. A
    // property set later needs another draw before the boxes are read again.
    label->RenderMultiple();
    return label;
  }

  // Takes a point in UI pixels, which is also a point in the label because labels sit at (0, 0).
  // The wheel defaults to 0, so the same helper serves presses, moves and wheel turns.
  dfMouseEventArgs Mouse(dfControl* source, float x, float y, float wheel = 0.0f) {
    const Vector2 screen = scene.ScreenOf(x, y);
    // Ray and position come from the same screen point, so a handler that hit-tests with the ray
    // and one that compares positions see the same spot.
    return dfMouseEventArgs(source, dfMouseButtons::Left, 1, scene.camera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0)),
                            screen, wheel);
  }

  uitest::UiScene scene;
  uitest::TextFixtures fonts;
};

// The rows run in order on one label, so each starts from the sizes the one before left. Font size
// 3 is raised to 6, and a line height of 10 under font size 20 is stored as 20. The last row shows
// that a new font size resets the line height: it was 30 and becomes 12.
TEST_F(dfRichTextLabelTest, SizesKeepTheirLimits) {
  dfRichTextLabel* label = Label(300, 200, u"x");
  const struct {
    int fontSize;
    int lineHeight;  // asked for after the font size; -1: not asked
    int storedSize;
    int storedLineHeight;
  } rows[] = {{3, -1, 6, 6}, {20, -1, 20, 20}, {20, 10, 20, 20}, {20, 30, 20, 30}, {12, -1, 12, 12}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.fontSize);
    label->set_FontSize(row.fontSize);
    if (row.lineHeight >= 0) label->set_LineHeight(row.lineHeight);
    EXPECT_EQ(label->get_FontSize(), row.storedSize);
    EXPECT_EQ(label->get_LineHeight(), row.storedLineHeight);
  }
}

// Setting an equal text must be a complete no-op: no event, and the view stays at the bottom, 500
// - 200 = 300. A different text raises one event and puts the view back to (0, 0).
TEST_F(dfRichTextLabelTest, ANewTextRaisesOnceAndReturnsToTheTop) {
  dfRichTextLabel* label = Label(300, 200, Tall(100, 500));
  label->set_AllowScrolling(true);
  label->ScrollToBottom();
  std::vector<std::u16string> raised;
  label->TextChanged.AddListener([&](dfControl*, std::u16string text) { raised.push_back(std::move(text)); });
  // Tall() builds a new string here, so the label has to compare contents to notice that nothing
  // changed.
  label->set_Text(Tall(100, 500));
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(label->get_ScrollPosition().y, 300.0f);
  label->set_Text(u"other");
  EXPECT_EQ(raised, (std::vector<std::u16string>{u"other"}));
  EXPECT_EQ(label->get_ScrollPosition(), Vector2());
}

// The bottom is the content height less the label height, and never below 0: 500 - 200 = 300 in
// the first row. With automatic height the label itself grows to 500, so 500 - 500 leaves nothing
// to scroll.
TEST_F(dfRichTextLabelTest, ScrollingIsClampedToTheContent) {
  const struct {
    const char* name;
    std::u16string text;
    bool allow;
    bool autoHeight;
    float bottom;
  } rows[] = {
      {"content 500 high in 200", Tall(100, 500), true, false, 300},
      {"content shorter than the label", u"short", true, false, 0},
      {"scrolling off", Tall(100, 500), false, false, 0},
      {"height follows the content", Tall(100, 500), true, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfRichTextLabel* label = Label(300, 200, row.text);
    label->set_AllowScrolling(row.allow);
    label->set_AutoHeight(row.autoHeight);
    // The two properties above were set after Label() had drawn, so a second draw lets the
    // automatic height settle before the scroll range is used.
    label->RenderMultiple();
    label->ScrollToBottom();
    EXPECT_EQ(label->get_ScrollPosition(), Vector2(0.0f, row.bottom));
    label->ScrollToTop();
    EXPECT_EQ(label->get_ScrollPosition(), Vector2());
    if (row.autoHeight) {
      EXPECT_EQ(label->get_Height(), 500.0f);
    }
  }
}

// No draw runs between the new text and the scroll. Measured against the old content, which fits
// into the label, the bottom would be 0; the expected 300 needs the new picture's height.
TEST_F(dfRichTextLabelTest, AScrollRightAfterANewTextClampsAgainstTheNewContent) {
  dfRichTextLabel* label = Label(300, 200, u"short");
  label->set_AllowScrolling(true);
  label->set_Text(Tall(100, 500));
  label->ScrollToBottom();
  EXPECT_EQ(label->get_ScrollPosition(), Vector2(0, 300));
}

// The setter stores what it is given, even 9999 for content that fits, and raises its event only
// when the value changes. Other tests here rely on this to scroll short texts, which ScrollTo and
// its clamping are not meant for.
TEST_F(dfRichTextLabelTest, TheScrollPositionSetterDoesNotClamp) {
  dfRichTextLabel* label = Label(300, 200, u"short");
  std::vector<Vector2> raised;
  label->ScrollPositionChanged.AddListener([&](dfControl*, Vector2 p) { raised.push_back(p); });
  label->set_ScrollPosition(Vector2(0, 9999));
  label->set_ScrollPosition(Vector2(0, 9999));
  EXPECT_EQ(label->get_ScrollPosition(), Vector2(0, 9999));
  EXPECT_EQ(raised, (std::vector<Vector2>{Vector2(0, 9999)}));
}

// A wheel value of -1 moves the view down by one step. The step is 3 * 16 = 48 pixels, 16 with
// momentum, or the scrollbar's own increment when one is attached.
TEST_F(dfRichTextLabelTest, WheelStepsByFontSizesOrByTheScrollbar) {
  const struct {
    const char* name;
    bool momentum;
    bool scrollbar;
    float step;
  } rows[] = {
      {"three font sizes", false, false, 48},
      {"one font size with momentum", true, false, 16},
      {"the scrollbar's increment", false, true, 7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfRichTextLabel* label = Label(300, 200, Tall(100, 1000));
    label->set_AllowScrolling(true);
    label->set_UseScrollMomentum(row.momentum);
    dfScrollbar* bar = nullptr;
    if (row.scrollbar) {
      // The bar must mirror the label: its value follows the scroll position to 107, and its
      // maximum is the whole content height of 1000, not the range of 800.
      bar = scene.Add<dfScrollbar>(300, 0, 20, 200);
      bar->set_IncrementAmount(7);
      label->set_VerticalScrollbar(bar);
    }
    // Starts away from both ends of the range 0 to 800, so clamping cannot change the size of the
    // step.
    label->ScrollTo(0, 100);
    dfMouseEventArgs args = Mouse(label, 10, 10, -1.0f);
    label->OnMouseWheel(&args);
    EXPECT_TRUE(args.get_Used());
    EXPECT_EQ(label->get_ScrollPosition().y, 100.0f + row.step);
    if (bar != nullptr) {
      EXPECT_EQ(bar->get_Value(), 100.0f + row.step);
      EXPECT_EQ(bar->get_MaxValue(), 1000.0f);
    }
  }
  // Scrolling off: the wheel leaves the view and the event alone.
  dfRichTextLabel* fixed = Label(300, 200, Tall(100, 1000));
  // Label() leaves AllowScrolling at its default, which is off. The event stays unused, so
  // something else can still handle it.
  dfMouseEventArgs args = Mouse(fixed, 10, 10, -1.0f);
  fixed->OnMouseWheel(&args);
  EXPECT_FALSE(args.get_Used());
  EXPECT_EQ(fixed->get_ScrollPosition(), Vector2());
}

// The wheel moves the view by one step at once, and later frames carry it further without more
// input. The content of 2000 leaves a range of 1800, enough for the view to come to rest before it
// meets the end.
TEST_F(dfRichTextLabelTest, MomentumCarriesTheViewOnAndSnapsItToTheStep) {
  const struct {
    const char* name;
    bool snap;
  } rows[] = {{"momentum alone", false}, {"snapped to 50 pixels", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfRichTextLabel* label = Label(300, 200, Tall(100, 2000));
    label->set_AllowScrolling(true);
    label->set_UseScrollMomentum(true);
    label->scrollSnapEnabled = row.snap;
    label->scrollSnapStep = 50.0f;
    scene.Frame();  // the first frame's initialisation returns to the top
    label->ScrollTo(0, 100);
    dfMouseEventArgs args = Mouse(label, 10, 10, -1.0f);
    label->OnMouseWheel(&args);
    // One font size on from 100: with momentum the first step is 16 and not 48.
    EXPECT_EQ(label->get_ScrollPosition().y, 116.0f);
    scene.Frame();
    const float carried = label->get_ScrollPosition().y;
    EXPECT_GT(carried, 116.0f);
    // Until the view rests (the snap moves at most 10 pixels a second).
    float rest = carried;
    for (int frame = 0; frame < 3000; ++frame) {
      scene.Frame();
      // Rest is taken as less than a thousandth of a pixel of movement in one frame. The frame
      // limit above ends the loop even if the view never settles.
      if (std::abs(label->get_ScrollPosition().y - rest) < 1e-3f) break;
      rest = label->get_ScrollPosition().y;
    }
    // The view must travel on after the first carried frame. With snapping this also fixes the
    // direction: a rest above 116 and close to a multiple of 50 is at 150 or beyond, not back at
    // 100.
    EXPECT_GT(rest, carried);
    if (row.snap) {
      // Rounds to the nearest multiple of the step; a rest at 149.8 gives 50 * round(2.996) = 150
      // and passes, being within half a pixel.
      EXPECT_NEAR(rest, 50.0f * std::round(rest / 50.0f), 0.5f);
    }
  }
  // A press stops the momentum.
  dfRichTextLabel* held = Label(300, 200, Tall(100, 2000));
  held->set_AllowScrolling(true);
  held->set_UseScrollMomentum(true);
  // As in the rows above, the first frame has to pass before the wheel, or its initialisation
  // would return the view to the top.
  scene.Frame();
  dfMouseEventArgs wheel = Mouse(held, 10, 10, -1.0f);
  held->OnMouseWheel(&wheel);
  dfMouseEventArgs down = Mouse(held, 10, 10);
  // The wheel has moved the view from 0 to 16. After the press, five more frames must leave it
  // there.
  held->OnMouseDown(&down);
  scene.Frame(5);
  EXPECT_EQ(held->get_ScrollPosition().y, 16.0f);
}

// Content of 1000 by 1000 in 300 by 200 leaves room on both axes. Four keys move the view by 16
// along one axis, 278 goes to the top and 279 to the bottom at 1000 - 200 = 800, both keeping x at
// 100. Key 65 moves nothing, and its event stays unused for others.
TEST_F(dfRichTextLabelTest, KeysScrollByTheFontSize) {
  const struct {
    int key;
    Vector2 position;
  } rows[] = {{274, {100, 116}}, {273, {100, 84}}, {275, {116, 100}}, {276, {84, 100}},
              {278, {100, 0}},   {279, {100, 800}}, {65, {100, 100}}};
  dfRichTextLabel* label = Label(300, 200, Tall(1000, 1000));
  label->set_AllowScrolling(true);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    // Each row starts again from the same point, so a row's result does not depend on the key
    // before it.
    label->ScrollTo(100, 100);
    dfKeyEventArgs args(label, row.key, false, false, false);
    label->OnKeyDown(&args);
    EXPECT_EQ(label->get_ScrollPosition(), row.position);
    EXPECT_EQ(args.get_Used(), row.key != 65);
  }
}

// At 10 pixels a character the link covers x 0 to 40 and "plain" covers 50 to 100, so 15 lies on
// the link and 75 on the other text. A press that turns into a scroll must not open the link;
// movement up to 2 pixels still counts as a click.
TEST_F(dfRichTextLabelTest, AClickFollowsALinkOnlyWhenTheViewStayed) {
  const struct {
    const char* name;
    float releaseX;
    float scrolled;
    bool followed;
  } rows[] = {
      {"press and release on the link", 15, 0, true},
      {"the view moved 2 pixels", 15, 2, true},
      {"the view moved 3 pixels", 15, 3, false},
      {"released on other text", 75, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfRichTextLabel* label = Label(300, 200, u"<a href=\"go\">link</a> plain");
    std::vector<std::u16string> links;
    label->LinkClicked.AddListener([&](dfRichTextLabel*, dfMarkupTagAnchor* anchor) { links.push_back(anchor->get_HRef()); });
    dfMouseEventArgs down = Mouse(label, 15, 5);
    label->OnMouseDown(&down);
    // Goes through the setter because this text is far shorter than the label, and a clamped
    // scroll would stay at 0.
    label->set_ScrollPosition(Vector2(0, row.scrolled));
    // The content has moved up by the scrolled distance, so the release moves up too and stays on
    // the same spot of the text: after 2 pixels, y is 5 - 2 = 3.
    dfMouseEventArgs up = Mouse(label, row.releaseX, 5 - row.scrolled);
    label->OnMouseUp(&up);
    EXPECT_EQ(links, row.followed ? std::vector<std::u16string>{u"go"} : std::vector<std::u16string>{});
  }
}

// The lines lie at 0-16, 16-32, 32-48 and 48-64, and each visible one gives one buffer. Scrolled
// to 20, the view covers 20 to 60 and touches b, c and d; at 48 only d is left, and at 64 nothing.
TEST_F(dfRichTextLabelTest, DrawsOnlyVisibleBoxesAndClipsTheEdges) {
  // Four lines 16 high in a label 40 high.
  dfRichTextLabel* label = Label(300, 40, u"a<br>b<br>c<br>d");
  const float p2u = label->PixelsToUnits();
  const struct {
    float scroll;
    int buffers;
  } rows[] = {{0, 3}, {20, 3}, {48, 1}, {64, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.scroll);
    label->set_ScrollPosition(Vector2(0, row.scroll));
    dfList<dfRenderData*>* buffers = label->RenderMultiple();
    ASSERT_NE(buffers, nullptr);
    EXPECT_EQ(buffers->Count(), row.buffers);
    // Nothing is drawn outside the control, in local units (y up from the top).
    for (const dfRenderData* data : *buffers) {
      for (const engine::Vector3& v : data->Vertices) {
        // Vertices are in units and y falls downwards, so the label spans from 0 to -40 pixels. At
        // scroll 0 the third line would reach 48 and has to be cut at 40. The small slack is for
        // float rounding.
        EXPECT_GE(v.y, -40.0f * p2u - 1e-5f);
        EXPECT_LE(v.y, 1e-5f);
      }
    }
  }
  // A box of display None is skipped with everything below it.
  label->set_ScrollPosition(Vector2());
  // Three lines were visible at scroll 0; with the first box hidden two buffers must remain.
  label->get_ViewportBox()->Children[0]->Display = dfMarkupDisplayType::None;
  // Display is written on the box directly, which the label does not notice. Moving the view to 1
  // and back makes real changes, so the next draw builds its buffers anew; setting the current
  // position again would count as no change.
  label->set_ScrollPosition(Vector2(0, 1));
  label->set_ScrollPosition(Vector2());
  EXPECT_EQ(label->RenderMultiple()->Count(), 2);
}

// Both rows end at the same place from opposite x movements: elsewhere x is subtracted, 100 -
// (-10) = 110, while the iPad adds it, 100 + 10 = 110. The vertical movement is added in both, 100
// + 6 = 106.
TEST_F(dfRichTextLabelTest, DragsScrollByTheMovement) {
  const struct {
    const char* name;
    int generation;
    Vector2 delta;  // the pointer's movement since the previous event
    Vector2 scrolled;
  } rows[] = {
      // Elsewhere the horizontal movement is inverted.
      {"other devices", 0, {-10, 6}, {110, 106}},
      // The third-generation iPad follows the position difference.
      {"third-generation iPad", 12, {10, 6}, {110, 106}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The generation is global state, so it has to be cleared after the loop or later tests would
    // run as this device.
    engine::Device::SetGeneration(row.generation);
    dfRichTextLabel* label = Label(300, 200, Tall(1000, 1000));
    label->set_AllowScrolling(true);
    label->ScrollTo(100, 100);
    dfMouseEventArgs down = Mouse(label, 50, 50);
    label->OnMouseDown(&down);
    dfMouseEventArgs move = Mouse(label, 60, 44);
    // Replaces the position that Mouse() worked out, so that the position difference and MoveDelta
    // hold exactly the same movement whichever of them the label reads.
    move.Position = down.Position + row.delta;
    move.MoveDelta = row.delta;
    label->OnMouseMove(&move);
    EXPECT_EQ(label->get_ScrollPosition(), row.scrolled);
  }
  engine::Device::ClearGeneration();
}

// The view follows the point midway between the fingers, and the first event of a gesture only
// records that point. From (20, 10) to (24, 18) the centre moves by (4, 8), which takes the view
// from (100, 100) to (104, 108).
TEST_F(dfRichTextLabelTest, ASecondTwoFingerDragStartsFromItsOwnCentre) {
  dfRichTextLabel* label = Label(300, 200, Tall(1000, 1000));
  label->set_AllowScrolling(true);
  label->ScrollTo(100, 100);
  const auto touch = [&](Vector2 a, Vector2 b) {
    std::vector<dfTouchInfo> touches = {dfTouchInfo(0, a, {}, 0.1f, 1, 1), dfTouchInfo(1, b, {}, 0.1f, 1, 1)};
    dfTouchEventArgs args(label, std::move(touches), engine::Ray());
    label->OnMultiTouch(&args);
  };
  touch({10, 10}, {30, 10});  // centre (20, 10): the start
  EXPECT_EQ(label->get_ScrollPosition(), Vector2(100, 100));
  touch({14, 18}, {34, 18});  // centre (24, 18)
  EXPECT_EQ(label->get_ScrollPosition(), Vector2(104, 108));
  touch({16, 18}, {36, 18});
  EXPECT_EQ(label->get_ScrollPosition(), Vector2(106, 108));
  // Ends the gesture, so the next touch must set a new start. Measured from the old centre (26,
  // 18), the touch at (210, 100) would throw the view by (184, 82) to (290, 190), which is inside
  // the range and would not be hidden by clamping.
  label->OnMultiTouchEnd();
  // Far away from the old gesture's last centre: no jump, then its own movement.
  touch({200, 100}, {220, 100});
  EXPECT_EQ(label->get_ScrollPosition(), Vector2(106, 108));
  touch({201, 102}, {221, 102});
  EXPECT_EQ(label->get_ScrollPosition(), Vector2(107, 110));
}

// The hooks are set up before Label(), because setting and drawing the text there already calls
// the wrapper. The piece " x`y" holds a separator too but starts with a blank, so it must never
// reach the wrapper.
TEST_F(dfRichTextLabelTest, CharacterWrapRewrapsTextPiecesOnly) {
  uitest::FakeGameHooks hooks;
  hooks.characterWrap = true;
  hooks.wrapMark = u"";
  dfRichTextLabel* label = Label(320, 200, u"<p>ab`cd</p> x`y<b>ef`gh");
  EXPECT_EQ(label->get_Text(), u"<p>ab`cd</p> x`y<b>ef`gh");
  // Only the pieces that start with neither a tag nor a blank go through the wrapper,
  // balanced, at 320 / 16 characters per line.
  ASSERT_FALSE(hooks.wraps.empty());
  for (const auto& call : hooks.wraps) {
    SCOPED_TRACE(engine::ToUtf8(call.text));
    EXPECT_TRUE(call.text == u"ab`cd" || call.text == u"ef`gh");
    // The line length is counted in font sizes and not in the face's 10 pixel advance: 320 / 16 =
    // 20.
    EXPECT_EQ(call.maxLineLength, 20);
    EXPECT_EQ(call.mode, 1);
  }
  // The wrapper's result replaces the text.
  hooks.wrapMark = u"|w";
  // The text has not changed, so the label is invalidated to send its pieces through the wrapper
  // again, now with a visible mark on each result.
  label->Invalidate();
  EXPECT_EQ(label->get_Text(), u"<p>ab`cd|w</p> x`y<b>ef`gh|w");

  // Clears the earlier calls, so that an empty list shows that a text without a separator never
  // gets to the wrapper.
  hooks.wraps.clear();
  dfRichTextLabel* plain = Label(320, 200, u"<p>no separator</p>");
  EXPECT_EQ(plain->get_Text(), u"<p>no separator</p>");
  EXPECT_TRUE(hooks.wraps.empty());
  // Without settings nothing is wrapped.
  hooks.hasSettings = false;
  // This text does hold a separator and character wrapping is still switched on, so the missing
  // settings alone keep it as written.
  EXPECT_EQ(Label(320, 200, u"a`b")->get_Text(), u"a`b");
  EXPECT_TRUE(hooks.wraps.empty());
}

// A wrap breaks a line at a blank: the next line starts at the next word, also when the
// label keeps its white space (the journal's pages do). White space the text itself puts
// at the start of a paragraph or after a line break is kept when white space is kept;
// blanks before a wrap stay at the end of their line. Every character is 10 pixels wide,
// a blank too.
TEST_F(dfRichTextLabelTest, WrappedLinesStartAtAWordAndUnwrappedTextIsAsWritten) {
  const struct {
    const char* name;
    std::u16string text;
    float width;
    bool preserve;
    std::vector<std::u16string> lines;
  } rows[] = {
      {"the blank after a full line", u"aaaa bbbb cccc", 90, true, {u"aaaa bbbb", u"cccc"}},
      {"the same, white space collapsed", u"aaaa bbbb cccc", 90, false, {u"aaaa bbbb", u"cccc"}},
      {"blanks that fit end their lines", u"aaaa bbbb cccc", 80, true, {u"aaaa ", u"bbbb ", u"cccc"}},
      {"a run of blanks at the break", u"aaaa bbbb   cccc", 90, true, {u"aaaa bbbb", u"cccc"}},
      {"a blank opening a tag at the break", u"aaaa bbbb<b> cccc</b>", 90, true, {u"aaaa bbbb", u"cccc"}},
      {"a blank in each of two tags", u"aaaa bbb <b> cccc</b>", 90, true, {u"aaaa bbb ", u"cccc"}},
      {"a long page", u"one two three four five six seven eight nine ten", 100, true,
       {u"one two ", u"three four", u"five six ", u"seven ", u"eight nine", u"ten"}},
      {"kept blanks at the start", u"  aaaa bbbb", 300, true, {u"  aaaa bbbb"}},
      {"collapsed blanks at the start", u"  aaaa bbbb", 300, false, {u"aaaa bbbb"}},
      {"kept blanks after a line break", u"aaaa\n  bbbb", 300, true, {u"aaaa", u"  bbbb"}},
      {"kept blanks opening a paragraph", u"<p>aaaa bbbb cccc</p><p>  dddd</p>", 90, true,
       {u"aaaa bbbb", u"cccc", u"  dddd"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfRichTextLabel* label = Label(row.width, 200, row.text);
    // Label() has already drawn with the default white space mode, so the lines are laid out again
    // below before they are read.
    label->set_PreserveWhitespace(row.preserve);
    label->RenderMultiple();
    std::vector<std::u16string> lines;
    // Reads the lines from the layout boxes, since the label's text property would not show where
    // they break.
    for (const dfMarkupBox* line : uitest::LinesOf(label->get_ViewportBox())) lines.push_back(uitest::LineText(line));
    EXPECT_EQ(lines, row.lines);
  }
}

// A label lays its text out again at every change of a property. Once the pools hold a
// page's pieces (text runs, tags, spans, boxes of every kind) and the parser's and
// builders' storage has grown, a rebuild takes everything from them: 1,000 rebuilds of a
// page with tags of every kind allocate nothing.
TEST_F(dfRichTextLabelTest, RebuildsAllocateNothingOnceWarm) {
  // Without a working counter the difference below would be 0 whatever the label did.
  ASSERT_TRUE(test_support::CountsAllocations());
  dfRichTextLabel* label = Label(
      300, 120,
      u"<h1>Day twelve</h1><p>We shared the <b>last of the water</b> and listened to the "
      u"<a href=\"radio_log\">radio log</a> until dawn.<br>Nobody slept.</p>"
      u"<ul><li>Water &amp; food</li><li><i>Batteries</i></li></ul>"
      u"<p style=\"color: yellow; text-align: right\">The wind &lt;howled&gt; all night.</p>"
      u"<span margin=\"4px  8px\"><font color=\"red\">Radiation rising</font></span><img src=\"heart\" width=\"20\">"
      u"<p bgcolor=\"gray\">A grey morning followed, colder than the last one.</p>"
      u"<pre>  kept   as\twritten</pre><ol><li>one</li><li>two</li></ol><unknown>tag</unknown>");
  label->set_BlankTextureSprite("heart");
  int round = 0;
  dfList<dfRenderData*>* drawn = nullptr;
  // The round number is raised first, so odd rounds use 18 and even rounds 16, and every call
  // really changes the size. Each call draws twice, which makes 500 calls 1,000 rebuilds.
  const auto rebuild = [&] {
    // Another font size lays the page out anew; so does a plain invalidation.
    label->set_FontSize(++round % 2 == 0 ? 16 : 18);
    drawn = label->RenderMultiple();
    label->Invalidate();
    drawn = label->RenderMultiple();
  };
  // Eight rounds warm the pools with four layouts at each size, so the counted rounds need no
  // storage that has not been used before.
  for (int i = 0; i < 8; ++i) rebuild();
  ASSERT_NE(drawn, nullptr);
  // Guards against a page that draws almost nothing and would pass the count below too easily.
  EXPECT_GT(drawn->Count(), 10);
  // Only rebuilds run between the two readings; the checks stay outside because they may allocate
  // themselves.
  const long before = test_support::AllocationCount();
  for (int i = 0; i < 500; ++i) rebuild();
  EXPECT_EQ(test_support::AllocationCount() - before, 0);
  // Still the whole page: the pieces came back whole.
  const std::vector<const dfMarkupBox*> lines = uitest::LinesOf(label->get_ViewportBox());
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(uitest::LineText(lines.front()), u"Day twelve");
}

// Cutting loses nothing: in every row the pieces joined together give the text again. A '>'
// outside a tag is plain text, as in "x>y", and a second '<' inside an open tag does not start a
// new piece.
TEST(dfRichTextLabelSplitTags, AlternatesTagsAndText) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> pieces;
  } rows[] = {
      {u"<p>ab</p>", {u"<p>", u"ab", u"</p>"}},
      {u"a<b>c", {u"a", u"<b>", u"c"}},
      {u"plain", {u"plain"}},
      {u"", {}},
      {u"<<b>", {u"<<b>"}},
      // A '<' with no later '>' starts one last piece holding the rest.
      {u"a <b c", {u"a ", u"<b c"}},
      {u"x>y<", {u"x>y", u"<"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.text));
    EXPECT_EQ(dfRichTextLabel::SplitTags(row.text), row.pieces);
  }
}

TEST_F(dfRichTextLabelTest, AZeroSizedLabelTakesItsDefaultSizeWhenEnabled) {
  engine::GameObject* object = engine::GameObject::Create("rich", scene.manager->transform());
  // Created inactive so that the font size is set before the label is first enabled. Enabling a
  // label of size zero then fills in all its defaults, and 16 replaces the 30 set earlier.
  object->SetActive(false);
  auto* label = object->AddComponent<dfRichTextLabel>();
  label->set_FontSize(30);
  object->SetActive(true);
  EXPECT_EQ(label->get_Size(), Vector2(320, 200));
  EXPECT_EQ(label->get_FontSize(), 16);
  EXPECT_EQ(label->get_LineHeight(), 16);
}

// Switching languages A -> B -> C shows C, for a label set in code and one authored in
// a scene: the label keeps its key.
TEST_F(dfRichTextLabelTest, FollowsEveryLanguageSwitch) {
  auto* languages = scene.manager->gameObject()->AddComponent<dfLanguageManager>();
  languages->set_DataFile(
      std::make_shared<engine::TextAsset>("table", "KEY,EN,DE,FR\nPAGE,<p>Hello</p>,<p>Hallo</p>,<p>Bonjour</p>\n"));
  languages->LoadLanguage(dfLanguageCode::EN);

  // This label is marked as localized before it gets its key. The authored one below gets them the
  // other way round while inactive, as values loaded with a scene would be in place before it is
  // enabled.
  dfRichTextLabel* inCode = Label(300, 200, u"");
  inCode->set_IsLocalized(true);
  inCode->set_Text(u"PAGE");
  engine::GameObject* object = engine::GameObject::Create("authored", scene.manager->transform());
  object->SetActive(false);
  auto* authored = object->AddComponent<dfRichTextLabel>();
  authored->set_Font(fonts.dynamic);
  authored->set_Text(u"PAGE");
  authored->set_IsLocalized(true);
  object->SetActive(true);
  // Lets both labels go through their first frame before their texts are compared.
  scene.Frame();
  for (dfRichTextLabel* label : {inCode, authored}) EXPECT_EQ(label->get_Text(), u"<p>Hello</p>");

  // The walk ends at the language it started from, so going back is covered as well as going on.
  const struct {
    dfLanguageCode language;
    std::u16string shown;
  } steps[] = {{dfLanguageCode::DE, u"<p>Hallo</p>"}, {dfLanguageCode::FR, u"<p>Bonjour</p>"},
               {dfLanguageCode::EN, u"<p>Hello</p>"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(engine::ToUtf8(step.shown));
    // No frame runs before the checks, so the new text has to be there as soon as the language is
    // loaded.
    languages->LoadLanguage(step.language);
    for (dfRichTextLabel* label : {inCode, authored}) {
      EXPECT_EQ(label->get_Text(), step.shown);
      // The shown text is replaced at each switch but the key must not be. A label that took
      // "<p>Hallo</p>" for its key would find no entry at the second switch.
      EXPECT_EQ(label->get_LocalizationKey(), u"PAGE");
    }
  }
}

}  // namespace
