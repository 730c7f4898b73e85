/*
 * Tests the immediate-mode GUI from scripted input through to drawn pixels. Each test puts its
 * controls into a Drawer callback and moves the scripted mouse or keys; a player step then runs
 * the GUI pass, which calls OnGUI. Results are read from the values the controls return, from the
 * GUI's draw list or from a rendered frame. GUI, Input and Screen hold static state, so the
 * fixture sets them up for each test and resets the first two afterwards.
 */
#include "engine/gui/gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/gui/gui_pass.h"
#include "engine/gui/gui_renderer.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"

namespace engine {
namespace {

// A behaviour whose OnGUI is the test's.
class Drawer : public Behaviour {
 public:
  std::function<void()> draw;
  void OnGUI() override {
    // The first step in SetUp runs before a test has set a callback, and calling an empty
    // std::function would throw.
    if (draw) draw();
  }
};

class ImmediateGui : public ::testing::Test {
 protected:
  void SetUp() override {
    GUI::Reset();
    Screen::SetResolution(320, 240);
    auto backend = std::make_unique<ScriptedInputBackend>();
    // Input takes ownership of the backend in the next line, so this raw pointer is kept for
    // scripting and is valid only while Input holds it.
    input_ = backend.get();
    Input::SetBackend(std::move(backend));
    // Both hooks are installed before the first step, so input is polled and the GUI pass runs
    // from that step on.
    Input::InstallPollHook(player_);
    GuiPass::Install(player_);
    drawer_ = GameObject::Create("gui")->AddComponent<Drawer>();
    player_.Step();  // started
  }
  void TearDown() override {
    Input::Reset();
    GUI::Reset();
  }
  // The mouse in GUI coordinates (y from the top).
  void MoveTo(float x, float y) { input_->SetMousePosition({x, 240.0f - y}); }
  // Renders the current state into a new image without advancing the player, so the GUI shown is
  // the one from the last step.
  Image Frame() {
    Image image;
    SoftwareRenderer().RenderFrame(image);
    return image;
  }

  Player player_;
  ScriptedInputBackend* input_ = nullptr;
  Drawer* drawer_ = nullptr;
};

// Tells the light text from the grey button box and the black background.
bool IsBright(const Rgba8& p) { return p.r > 128 && p.g > 128 && p.b > 128; }

TEST_F(ImmediateGui, ALabelAndAButtonAreDrawnWhereTheirRectanglesSay) {
  drawer_->draw = [] {
    GuiStyle style;
    style.fontSize = 20;
    GUI::Label(Rect(10, 10, 200, 30), u"HELLO", &style);
    GUI::Button(Rect(100, 150, 80, 40), u"OK");
  };
  player_.Step();
  const Image image = Frame();
  ASSERT_EQ(image.width(), 320);
  // Kept in the test's data folder for a look.
  EXPECT_FALSE(PngWriter::Write(Application::persistentDataPath() / "gui_label_button.png", image));
  int labelInk = 0;
  int inkOutside = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inLabel = x >= 10 && x < 210 && y >= 10 && y < 40;
      const bool inButton = x >= 100 && x < 180 && y >= 150 && y < 190;
      if (inLabel && IsBright(image.at(x, y))) ++labelInk;
      // Outside both rectangles each pixel must still be opaque black, so a control that draws
      // beyond its rectangle is caught.
      if (!inLabel && !inButton && image.at(x, y) != Rgba8{0, 0, 0, 255}) ++inkOutside;
    }
  }
  EXPECT_GT(labelInk, 40);
  EXPECT_EQ(inkOutside, 0);
  // The capitals start a little below the label's top, whole (not cut off by its edge).
  int topInk = 240;
  // Stops after the first row with ink. If there is none, topInk stays at 240 and fails the upper
  // bound below.
  for (int y = 10; y < 40 && topInk == 240; ++y) {
    for (int x = 10; x < 210; ++x) {
      if (IsBright(image.at(x, y))) topInk = y;
    }
  }
  EXPECT_GE(topInk, 12);
  EXPECT_LE(topInk, 18);
  // The button's box is grey over the black frame, with its caption in the middle.
  EXPECT_GT(image.at(102, 152).r, 20);
  // Two pixels left of the button's edge at x = 100, where the background must be untouched.
  EXPECT_EQ(image.at(98, 152), (Rgba8{0, 0, 0, 255}));
  bool caption = false;
  // Row 170 is the middle of the button, which spans 150 to 190, and the columns cover the middle
  // half of its width.
  for (int x = 120; x < 160; ++x) caption = caption || IsBright(image.at(x, 170));
  EXPECT_TRUE(caption);
}

TEST_F(ImmediateGui, AButtonClicksWhenPressedAndReleasedInsideIt) {
  int clicks = 0;
  drawer_->draw = [&clicks] {
    if (GUI::Button(Rect(100, 150, 80, 40), u"OK")) ++clicks;
  };
  MoveTo(120, 160);
  input_->PressMouseButton(0);
  player_.Step();
  // Pressing alone is no click; it only makes the button the hot control, which the release is
  // then matched against.
  EXPECT_EQ(clicks, 0);
  EXPECT_NE(GUI::hotControl(), 0);
  input_->ReleaseMouseButton(0);
  player_.Step();
  EXPECT_EQ(clicks, 1);
  // Released outside: no click.
  input_->PressMouseButton(0);
  player_.Step();
  // The pointer leaves the button before the release, so the press that began inside is abandoned.
  MoveTo(5, 5);
  input_->ReleaseMouseButton(0);
  player_.Step();
  EXPECT_EQ(clicks, 1);
  // Pressed outside and released inside: no click either.
  input_->PressMouseButton(0);
  player_.Step();
  MoveTo(120, 160);
  input_->ReleaseMouseButton(0);
  player_.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ImmediateGui, DraggingASliderChangesItsValueAndSetsChanged) {
  float value = 0.0f;
  int changes = 0;
  drawer_->draw = [&] {
    value = GUI::HorizontalSlider(Rect(0, 100, 200, 20), value, 0.0f, 10.0f);
    if (GUI::changed) ++changes;
  };
  MoveTo(50, 110);
  input_->PressMouseButton(0);
  player_.Step();
  // The slider spans x from 0 to 200 for values 0 to 10, so a press at x = 50 gives 50 / 200 * 10
  // = 2.5.
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(changes, 1);
  MoveTo(150, 300);  // dragging may leave the slider: it follows the pointer's x
  player_.Step();
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_EQ(changes, 2);
  // Beyond the right end at 200; without clamping, x = 400 would give 20.
  MoveTo(400, 300);
  player_.Step();
  EXPECT_FLOAT_EQ(value, 10.0f);  // clamped to its right end
  EXPECT_EQ(changes, 3);
  input_->ReleaseMouseButton(0);
  player_.Step();
  // Back over the slider with the button up. If the drag were still active, x = 20 would set the
  // value to 1.
  MoveTo(20, 110);
  player_.Step();
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(changes, 3);  // nothing changes once released
}

TEST_F(ImmediateGui, ATextFieldTakesTypedTextUpToItsMaximumOnceFocused) {
  std::u16string text = u"ab";
  drawer_->draw = [&text] { text = GUI::TextField(Rect(10, 10, 100, 20), text, 4); };
  // Text typed while no field has the focus is lost, and it must not appear later when the field
  // is clicked.
  input_->TypeText(u"x");
  player_.Step();
  EXPECT_EQ(text, u"ab");  // not focused yet
  MoveTo(20, 15);
  input_->PressMouseButton(0);
  player_.Step();
  input_->ReleaseMouseButton(0);
  // The field holds two characters and allows four, so "c" and "d" fit and "e" is dropped.
  input_->TypeText(u"cde");
  player_.Step();
  EXPECT_EQ(text, u"abcd");
  input_->TapKey(KeyCode::Backspace);
  player_.Step();
  EXPECT_EQ(text, u"abc");
}

TEST_F(ImmediateGui, LayoutRowsPlaceControlsByTheirWidthsAndAWindowMovesWhenDragged) {
  std::vector<Rect> placed;
  Rect window(50, 50, 100, 60);
  drawer_->draw = [&] {
    GUILayout::BeginArea(Rect(10, 20, 300, 100));
    GUILayout::BeginHorizontal();
    GUILayout::Label(u"a", 40);
    GUILayout::Label(u"b", 60);
    GUILayout::EndHorizontal();
    GUILayout::Label(u"c", 30);
    GUILayout::EndArea();
    // The returned rectangle is stored and passed in again on the next pass, which is how the
    // window moves. The drag area is larger than the window, so it can be grabbed anywhere, and
    // the empty title adds no text to the draw list.
    window = GUI::Window(0, window, [](int) { GUI::DragWindow(Rect(0, 0, 1000, 1000)); }, u"");
  };
  player_.Step();
  placed.clear();
  for (const GuiDrawCommand& c : GUI::drawList()) {
    // Keeps only commands with text, which are the three labels in the order they were laid out.
    if (!c.text.empty()) placed.push_back(c.rect);
  }
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].x, 10.0f);
  EXPECT_EQ(placed[1].x, 10.0f + 40.0f + GUILayout::kSpacing);
  // The row counts as one line, so the label after it starts one line height and one gap below the
  // top of the area.
  EXPECT_EQ(placed[2].y, 20.0f + GUILayout::kLineHeight + GUILayout::kSpacing);

  MoveTo(60, 60);
  input_->PressMouseButton(0);
  player_.Step();
  // The pointer moves by 20 and 30 from where it was pressed, taking the window from (50, 50) to
  // (70, 80).
  MoveTo(80, 90);
  player_.Step();
  EXPECT_EQ(window.x, 70.0f);
  EXPECT_EQ(window.y, 80.0f);
  EXPECT_EQ(GuiEvent::current(), nullptr);  // only inside the pass
}

TEST_F(ImmediateGui, ALabelWithoutAWidthIsAsWideAsItsText) {
  drawer_->draw = [] {
    GUILayout::BeginHorizontal();
    GUILayout::Label(u"i");
    GUILayout::Label(u"WWWWWWWW");
    // Has a fixed width and serves to show where the measured label before it ends.
    GUILayout::Label(u"end", 30);
    GUILayout::EndHorizontal();
  };
  player_.Step();
  std::vector<Rect> placed;
  for (const GuiDrawCommand& c : GUI::drawList()) {
    if (!c.text.empty()) placed.push_back(c.rect);
  }
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_GT(placed[0].width, 0.0f);
  // Eight wide letters against one narrow one: a width that ignored the text would make the two
  // equal.
  EXPECT_GT(placed[1].width, placed[0].width * 4.0f);
  EXPECT_EQ(placed[1].width, GuiRenderer::TextWidth(u"WWWWWWWW", 0));
  // The next control starts where the measured one ends.
  EXPECT_EQ(placed[2].x, placed[1].x + placed[1].width + GUILayout::kSpacing);
}

}  // namespace
}  // namespace engine
