/*
 * Drives a button through its input handlers and setters, then checks its state, the events and
 * messages it sends, its caption and its render buffers. The fixture builds buttons with a shared
 * atlas and bitmap font and records the states they raise, so tests clear that record after setup
 * and before the step they measure. Handlers are called directly with hand-made event arguments,
 * so most cases need no simulated pointer or keyboard. Sizes and vertex counts follow from the
 * fixture font's fixed glyph size and four vertices per quad.
 */
#include "ui/controls/controls/df_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/controls/df_tabstrip.h"
#include "ui/support/atlas_fixtures.h"
#include "ui/support/fake_game_hooks.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/df_language_manager.h"

namespace {

// Receives the buttons' named messages.
class ButtonListener : public engine::Behaviour {
 public:
  // States arrive as plain ints in the named message, unlike the typed event that fills the
  // fixture's list.
  std::vector<int> states;
  int groupClicks = 0;
  void OnButtonStateChanged(dfButton*, int state) { states.push_back(state); }
  void OnButtonGroupClicked(dfButton*, dfMouseEventArgs*) { ++groupClicks; }
};

}  // namespace

// Named messages find their receiver through these registrations, so the strings have to match the
// message names exactly.
ENGINE_REFLECT(ButtonListener, engine::Behaviour) {
  r.Method("OnButtonStateChanged", &ButtonListener::OnButtonStateChanged);
  r.Method("OnButtonGroupClicked", &ButtonListener::OnButtonGroupClicked);
}

namespace {

using engine::Vector2;
using State = dfButton::ButtonState;

class dfButtonTest : public testing::Test {
 protected:
  // With no parent given, the button is added without one. The listener is attached after atlas
  // and font are set, and it appends to a list shared by all buttons of a test.
  dfButton* Button(engine::Transform* parent = nullptr, float w = 120, float h = 30) {
    dfButton* button = scene.Add<dfButton>(10, 10, w, h, parent, "button");
    button->set_Atlas(fonts.atlas);
    button->set_Font(fonts.bitmap);
    button->ButtonStateChanged.AddListener([this](dfControl*, State s) { raised.push_back(s); });
    return button;
  }
  dfMouseEventArgs Mouse(dfControl* source) {
    return dfMouseEventArgs(source, dfMouseButtons::Left, 1, engine::Ray(), Vector2(), 0.0f);
  }

  // Before the scene: the scene's teardown disables the buttons, which raises.
  std::vector<State> raised;
  uitest::UiScene scene;
  uitest::TextFixtures fonts;
};

// Each row puts a fresh button into a start state, fires one trigger and expects one event if the
// state changed, none if it stayed. Hover is assigned directly because entering with the mouse
// leaves the state at Default.
TEST_F(dfButtonTest, InputMovesThroughTheFiveStates) {
  enum Trigger { Down, Up, Enter, Leave, GainFocus, LoseFocus, Disable, Enable };
  const struct {
    const char* name;
    State from;
    bool focused;
    Trigger trigger;
    State expected;
  } rows[] = {
      {"mouse down presses", State::Default, false, Down, State::Pressed},
      {"mouse up with focus", State::Pressed, true, Up, State::Focus},
      {"mouse up without focus", State::Pressed, false, Up, State::Default},
      {"entering never hovers", State::Default, false, Enter, State::Default},
      {"leaving with focus", State::Pressed, true, Leave, State::Focus},
      {"leaving without focus", State::Hover, false, Leave, State::Default},
      {"focus from hover", State::Hover, false, GainFocus, State::Focus},
      {"focus keeps pressed", State::Pressed, false, GainFocus, State::Pressed},
      {"losing focus", State::Focus, true, LoseFocus, State::Default},
      {"disabling", State::Focus, false, Disable, State::Disabled},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfButton* button = Button();
    button->set_State(row.from);
    if (row.focused) button->Focus();
    // Focus() can move the state by itself, so the start state is assigned again before the record
    // is cleared.
    button->set_State(row.from);
    raised.clear();
    dfMouseEventArgs mouse = Mouse(button);
    dfFocusEventArgs focus(button, nullptr);
    switch (row.trigger) {
      case Down: button->OnMouseDown(&mouse); break;
      case Up: button->OnMouseUp(&mouse); break;
      case Enter: button->OnMouseEnter(&mouse); break;
      case Leave: button->OnMouseLeave(&mouse); break;
      case GainFocus: button->OnEnterFocus(&focus); break;
      case LoseFocus: button->OnLeaveFocus(&focus); break;
      case Disable: button->set_IsEnabled(false); break;
      case Enable: button->set_IsEnabled(true); break;
    }
    EXPECT_EQ(button->get_State(), row.expected);
    EXPECT_EQ(raised.size(), row.from == row.expected ? 0u : 1u);
    // Gives the focus up, so that the next row's button does not begin with another one holding
    // it.
    button->Unfocus();
  }
}

TEST_F(dfButtonTest, PressAndReleaseGoPressedThenFocusWithOneEventAndMessageEach) {
  dfButton* button = Button();
  auto* listener = button->gameObject()->AddComponent<ButtonListener>();
  scene.Frame();
  button->Focus();
  ASSERT_EQ(button->get_State(), State::Focus);
  raised.clear();
  listener->states.clear();
  dfMouseEventArgs mouse = Mouse(button);
  button->OnMouseDown(&mouse);
  button->OnMouseUp(&mouse);
  EXPECT_EQ(raised, (std::vector<State>{State::Pressed, State::Focus}));
  // The message carries the enum values as numbers: 3 for Pressed, then 1 for Focus. The release
  // ends in Focus, not Default, because the button holds the focus.
  EXPECT_EQ(listener->states, (std::vector<int>{3, 1}));
}

TEST_F(dfButtonTest, AssignedStatesAreDisabledWhileNotEnabledAndATabKeepsItsFocus) {
  dfButton* button = Button();
  button->set_IsEnabled(false);
  raised.clear();
  // The request is compared with the current state before it is replaced. Pressed differs from
  // Disabled, so it goes through, is stored as Disabled and raises an event; asking for Disabled
  // itself stops early.
  button->set_State(State::Pressed);
  EXPECT_EQ(button->get_State(), State::Disabled);
  EXPECT_EQ(raised, std::vector<State>{State::Disabled});
  raised.clear();
  button->set_State(State::Disabled);
  EXPECT_TRUE(raised.empty());  // the current state: nothing happens

  dfTabstrip* strip = scene.Add<dfTabstrip>(0, 0, 300, 40);
  // Having the tab strip as parent is what makes this button a tab. An ordinary button would go to
  // Pressed on the same mouse down, but a focused tab stays as it is.
  dfButton* tab = Button(strip->transform());
  tab->set_State(State::Focus);
  raised.clear();
  dfMouseEventArgs mouse = Mouse(tab);
  tab->OnMouseDown(&mouse);
  EXPECT_EQ(tab->get_State(), State::Focus);
  EXPECT_TRUE(raised.empty());
}

TEST_F(dfButtonTest, ClickingAGroupedButtonResetsTheOthersOfItsGroup) {
  dfControl* row = scene.Add<uitest::QuadControl>(0, 0, 400, 50);
  dfButton* a = Button(row->transform());
  dfButton* b = Button(row->transform());
  dfButton* c = Button(row->transform());
  dfButton* other = Button(row->transform());
  // Sharing a parent is not enough to be in a group: the fourth button sits in the same row but is
  // left out here, so its state must survive the click.
  for (dfButton* button : {a, b, c}) button->set_ButtonGroup(row);
  a->set_State(State::Focus);
  b->set_State(State::Pressed);
  c->set_State(State::Focus);
  other->set_State(State::Pressed);
  dfMouseEventArgs mouse = Mouse(b);
  b->OnClick(&mouse);
  EXPECT_EQ(a->get_State(), State::Default);
  // The click handler resets the other members and leaves the clicked button's own state alone.
  EXPECT_EQ(b->get_State(), State::Pressed);
  EXPECT_EQ(c->get_State(), State::Default);
  EXPECT_EQ(other->get_State(), State::Pressed);  // not of the group
}

TEST_F(dfButtonTest, OnlyAGroupedButtonOutsideItsGroupSendsTheGroupMessage) {
  dfControl* group = scene.Add<uitest::QuadControl>(0, 0, 400, 50);
  auto* listener = group->gameObject()->AddComponent<ButtonListener>();
  dfControl* elsewhere = scene.Add<uitest::QuadControl>(0, 100, 400, 50);
  dfButton* outside = Button(elsewhere->transform());
  dfButton* inside = Button(group->transform());
  outside->set_ButtonGroup(group);
  inside->set_ButtonGroup(group);
  scene.Frame();
  // The outside button is clicked twice and the inside one once, so a count of 2 shows that the
  // child of the group control sent nothing.
  for (dfButton* button : {outside, outside, inside}) {
    dfMouseEventArgs mouse = Mouse(button);
    button->OnClick(&mouse);
  }
  EXPECT_EQ(listener->groupClicks, 2);
}

// Key code 32 is the space. When it counts as a click the key press event is not raised, so in
// each row exactly one of the two counters moves.
TEST_F(dfButtonTest, SpaceClicksAndOtherKeysGoToTheBase) {
  const struct {
    const char* name;
    bool clickOnSpace;
    int key;
    int clicks;
    int keyPresses;
  } rows[] = {
      {"space clicks", true, 32, 1, 0},
      {"space without the flag", false, 32, 0, 1},
      {"another key", true, 65, 0, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfButton* button = Button();
    button->set_ClickOnSpaceKey(row.clickOnSpace);
    int clicks = 0, presses = 0;
    button->Click.AddListener([&](dfControl*, dfMouseEventArgs*) { ++clicks; });
    button->KeyPress.AddListener([&](dfControl*, dfKeyEventArgs*) { ++presses; });
    dfKeyEventArgs key(button, row.key, false, false, false);
    button->OnKeyPress(&key);
    EXPECT_EQ(clicks, row.clicks);
    EXPECT_EQ(presses, row.keyPresses);
  }
}

TEST_F(dfButtonTest, AutoSizeFitsTheCaptionAndPaddingAndForcesLeftAlignment) {
  dfButton* button = Button();
  button->set_TextAlignment(2);
  button->set_Padding(engine::RectOffset(4, 4, 2, 2));
  button->set_Text(u"0123456789");  // ten glyphs of 10: (100, 20)
  button->set_AutoSize(true);
  // The caption's 100 by 20 grows by the padding on both sides: 100 + 4 + 4 = 108 wide and 20 + 2
  // + 2 = 24 high.
  EXPECT_EQ(button->get_Size(), Vector2(108, 24));
  button->set_AutoSize(false);
  EXPECT_EQ(button->get_TextAlignment(), 0);  // turning auto-size on overwrote it
  button->set_AutoSize(true);
  button->set_TextAlignment(2);
  EXPECT_EQ(button->get_TextAlignment(), 0);  // stored, but reads 0 while auto-sizing
  button->set_AutoSize(false);
  EXPECT_EQ(button->get_TextAlignment(), 2);

  engine::RectOffset negative(-3, 2, -1, 5);
  button->set_Padding(negative);
  // Negative padding is raised to 0 side by side, while the positive sides keep their values.
  EXPECT_EQ(button->get_Padding(), engine::RectOffset(0, 2, 0, 5));
  button->set_TextScale(0.01f);
  // The text scale has a lower limit of 0.1, so 0.01 is lifted to it.
  EXPECT_FLOAT_EQ(button->get_TextScale(), 0.1f);
}

TEST_F(dfButtonTest, ScreenResolutionScalesTheCaptionByTheScreenHeight) {
  engine::Screen::SetResolution(2048, 1536);
  scene.manager->set_FixedHeight(600);
  dfButton* button = Button();
  EXPECT_FLOAT_EQ(button->GetTextScaleMultiplier(), 1.0f);
  button->set_TextScaleMode(dfTextScaleMode::ScreenResolution);
  // The multiplier is the screen height over the manager's fixed height: 1536 / 600 = 2.56. The
  // width plays no part, and in the default mode the multiplier stays 1.
  EXPECT_FLOAT_EQ(button->GetTextScaleMultiplier(), 2.56f);
}

TEST_F(dfButtonTest, CharacterWrapLanguagesWrapTheShownCaptionAndKeepTheKey) {
  uitest::FakeGameHooks hooks;
  // Turns on the character wrap path. The fake hooks record each wrap request and mark the result
  // with a suffix, which tells the shown text apart from the key.
  hooks.characterWrap = true;
  fonts.bitmap->SetMetrics(24, 24);
  dfButton* button = Button(nullptr, 300, 40);
  button->set_Text(u"\u4e00\u4e8c\u4e09");
  button->OnLocalize();
  ASSERT_EQ(hooks.wraps.size(), 1u);
  // The limit is counted in characters: 300 / 24 = 12.5, so 12 whole glyphs fit on a line.
  EXPECT_EQ(hooks.wraps[0].maxLineLength, 12);
  EXPECT_EQ(hooks.wraps[0].mode, 1);
  EXPECT_EQ(button->get_Text(), u"\u4e00\u4e8c\u4e09|wrapped");
  // Again: the key is wrapped, not the wrapped text.
  button->OnLocalize();
  EXPECT_EQ(button->get_Text(), u"\u4e00\u4e8c\u4e09|wrapped");
  EXPECT_EQ(button->get_LocalizationKey(), u"\u4e00\u4e8c\u4e09");
}

// The lookup has to start from the key on every switch. Looking up the shown "Okay" instead would
// find no row in the table, and the second switch would fail.
TEST_F(dfButtonTest, EveryLanguageSwitchLooksTheAuthoredKeyUp) {
  auto* languages = scene.manager->gameObject()->AddComponent<dfLanguageManager>();
  languages->set_DataFile(std::make_shared<engine::TextAsset>("table", "KEY,EN,DE,FR\nOK,Okay,Gut,Bien\n"));
  languages->LoadLanguage(dfLanguageCode::EN);
  dfButton* button = Button();
  button->set_IsLocalized(true);
  button->set_Text(u"OK");
  EXPECT_EQ(button->get_Text(), u"Okay");
  for (auto [language, shown] : {std::pair{dfLanguageCode::DE, u"Gut"}, std::pair{dfLanguageCode::FR, u"Bien"}}) {
    languages->LoadLanguage(language);
    EXPECT_EQ(button->get_Text(), shown);
    EXPECT_EQ(button->get_LocalizationKey(), u"OK");
  }
}

TEST_F(dfButtonTest, StatesPickTheirSpriteAndColourFallingBackToTheBackground) {
  dfAtlas* atlas = uitest::MakeAtlas("states", {uitest::AtlasSprite("normal", {20, 20}),
                                                uitest::AtlasSprite("down", {20, 20}),
                                                uitest::AtlasSprite("off", {20, 20})});
  dfButton* button = Button();
  button->set_Atlas(atlas);
  button->set_BackgroundSprite("normal");
  button->set_PressedSprite("down");
  // The atlas has no sprite of this name, so the Focus row shows that a missing state sprite still
  // yields a background quad.
  button->set_FocusSprite("missing");
  button->set_DisabledSprite("off");
  button->set_PressedBackgroundColor(engine::Color32(10, 20, 30, 255));
  button->set_DisabledColor(engine::Color32(1, 2, 3, 255));
  button->set_Text(u"Go");
  const struct {
    State state;
    bool enabled;
    engine::Color32 background;
  } rows[] = {
      {State::Pressed, true, engine::Color32(10, 20, 30, 255)},
      {State::Focus, true, engine::Color32(255, 255, 255, 255)},
      {State::Disabled, false, engine::Color32(1, 2, 3, 255)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.state));
    // Enabling comes before the state, because a button that is not enabled turns any assigned
    // state into Disabled.
    button->set_IsEnabled(row.enabled);
    button->set_State(row.state);
    dfList<dfRenderData*>* buffers = button->RenderMultiple();
    ASSERT_NE(buffers, nullptr);
    ASSERT_EQ(buffers->Count(), 1);  // a bitmap caption shares the background buffer
    const dfRenderData& data = *(*buffers)[0];
    // Four vertices for the background quad, then two glyphs of "Go" at four each. The background
    // is written first, so the colour at index 0 belongs to it.
    ASSERT_EQ(data.Vertices.Count(), 4 + 8);
    EXPECT_EQ(data.Colors[0], row.background);
  }
}

// A dynamic font draws from a texture of its own, so the caption cannot share the background's
// buffer as a bitmap caption does. The background's four vertices stay in the first buffer and the
// glyphs go to the second.
TEST_F(dfButtonTest, ADynamicCaptionGetsItsOwnBuffer) {
  dfButton* button = Button();
  button->set_Font(fonts.dynamic);
  button->set_BackgroundSprite("heart");
  button->set_Text(u"Hi");
  dfList<dfRenderData*>* buffers = button->RenderMultiple();
  ASSERT_NE(buffers, nullptr);
  ASSERT_EQ(buffers->Count(), 2);
  EXPECT_EQ((*buffers)[0]->Vertices.Count(), 4);
  EXPECT_GT((*buffers)[1]->Vertices.Count(), 0);
  EXPECT_EQ(button->RenderMultiple(), buffers);  // unchanged: the same list
}

}  // namespace
