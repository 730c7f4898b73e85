/*
 * Exercises a single-line text box: length and selection limits, the password mask, layout and
 * drawing, the cursor's blinking, and editing through the on-screen keyboard. Box() makes a box
 * with its text already set and then attaches listeners that write each event into one shared
 * list, so tests compare the order of events as strings. Time passes only as the tests run frames,
 * which drive the blinking and the keyboard. The keyboard is reached through a static getter
 * shared by all boxes, so a test checks that it is gone after use.
 */
#include "ui/text/controls/df_textbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/touch_screen_keyboard.h"
#include "engine/time.h"
#include "ui/support/atlas_fixtures.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;

// The bitmap fixture font: every glyph advances 10 pixels.
class dfTextboxTest : public testing::Test {
 protected:
  // The text is set before the listeners are attached, so the starting text leaves no "changed"
  // entry in the list.
  dfTextbox* Box(float w = 100, float h = 24, std::u16string_view text = u"") {
    dfTextbox* box = scene.Add<dfTextbox>(10, 10, w, h);
    box->set_Atlas(fonts.atlas);
    box->set_Font(fonts.bitmap);
    box->set_SelectionSprite("heart");
    box->set_Text(text);
    box->TextChanged.AddListener([this](dfControl*, std::u16string text) { events.push_back("changed " + Utf8(text)); });
    box->TextSubmitted.AddListener([this](dfControl*, std::u16string text) { events.push_back("submitted " + Utf8(text)); });
    box->TextCancelled.AddListener([this](dfControl*, std::u16string text) { events.push_back("cancelled " + Utf8(text)); });
    return box;
  }
  // Narrows each UTF-16 unit to one byte, which gives correct UTF-8 for ASCII only. The texts
  // whose events are recorded here are all ASCII.
  static std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }
  // Frames until `seconds` of game time have passed.
  void Wait(float seconds) {
    // Whole frames are run, so the wait can overshoot by up to one frame; callers leave a margin
    // for this.
    const float until = engine::Time::time() + seconds;
    while (engine::Time::time() < until) scene.Frame();
  }

  // Declared before the scene and so destroyed after it: the listeners on the scene's boxes write
  // into this list.
  std::vector<std::string> events;
  uitest::UiScene scene;
  uitest::TextFixtures fonts;
};

// The default limit is 1024 characters. Lowering the limit cuts the text already in the box and
// raises one change event. A line break becomes a blank, since the box has a single line.
TEST_F(dfTextboxTest, TextIsCutToTheMaximumLengthWithTheCursorAtTheStart) {
  dfTextbox* box = Box();
  box->set_Text(std::u16string(2000, u'x'));
  EXPECT_EQ(box->get_Text().size(), 1024u);
  EXPECT_EQ(box->get_CursorIndex(), 0);
  box->set_Text(u"abcdef");
  events.clear();
  box->set_MaxLength(3);
  EXPECT_EQ(box->get_Text(), u"abc");
  EXPECT_EQ(events, std::vector<std::string>{"changed abc"});
  box->set_Text(u"one\ntwo");
  EXPECT_EQ(box->get_Text(), u"one");  // cut first, to three
  box->set_MaxLength(20);
  box->set_Text(u"one\ntwo");
  EXPECT_EQ(box->get_Text(), u"one two");
}

// A limit beyond the text is pulled back to its length, 9 to 5. When one limit passes the other,
// the other moves along: an end of 0 takes the start from 1 down to 0. The end is exclusive, so 1
// to 4 selects the three characters "ell".
TEST_F(dfTextboxTest, SelectionLimitsKeepStartBeforeEnd) {
  dfTextbox* box = Box(100, 24, u"hello");
  box->set_SelectionStart(9);
  EXPECT_EQ(box->get_SelectionStart(), 5);
  EXPECT_EQ(box->get_SelectionEnd(), 5);
  box->set_SelectionStart(1);
  box->set_SelectionEnd(0);
  EXPECT_EQ(box->get_SelectionStart(), 0);
  EXPECT_EQ(box->get_SelectionEnd(), 0);
  box->set_SelectionEnd(4);
  box->set_SelectionStart(1);
  EXPECT_EQ(box->get_SelectedText(), u"ell");
  EXPECT_EQ(box->get_SelectionLength(), 3);
}

// The text has 13 characters: "one" at 0-2, a space at 3, "ab12c" at 4-8, a space at 9 and "xyz"
// at 10-12. Ends are exclusive, hence 9 and 13, and the cursor goes to the start of the selection.
TEST_F(dfTextboxTest, WordSelectionGrowsOverLettersAndDigits) {
  const struct {
    int index;
    int start;
    int end;
    int cursor;
  } rows[] = {
      {6, 4, 9, 4},    // inside "ab12c"
      {3, 3, 4, 3},    // the space alone
      {99, 10, 13, 10}, // past the end: the last word
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    dfTextbox* box = Box(200, 24, u"one ab12c xyz");
    box->SelectWordAtIndex(row.index);
    EXPECT_EQ(box->get_SelectionStart(), row.start);
    EXPECT_EQ(box->get_SelectionEnd(), row.end);
    EXPECT_EQ(box->get_CursorIndex(), row.cursor);
  }
}

// An empty string leaves the mask as it was and raises nothing, so a field cannot lose its mask
// this way. The display text repeats the mask once for each of the six characters.
TEST_F(dfTextboxTest, PasswordCharactersTakeTheFirstCharacterAndIgnoreEmptyOnes) {
  dfTextbox* box = Box(100, 24, u"secret");
  int raised = 0;
  box->PasswordCharacterChanged.AddListener([&](dfControl*, std::u16string) { ++raised; });
  box->set_PasswordCharacter(u"#@!");
  EXPECT_EQ(box->get_PasswordCharacter(), u"#");
  box->set_PasswordCharacter(u"#");
  EXPECT_EQ(raised, 2);  // raised even when unchanged
  box->set_PasswordCharacter(u"");
  EXPECT_EQ(box->get_PasswordCharacter(), u"#");
  EXPECT_EQ(raised, 2);
  box->set_IsPasswordField(true);
  EXPECT_EQ(box->GetDisplayText(), u"######");
}

// Four glyphs take 40 of 100 pixels, so centred text starts at (100 - 40) / 2 = 30 and
// right-aligned text at 100 - 40 = 60. Text wider than the box gets no offset. In the first row a
// scroll index of 6 leaves glyphs 6 to 14 before the cursor, 90 pixels, which fit.
TEST_F(dfTextboxTest, LayoutScrollsToTheCursorAndShiftsCentredAndRightText) {
  const float u = scene.manager->PixelsToUnits();
  const struct {
    const char* name;
    int alignment;
    std::u16string text;
    int cursor;
    int scrollIndex;
    float leftOffsetPixels;
  } rows[] = {
      // 100 px wide: 10 glyphs fit; with the cursor after 15 the first five scroll out.
      {"left, cursor at the end of a long text", 0, u"abcdefghijklmno", 15, 6, 0.0f},
      {"left, short text", 0, u"abc", 3, 0, 0.0f},
      {"centred short text", 1, u"abcd", 0, 0, 30.0f},
      {"right-aligned short text", 2, u"abcd", 0, 0, 60.0f},
      {"centred text wider than the box", 1, u"abcdefghijklmno", 0, 0, 0.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfTextbox* box = Box(100, 24, row.text);
    box->set_TextAlignment(row.alignment);
    box->set_CursorIndex(row.cursor);
    ASSERT_NE(box->RenderMultiple(), nullptr);
    EXPECT_EQ(box->get_ScrollIndex(), row.scrollIndex);
    // The offset is kept in units, so it is divided by the units per pixel to compare it with
    // pixels.
    EXPECT_NEAR(box->get_LeftOffset() / u, row.leftOffsetPixels, 1e-3f);
  }
}

// The first buffer holds the background, selection and cursor, the second the glyphs, with four
// vertices for each quad. Keeping them apart lets the selection lie behind the text.
TEST_F(dfTextboxTest, SelectionAndCursorQuadsGoIntoTheBackgroundBuffer) {
  dfTextbox* box = Box(100, 24, u"hello");
  dfList<dfRenderData*>* buffers = box->RenderMultiple();
  ASSERT_NE(buffers, nullptr);
  ASSERT_EQ(buffers->Count(), 2);
  EXPECT_EQ((*buffers)[0]->Vertices.Count(), 0);  // no background sprite, no cursor shown
  EXPECT_EQ((*buffers)[1]->Vertices.Count(), 5 * 4);

  box->set_SelectionStart(1);
  box->set_SelectionEnd(3);
  buffers = box->RenderMultiple();
  ASSERT_EQ((*buffers)[0]->Vertices.Count(), 4);
  const float u = scene.manager->PixelsToUnits();
  // The selection covers characters 1 and 2, so its single quad is 2 * 10 = 20 pixels wide.
  EXPECT_NEAR(((*buffers)[0]->Vertices[1].x - (*buffers)[0]->Vertices[0].x) / u, 20.0f, 1e-3f);

  // With no sprite there is nothing to draw the selection with, so its quad is left out while the
  // selection itself stays set.
  box->set_SelectionSprite("");
  buffers = box->RenderMultiple();
  EXPECT_EQ((*buffers)[0]->Vertices.Count(), 0);
  EXPECT_EQ((*buffers)[1]->Vertices.Count(), 5 * 4);  // the text is still drawn
}

// The mask has one character for each one in the text, so two glyphs are drawn and two widths are
// kept.
TEST_F(dfTextboxTest, APasswordFieldDrawsTheMask) {
  dfTextbox* box = Box(100, 24, u"ab");
  box->set_IsPasswordField(true);
  box->set_PasswordCharacter(u"~");
  dfList<dfRenderData*>* buffers = box->RenderMultiple();
  ASSERT_NE(buffers, nullptr);
  EXPECT_EQ((*buffers)[1]->Vertices.Count(), 2 * 4);
  EXPECT_EQ(box->get_CharacterWidths().size(), 2u);
}

// The cursor shows at once on focus and flips every 0.2 seconds: after 0.25 it is in the hidden
// phase, after about 0.45 in the shown one. The last wait spans more than two phases, so a blink
// still running after the focus is lost would have had time to show.
TEST_F(dfTextboxTest, TheCursorBlinksWhileFocused) {
  dfTextbox* box = Box(100, 24, u"hi");
  box->set_CursorBlinkTime(0.2f);
  scene.Frame();
  box->Focus();
  EXPECT_TRUE(box->get_IsCursorShown());
  Wait(0.25f);
  EXPECT_FALSE(box->get_IsCursorShown());
  Wait(0.2f);
  EXPECT_TRUE(box->get_IsCursorShown());
  box->Unfocus();
  EXPECT_FALSE(box->get_IsCursorShown());
  Wait(0.5f);
  EXPECT_FALSE(box->get_IsCursorShown());
}

// The keyboard opens with the box's text, so what is typed is added to "hi". A line break ends the
// input and submits it, with the change event before the submit event.
TEST_F(dfTextboxTest, TheKeyboardSubmitsOnReturnAndCancelRestoresTheTextFromFocus) {
  const struct {
    const char* name;
    std::u16string typed;
    bool escape;
    std::vector<std::string> events;
    std::u16string text;
  } rows[] = {
      {"return submits", u"!\n", false, {"changed hi!", "submitted hi!"}, u"hi!"},
      {"escape cancels what was typed", u"", true, {"cancelled hi"}, u"hi"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfTextbox* box = Box(100, 24, u"hi");
    box->set_UseMobileKeyboard(true);
    box->set_MobileKeyboardTrigger(dfMobileKeyboardTrigger::ShowOnFocus);
    scene.Frame();
    // The list is shared by the rows, so the events of the row before must go first.
    events.clear();
    box->Focus();
    ASSERT_NE(dfTextbox::get_MobileKeyboard(), nullptr);
    EXPECT_EQ(dfTextbox::get_MobileKeyboard()->text(), u"hi");
    scene.input->TypeText(row.typed);
    if (row.escape) scene.input->TapKey(engine::KeyCode::Escape);
    scene.Frame(2);
    EXPECT_EQ(events, row.events);
    EXPECT_EQ(box->get_Text(), row.text);
    // The shared keyboard is released once the input ends, both after a submit and after a cancel.
    EXPECT_EQ(dfTextbox::get_MobileKeyboard(), nullptr);
    box->Unfocus();
  }
}

// The text at the moment of focus is remembered. Here the box has already changed to "high" when
// escape is pressed, so going back raises a change event of its own before the cancel event.
TEST_F(dfTextboxTest, CancellingAfterTheTextChangedBringsItBackThroughTheSetter) {
  dfTextbox* box = Box(100, 24, u"hi");
  box->set_UseMobileKeyboard(true);
  box->set_MobileKeyboardTrigger(dfMobileKeyboardTrigger::ShowOnFocus);
  box->set_MobileHideInputField(true);  // the box follows the keyboard every frame
  scene.Frame();
  box->Focus();
  events.clear();
  scene.input->TypeText(u"gh");
  scene.Frame();
  EXPECT_EQ(box->get_Text(), u"high");
  scene.input->TapKey(engine::KeyCode::Escape);
  scene.Frame(2);
  EXPECT_EQ(events, (std::vector<std::string>{"changed high", "changed hi", "cancelled hi"}));
}

// Neither a click nor a focus may open the keyboard while the box is read-only. The tab key still
// raises KeyPress and is marked as used, but puts nothing into the text.
TEST_F(dfTextboxTest, AReadOnlyBoxTakesNoPlayerEditsButCodeStillSetsIt) {
  dfTextbox* box = Box(100, 24, u"fixed");
  box->set_ReadOnly(true);
  box->set_AcceptsTab(true);
  box->set_UseMobileKeyboard(true);
  box->set_MobileKeyboardTrigger(dfMobileKeyboardTrigger::ShowOnClick);
  scene.Frame();
  dfMouseEventArgs click(box, dfMouseButtons::Left, 1, engine::Ray(), Vector2(), 0.0f);
  box->OnClick(&click);
  EXPECT_EQ(dfTextbox::get_MobileKeyboard(), nullptr);
  box->Focus();
  EXPECT_EQ(dfTextbox::get_MobileKeyboard(), nullptr);

  int presses = 0;
  box->KeyPress.AddListener([&](dfControl*, dfKeyEventArgs*) { ++presses; });
  dfKeyEventArgs tab(box, 9, false, false, false);
  box->OnTabKeyPressed(&tab);
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(tab.Used);
  EXPECT_EQ(box->get_Text(), u"fixed");

  box->set_ReadOnly(false);
  // A new event is needed because the first one is already marked as used.
  dfKeyEventArgs again(box, 9, false, false, false);
  box->OnTabKeyPressed(&again);
  // The tab goes in at the cursor, which stands at 0 after the text was set, so it comes before
  // "fixed".
  EXPECT_EQ(box->get_Text(), u"\tfixed");
  box->set_Text(u"from code");
  EXPECT_EQ(box->get_Text(), u"from code");
}

}  // namespace
