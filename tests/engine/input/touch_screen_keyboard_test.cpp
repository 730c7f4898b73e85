/*
 * Feeds scripted characters to an on-screen keyboard and checks its text and its state. Opening a
 * keyboard makes it the current one, and each poll passes the typed characters to it until it
 * finishes, is cancelled or is closed. The current keyboard and the hideInput setting are static,
 * so the fixture resets Input around each test.
 */
#include "engine/input/touch_screen_keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"

namespace engine {
namespace {

class TouchScreenKeyboardTest : public testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    auto backend = std::make_unique<ScriptedInputBackend>();
    script = backend.get();
    Input::SetBackend(std::move(backend));
  }
  void TearDown() override { Input::Reset(); }
  // Typing takes effect at the poll, so the text can be checked as soon as this returns.
  void Type(std::u16string_view text) {
    script->TypeText(text);
    Input::Poll(1.0f / 60.0f);
  }

  ScriptedInputBackend* script = nullptr;
};

TEST_F(TouchScreenKeyboardTest, TypedTextEditsTheOpenKeyboardUntilReturnOrEscape) {
  const struct {
    const char* name;
    bool multiline;
    std::u16string typed;
    bool escape;
    std::u16string text;
    bool done;
    bool cancelled;
  } rows[] = {
      {"typing appends", false, u"lo", false, u"hello", false, false},
      {"backspace deletes the last character", false, u"\b\bp!", false, u"hp!", false, false},
      {"backspace on nothing deletes nothing", false, u"\b\b\b\b\b\bx", false, u"x", false, false},
      {"return finishes and ignores what follows", false, u"o\nzz", false, u"helo", true, false},
      {"return is a line in a multi-line keyboard", true, u"\nx", false, u"hel\nx", false, false},
      {"escape cancels", false, u"p", true, u"help", false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TouchScreenKeyboard::Options options;
    options.multiline = row.multiline;
    std::shared_ptr<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::Open(u"hel", options);
    // Escape is queued before the text so that both reach the same poll. The typed "p" is still
    // applied, giving "help", and the keyboard ends up cancelled.
    if (row.escape) script->TapKey(KeyCode::Escape);
    Type(row.typed);
    EXPECT_EQ(keyboard->text(), row.text);
    EXPECT_EQ(keyboard->done(), row.done);
    EXPECT_EQ(keyboard->wasCanceled(), row.cancelled);
    EXPECT_EQ(keyboard->active(), !row.done && !row.cancelled);
    // Closing the keyboard here keeps it from being current when the next row opens its own.
    keyboard->set_active(false);
  }
}

TEST_F(TouchScreenKeyboardTest, OnlyTheLastOpenedActiveKeyboardTakesInput) {
  std::shared_ptr<TouchScreenKeyboard> first = TouchScreenKeyboard::Open(u"a");
  std::shared_ptr<TouchScreenKeyboard> second = TouchScreenKeyboard::Open(u"b");
  // Opening the second keyboard deactivated the first, which keeps its text but receives no more
  // input.
  EXPECT_FALSE(first->active());
  EXPECT_EQ(TouchScreenKeyboard::current(), second.get());
  Type(u"c");
  EXPECT_EQ(first->text(), u"a");
  EXPECT_EQ(second->text(), u"bc");
  second->set_active(false);
  EXPECT_EQ(TouchScreenKeyboard::current(), nullptr);
  Type(u"d");
  EXPECT_EQ(second->text(), u"bc");
  // Closing a keyboard from code is not the same as finishing it with return, so done stays false.
  EXPECT_FALSE(second->done());
}

TEST_F(TouchScreenKeyboardTest, OpenKeepsItsOptionsAndResetClosesEverything) {
  TouchScreenKeyboard::Options options;
  options.type = TouchScreenKeyboardType::EmailAddress;
  options.secure = true;
  std::shared_ptr<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::Open(u"x", options);
  EXPECT_EQ(keyboard->options().type, TouchScreenKeyboardType::EmailAddress);
  EXPECT_TRUE(keyboard->options().secure);
  TouchScreenKeyboard::set_hideInput(true);
  Input::Reset();
  // The reset also restores this static setting, so it cannot leak into a later test.
  EXPECT_FALSE(TouchScreenKeyboard::hideInput());
  EXPECT_EQ(TouchScreenKeyboard::current(), nullptr);
}

}  // namespace
}  // namespace engine
