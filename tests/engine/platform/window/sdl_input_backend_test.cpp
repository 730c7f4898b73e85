/*
 * Checks how SDL key codes, mouse buttons and events turn into the engine's InputState. Two table
 * tests call the translation functions directly; the others pass events built by the helpers, not
 * taken from SDL's queue, to HandleEvent and then read the result of Poll. The backend gathers
 * events between polls, so the order and grouping of these calls decide what counts as one frame.
 * Presses, releases, typed text and wheel movement show up in a single Poll, while held keys and
 * buttons stay until they are released.
 */
#include "engine/platform/window/sdl_input_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/input/input_state.h"
#include "engine/screen.h"

namespace engine {
namespace {

// A `repeat` other than zero marks the key-down events that the system sends while a key stays
// pressed; the held-key and typed-text tests treat these differently.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  event.key.repeat = repeat;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

SDL_Event TextEvent(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event starts zeroed and the copy stops one byte short of the buffer, so the text is
  // terminated even when it is cut; a long string could be cut in the middle of a character.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// The position counts from the window's top left. It travels with the button event, so a click can
// move the pointer without a motion event before it.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MotionEvent(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event WheelEvent(float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.preciseX = x;
  event.wheel.preciseY = y;
  // The whole-number fields lose the fraction, so 0.5 becomes 0 and 1.5 becomes 1. A backend that
  // read these instead of the precise ones would lose slow scrolling.
  event.wheel.x = static_cast<Sint32>(x);
  event.wheel.y = static_cast<Sint32>(y);
  event.wheel.direction = direction;
  return event;
}

// The key's numeric value is its bit index; test() throws if the value lies outside the set.
bool Bit(const std::bitset<kKeyCodeCount>& bits, KeyCode key) { return bits.test(static_cast<std::size_t>(key)); }

TEST(SdlInputBackendKeys, TranslatesKeycodesAndFallsBackToScancodes) {
  struct Case {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    KeyCode expected;
  };
  // The key code is tried first and the scancode only if the engine has no match for it. SDLK_a at
  // the place of Q therefore gives A, while 0x0444 matches nothing and the place of A decides. The
  // result is None when neither one is known.
  const Case cases[] = {
      {"letter", SDLK_a, SDL_SCANCODE_A, KeyCode::A},
      {"last letter", SDLK_z, SDL_SCANCODE_Z, KeyCode::Z},
      // The layout decides: an AZERTY board's "A" sits where a US board has "Q".
      {"layout letter", SDLK_a, SDL_SCANCODE_Q, KeyCode::A},
      {"digit", SDLK_0, SDL_SCANCODE_0, KeyCode::Alpha0},
      {"digit 9", SDLK_9, SDL_SCANCODE_9, KeyCode::Alpha9},
      {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KeyCode::Space},
      {"return", SDLK_RETURN, SDL_SCANCODE_RETURN, KeyCode::Return},
      {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KeyCode::Escape},
      {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
      {"tab", SDLK_TAB, SDL_SCANCODE_TAB, KeyCode::Tab},
      {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KeyCode::Delete},
      {"back quote", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
      {"slash", SDLK_SLASH, SDL_SCANCODE_SLASH, KeyCode::Slash},
      {"up", SDLK_UP, SDL_SCANCODE_UP, KeyCode::UpArrow},
      {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, KeyCode::DownArrow},
      {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
      {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
      {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
      {"home", SDLK_HOME, SDL_SCANCODE_HOME, KeyCode::Home},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, KeyCode::F1},
      {"F12", SDLK_F12, SDL_SCANCODE_F12, KeyCode::F12},
      {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, KeyCode::Keypad0},
      {"keypad 1", SDLK_KP_1, SDL_SCANCODE_KP_1, KeyCode::Keypad1},
      {"keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, KeyCode::Keypad9},
      {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
      {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
      {"right control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KeyCode::RightControl},
      {"left alt", SDLK_LALT, SDL_SCANCODE_LALT, KeyCode::LeftAlt},
      {"left command", SDLK_LGUI, SDL_SCANCODE_LGUI, KeyCode::LeftCommand},
      {"pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KeyCode::Pause},
      // A Cyrillic layout reports a non-Latin key code; the key's place still names it.
      {"cyrillic ef", 0x0444, SDL_SCANCODE_A, KeyCode::A},
      {"cyrillic digit row", 0x0451, SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
      {"unknown code, digit place", 0x00e9, SDL_SCANCODE_2, KeyCode::Alpha2},
      // Keys the engine has no code for.
      {"printable without a code", SDLK_AMPERSAND, SDL_SCANCODE_UNKNOWN, KeyCode::None},
      {"keypad period", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KeyCode::None},
      {"F13", SDLK_F13, SDL_SCANCODE_F13, KeyCode::None},
      {"volume", SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, KeyCode::None},
      {"nothing", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KeyCode::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyCodeFromSdl(c.sym, c.scancode), c.expected);
  }
}

TEST(SdlInputBackendKeys, TranslatesMouseButtons) {
  struct Case {
    int sdlButton;
    int expected;
  };
  // The two numberings differ in order, not just in their start: SDL counts left 1, middle 2,
  // right 3, the engine left 0, right 1, middle 2. Numbers on either side of SDL's five buttons
  // give -1.
  const Case cases[] = {
      {SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2},
      {SDL_BUTTON_X1, 3},   {SDL_BUTTON_X2, 4},    {0, -1},
      {6, -1},              {255, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sdlButton);
    EXPECT_EQ(MouseButtonFromSdl(c.sdlButton), c.expected);
  }
}

class SdlInputBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Screen and window start at the same size, so pointer positions are flipped but not scaled
    // unless a test changes one of them.
    Screen::SetResolution(800, 600);
    backend.SetWindowSize(800, 600);
  }
  // The same `frame` goes into every poll, so the backend has to replace what the last one left
  // there. The copy returned lets a test keep an earlier state while it polls again.
  InputState Poll() {
    backend.Poll(frame, 1.0f / 60.0f);
    return frame;
  }
  SdlInputBackend backend;
  InputState frame;
};

TEST_F(SdlInputBackendTest, KeyPressIsDownOnceThenHeldUntilReleased) {
  backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W));
  InputState first = Poll();
  EXPECT_TRUE(Bit(first.keysDown, KeyCode::W));
  EXPECT_TRUE(Bit(first.keysHeld, KeyCode::W));

  // Auto-repeat while held is no new press.
  backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W, 1));
  InputState second = Poll();
  EXPECT_FALSE(Bit(second.keysDown, KeyCode::W));
  EXPECT_TRUE(Bit(second.keysHeld, KeyCode::W));

  backend.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W));
  InputState third = Poll();
  // The release shows as an edge in the same poll in which the key stops being held.
  EXPECT_TRUE(Bit(third.keysUp, KeyCode::W));
  EXPECT_FALSE(Bit(third.keysHeld, KeyCode::W));

  InputState fourth = Poll();
  EXPECT_FALSE(Bit(fourth.keysUp, KeyCode::W));
  EXPECT_TRUE(fourth.keysHeld.none());
}

// Held describes the key at the time of the poll, while the edges remember what happened since the
// last one. A tap shorter than a frame would be lost if only the final state were compared.
TEST_F(SdlInputBackendTest, TapBetweenFramesShowsDownAndUpButNotHeld) {
  backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE));
  backend.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE));
  const InputState state = Poll();
  EXPECT_TRUE(Bit(state.keysDown, KeyCode::Space));
  EXPECT_TRUE(Bit(state.keysUp, KeyCode::Space));
  EXPECT_FALSE(Bit(state.keysHeld, KeyCode::Space));
}

TEST_F(SdlInputBackendTest, ReleaseOfAKeyNeverPressedIsNoEvent) {
  backend.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q));
  // This key translates to None, so its press must not set a bit in any of the sets.
  backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP));
  const InputState state = Poll();
  EXPECT_TRUE(state.keysUp.none());
  EXPECT_TRUE(state.keysDown.none());
  EXPECT_TRUE(state.keysHeld.none());
}

TEST_F(SdlInputBackendTest, TypedTextArrivesAsUtf16WithBackspaceAndReturn) {
  backend.HandleEvent(TextEvent("h\xC3\xA9"));                      // "hé"
  backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
  // Unlike the key-down edge, typed text counts repeats, so a held backspace goes on deleting.
  backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 1));  // repeats type too
  backend.HandleEvent(TextEvent("\xF0\x9F\x98\x80"));               // U+1F600, a surrogate pair
  backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
  backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER));
  // Text and keys keep their order of arrival in one string: h, é, two backspaces, two units for
  // the surrogate pair and a newline for each of the enter keys, eight UTF-16 units in all.
  EXPECT_EQ(Poll().inputString, std::u16string(u"h\u00e9\b\b\U0001F600\n\n"));
  // The poll above has consumed the text, so it is not typed twice.
  EXPECT_TRUE(Poll().inputString.empty());
}

TEST_F(SdlInputBackendTest, MalformedTextBecomesReplacementCharacters) {
  // The byte FF cannot occur in UTF-8; it alone is replaced and the letters around it survive. The
  // literal is split because "b" is a hex digit and would otherwise be read as part of the escape.
  backend.HandleEvent(TextEvent("a\xFF" "b"));
  EXPECT_EQ(Poll().inputString, std::u16string(u"a\uFFFDb"));
}

TEST_F(SdlInputBackendTest, MousePositionIsFlippedToABottomLeftOrigin) {
  struct Case {
    int x, y;
    float expectedX, expectedY;
  };
  // Rows of pixels are flipped as height - 1 - y, so y = 0 gives 599 and y = 300 gives 299, and
  // the result stays within 0 to 599.
  const Case cases[] = {
      {0, 0, 0.0f, 599.0f},       // top-left pixel
      {0, 599, 0.0f, 0.0f},       // bottom-left pixel
      {799, 300, 799.0f, 299.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    backend.HandleEvent(MotionEvent(c.x, c.y));
    const InputState state = Poll();
    EXPECT_FLOAT_EQ(state.mousePosition.x, c.expectedX);
    EXPECT_FLOAT_EQ(state.mousePosition.y, c.expectedY);
    EXPECT_FLOAT_EQ(state.mousePosition.z, 0.0f);
  }
}

TEST_F(SdlInputBackendTest, MousePositionIsScaledWhenTheScreenDiffersFromTheWindow) {
  backend.SetWindowSize(400, 300);  // the frame is drawn at 800 x 600 and shown at half size
  backend.HandleEvent(MotionEvent(100, 0));
  const InputState state = Poll();
  EXPECT_FLOAT_EQ(state.mousePosition.x, 200.0f);
  // The flip comes before the scaling: (300 - 1 - 0) × 2 = 598. Scaling first would give 599.
  EXPECT_FLOAT_EQ(state.mousePosition.y, 598.0f);
}

TEST_F(SdlInputBackendTest, MouseButtonsReportEdgesAndTheirPosition) {
  backend.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
  InputState pressed = Poll();
  // Each button is one bit at its engine index, so the right button is 1 << 1.
  EXPECT_EQ(pressed.mouseDown, 1u << 1);
  EXPECT_EQ(pressed.mouseHeld, 1u << 1);
  EXPECT_FLOAT_EQ(pressed.mousePosition.x, 10.0f);
  // Taken from the button event itself, as no motion was sent: 600 - 1 - 20 = 579.
  EXPECT_FLOAT_EQ(pressed.mousePosition.y, 579.0f);

  InputState held = Poll();
  EXPECT_EQ(held.mouseDown, 0u);
  EXPECT_EQ(held.mouseHeld, 1u << 1);

  backend.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40));
  backend.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 40));
  backend.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 9, 30, 40));  // no such engine button
  InputState changed = Poll();
  // One frame can hold a press and a release of different buttons. Comparing whole masks also
  // shows that button 9 has left no stray bit.
  EXPECT_EQ(changed.mouseDown, 1u << 0);
  EXPECT_EQ(changed.mouseUp, 1u << 1);
  EXPECT_EQ(changed.mouseHeld, 1u << 0);
}

TEST_F(SdlInputBackendTest, WheelDeltasAddUpWithinAFrameAndFollowTheScrollDirection) {
  backend.HandleEvent(WheelEvent(0.0f, 1.0f));
  backend.HandleEvent(WheelEvent(0.5f, 1.5f));
  // A "natural" scrolling pad reports its movement reversed.
  backend.HandleEvent(WheelEvent(0.0f, 0.5f, SDL_MOUSEWHEEL_FLIPPED));
  const InputState state = Poll();
  // Only the precise fields can give this half, since the whole-number ones add up to 0 here.
  // Vertically the flipped event is subtracted: 1 + 1.5 - 0.5 = 2.
  EXPECT_FLOAT_EQ(state.mouseScrollDelta.x, 0.5f);
  EXPECT_FLOAT_EQ(state.mouseScrollDelta.y, 2.0f);
  const InputState next = Poll();
  EXPECT_FLOAT_EQ(next.mouseScrollDelta.x, 0.0f);
  EXPECT_FLOAT_EQ(next.mouseScrollDelta.y, 0.0f);
}

TEST_F(SdlInputBackendTest, ReleaseAllLetsGoOfEverythingHeld) {
  backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
  backend.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5));
  // This poll uses up the press edges, so the key and the button are plainly held when ReleaseAll
  // runs.
  Poll();
  backend.ReleaseAll();
  const InputState state = Poll();
  EXPECT_TRUE(state.keysHeld.none());
  // Letting go shows as ordinary release edges in the next poll, so code that waits for a key's
  // release still sees one.
  EXPECT_TRUE(Bit(state.keysUp, KeyCode::LeftShift));
  EXPECT_EQ(state.mouseHeld, 0u);
  EXPECT_EQ(state.mouseUp, 1u);
  // The late release from the window system is then no second event.
  backend.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
  EXPECT_TRUE(Poll().keysUp.none());
}

TEST_F(SdlInputBackendTest, PollReportsNoTouchesAxesOrVirtualButtons) {
  // The frame is filled with leftovers before the poll, so the test passes only if Poll clears
  // these lists; adding nothing to them would not be enough.
  frame.touches.push_back(Touch{});
  frame.axes.emplace_back("Horizontal", 1.0f);
  frame.buttonsHeld.emplace_back("Fire1");
  const InputState state = Poll();
  EXPECT_TRUE(state.touches.empty());
  EXPECT_TRUE(state.axes.empty());
  EXPECT_TRUE(state.buttonsHeld.empty());
}

}  // namespace
}  // namespace engine
