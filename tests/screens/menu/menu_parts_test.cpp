// The menu's small parts: localized engine texts, the panel's tween gate, the start-up
// decorations and idle loop, and the screen fader's companions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/settings_manager.h"
#include "screens/level/input_gate.h"
#include "screens/level/screen_fader.h"
#include "screens/menu/menu_controller.h"
#include "screens/menu/panel_switch.h"
#include "screens/menu/ui_text_extensions.h"

namespace {

// A tween that plays until the test stops it, counting its resets.
class HeldTween final : public dfPlayableBase {
 public:
  std::u16string get_TweenName() const override { return u"held"; }
  void set_TweenName(std::u16string) override {}
  bool get_IsPlaying() const override { return playing; }
  void Play() override { playing = true; }
  void Run() override { Play(); }
  void Stop() override { playing = false; }
  void Reset() override {
    ++resets;
    playing = false;
  }
  bool playing = false;
  int resets = 0;
};

TEST(UITextExtensions, WrapsOnlyInCharacterWrapLanguagesAndLocalizedTextKeepsItsDerivedKey) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("Label");
  engine::ui::RectOf(object)->SetSize({0.0f, 20.0f});
  auto* text = object->AddComponent<engine::ui::Text>();
  // No settings manager: set as it stands.
  UITextExtensions::SetText(text, u"one two three");
  EXPECT_EQ(UITextExtensions::GetText(text), u"one two three");
  EXPECT_EQ(UITextExtensions::GetText(nullptr), u"");

  auto* settings = engine::GameObject::Create("Settings")->AddComponent<SettingsManager>();
  settings->SetLanguageCodes({u"EN", u"JA"});
  ASSERT_TRUE(settings->SelectLanguage(u"JA"));
  // A rectangle 0 units wide wraps at a line length of 0: every word on its own line.
  UITextExtensions::SetText(text, u"one two three");
  EXPECT_NE(UITextExtensions::GetText(text), u"one two three");
  ASSERT_TRUE(settings->SelectLanguage(u"EN"));
  UITextExtensions::SetText(text, u"one two three");
  EXPECT_EQ(UITextExtensions::GetText(text), u"one two three");

  // The key comes from the scene text in lower case and stays, so the shown text never
  // becomes a later key.
  text->set_text(u"MENU_BACK");
  auto* localized = object->AddComponent<LocalizedText>();
  player.Step();
  EXPECT_EQ(localized->get_Key(), u"menu_back");
  EXPECT_EQ(text->text(), u"menu_back");
}

TEST(TweenPanel, ClosesTheGateWhileItsTweenPlaysAndOnlyANewTouchSkips) {
  engine::Player player;
  auto backend = std::make_unique<engine::ScriptedInputBackend>();
  engine::ScriptedInputBackend* input = backend.get();
  engine::Input::SetBackend(std::move(backend));
  engine::Input::InstallPollHook(player);
  auto* gate = engine::GameObject::Create("Gate")->AddComponent<InputGate>();
  engine::GameObject* object = engine::GameObject::Create("Panel");
  auto* show = object->AddComponent<HeldTween>();
  auto* panel = object->AddComponent<TweenPanel>();
  panel->set_ShowTween(show);
  panel->set_TouchSkips(true);
  player.Step();
  EXPECT_EQ(panel->get_InputGate(), gate);

  // A finger already down when the tween starts does not skip it.
  input->BeginTouch(0, {10.0f, 10.0f});
  player.Step();
  panel->Show();
  player.Step();
  player.Step();
  EXPECT_FALSE(gate->enabled());
  EXPECT_EQ(show->resets, 0);
  input->EndTouch(0);
  player.Step();
  player.Step();
  input->BeginTouch(1, {10.0f, 10.0f});
  player.Step();
  player.Step();
  EXPECT_EQ(show->resets, 1);
  EXPECT_TRUE(gate->enabled());
  EXPECT_EQ(panel->get_CurrentTween(), show);

  // Without the tween an operation needs, nothing happens and the gate is left alone.
  gate->set_enabled(false);
  panel->Hide();
  player.Step();
  EXPECT_FALSE(gate->enabled());
  engine::Input::Reset();
}

TEST(MenuStartUp, DecorationsRollByChanceUnlessAnEarlierOneOfTheirNameIsShown) {
  engine::Player player;
  engine::GameObject* holder = engine::GameObject::Create("Menu");
  holder->SetActive(false);
  auto* controller = holder->AddComponent<MenuController>();
  auto decoration = [](const char* name, bool active) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetActive(active);
    return engine::Ref<engine::Behaviour>(object->AddComponent<InputGate>());
  };
  struct Case {
    int chance;
    bool firstActive;
    bool secondActive;
  };
  // Chance 100 always shows the first, so the second of its name keeps its scene state;
  // chance -1 never shows the first, so the second is rolled (and hidden) too.
  for (const Case& c : {Case{100, true, false}, Case{-1, false, false}}) {
    SCOPED_TRACE(c.chance);
    auto first = decoration("Lamp", false);
    auto second = decoration("Lamp", false);
    auto third = decoration("Candle", true);
    controller->set_DecorationChance(c.chance);
    controller->set_Decorations({first, second, third});
    controller->ShowRandomDecorations();
    EXPECT_EQ(first->gameObject()->activeSelf(), c.firstActive);
    EXPECT_EQ(second->gameObject()->activeSelf(), c.secondActive);
    EXPECT_EQ(third->gameObject()->activeSelf(), c.chance >= 0);
  }
}

TEST(ScreenFaderCompanions, TheGateIsFoundByTypeAndTheHoldersAnswerByIndex) {
  engine::Player player;
  auto* gate = engine::GameObject::Create("Gate")->AddComponent<InputGate>();
  auto* fader = engine::GameObject::Create("Fader")->AddComponent<ScreenFader>();
  fader->SetFade(0.999f);
  EXPECT_EQ(fader->get_InputGate(), gate);
  EXPECT_FALSE(gate->enabled());
  fader->SetFade(1.0f);
  EXPECT_TRUE(gate->enabled());

  engine::GameObject* listObject = engine::GameObject::Create("List");
  auto* list = listObject->AddComponent<IndexedListHolder>();
  list->set_List({engine::Ref<engine::Component>(gate), engine::Ref<engine::Component>(fader)});
  EXPECT_EQ(list->GetAt(1), fader);
  EXPECT_EQ(list->GetAt(-1), nullptr);
  EXPECT_EQ(list->GetAt(2), nullptr);

  auto* activator = listObject->AddComponent<SelfActivator>();
  activator->SetActive(false);
  EXPECT_FALSE(listObject->activeSelf());
}

}  // namespace
