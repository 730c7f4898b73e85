/*
 * Checks that a key binding runs a named method when its control receives a matching key press.
 * One helper creates a binding on its own host, the other builds a key event and hands it straight
 * to the control. Results are read from the call log of the command component and from a count of
 * logged errors. Several bindings may listen to the same control at once, so each press reaches
 * every one still bound.
 */
#include "ui/controls/binding/df_key_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "ui/core/df_control.h"

namespace {

class Commands : public engine::Behaviour {
 public:
  void Save() { calls.push_back("save"); }
  void Quit() { calls.push_back("quit"); }
  // Needs an argument that a key press does not supply, which makes it the failing target in the
  // error test.
  void WithArgument(int) { calls.push_back("argument"); }
  std::vector<std::string> calls;
};

}  // namespace

ENGINE_REFLECT(Commands, engine::Behaviour) {
  r.Method("Save", &Commands::Save);
  r.Method("Quit", &Commands::Quit);
  r.Method("WithArgument", &Commands::WithArgument);
}

namespace {

class KeyBindingTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    logToken = engine::Debug::AddListener([this](engine::LogType type, const std::string&) {
      if (type == engine::LogType::Error) ++errors;
    });
    control = engine::GameObject::Create("control")->AddComponent<dfControl>();
    commands = engine::GameObject::Create("commands")->AddComponent<Commands>();
  }
  void TearDown() override {
    engine::Debug::RemoveListener(logToken);
    engine::Debug::SetEchoToStderr(true);
  }

  // The order here is shift, then ctrl, while Press takes ctrl, then shift. So false, true asks
  // for Ctrl here but would mean Shift there.
  dfKeyBinding* NewBinding(engine::KeyCode key, bool shift, bool ctrl, std::u16string method) {
    engine::GameObject* host = engine::GameObject::Create("binding");
    // Kept inactive until the control, key and target are set, since activation binds.
    host->SetActive(false);
    auto* binding = host->AddComponent<dfKeyBinding>();
    binding->set_Control(control);
    binding->set_KeyCode(key);
    binding->set_ShiftPressed(shift);
    binding->set_ControlPressed(ctrl);
    binding->set_Target(dfComponentMemberInfo(commands, std::move(method)));
    host->SetActive(true);
    return binding;
  }

  void Press(engine::KeyCode key, bool ctrl = false, bool shift = false, bool alt = false) {
    dfKeyEventArgs args(control, static_cast<int>(key), ctrl, shift, alt);
    control->OnKeyDown(&args);
  }

  engine::Player player;
  engine::Debug::ListenerToken logToken = 0;
  int errors = 0;
  dfControl* control = nullptr;
  Commands* commands = nullptr;
};

// Two bindings share the key S on one control, so both see each press. Ctrl+S must log "quit"
// alone: the plain binding rejects an extra modifier instead of ignoring it.
TEST_F(KeyBindingTest, ModifiersMustMatchExactly) {
  NewBinding(engine::KeyCode::S, false, false, u"Save");
  NewBinding(engine::KeyCode::S, false, true, u"Quit");
  const struct {
    const char* keys;
    bool ctrl, shift, alt;
    std::vector<std::string> expected;
  } rows[] = {
      {"S", false, false, false, {"save"}},
      {"Ctrl+S", true, false, false, {"quit"}},
      {"Shift+S", false, true, false, {}},
      {"Alt+S", false, false, true, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys);
    commands->calls.clear();
    Press(engine::KeyCode::S, row.ctrl, row.shift, row.alt);
    EXPECT_EQ(commands->calls, row.expected);
  }
  commands->calls.clear();
  Press(engine::KeyCode::A);
  EXPECT_TRUE(commands->calls.empty());
}

// Disabling unbinds and enabling binds again without an explicit Bind call; destruction ends it
// for good.
TEST_F(KeyBindingTest, DisabledBindingIsSilentAndReEnabledOneFiresAgain) {
  dfKeyBinding* binding = NewBinding(engine::KeyCode::S, false, false, u"Save");
  ASSERT_TRUE(binding->get_IsBound());
  binding->set_enabled(false);
  EXPECT_FALSE(binding->get_IsBound());
  Press(engine::KeyCode::S);
  EXPECT_TRUE(commands->calls.empty());
  binding->set_enabled(true);
  Press(engine::KeyCode::S);
  EXPECT_EQ(commands->calls, (std::vector<std::string>{"save"}));
  engine::Object::DestroyImmediate(binding);
  Press(engine::KeyCode::S);
  EXPECT_EQ(commands->calls.size(), 1u);
}

TEST_F(KeyBindingTest, TargetIsLookedUpPerPressAndANewTargetUnbinds) {
  dfKeyBinding* binding = NewBinding(engine::KeyCode::S, false, false, u"Save");
  // Edits the stored reference in place, which leaves the binding bound. The method is looked up
  // at each press, so the new name takes effect at once.
  binding->get_Target().MemberName = u"Quit";
  Press(engine::KeyCode::S);
  EXPECT_EQ(commands->calls, (std::vector<std::string>{"quit"}));
  // Replacing the whole reference, unlike editing its name, drops the binding, and presses are
  // ignored until Bind is called again.
  binding->set_Target(dfComponentMemberInfo(commands, u"Save"));
  EXPECT_FALSE(binding->get_IsBound());
  Press(engine::KeyCode::S);
  EXPECT_EQ(commands->calls.size(), 1u);
  binding->Bind();
  Press(engine::KeyCode::S);
  EXPECT_EQ(commands->calls.back(), "save");
}

TEST_F(KeyBindingTest, FailuresAreLoggedNotThrownIntoTheKeyDispatch) {
  NewBinding(engine::KeyCode::S, false, false, u"WithArgument");
  Press(engine::KeyCode::S);
  EXPECT_TRUE(commands->calls.empty());
  // The error arises at the press, when the method turns out to need an argument, and does not
  // escape from OnKeyDown.
  EXPECT_EQ(errors, 1);

  dfKeyBinding* unbound = NewBinding(engine::KeyCode::S, false, false, u"Save");
  unbound->set_Control(nullptr);
  unbound->Bind();
  EXPECT_FALSE(unbound->get_IsBound());
  // No key is pressed after the first failure, so the second error comes from Bind finding no
  // control.
  EXPECT_EQ(errors, 2);
}

}  // namespace
