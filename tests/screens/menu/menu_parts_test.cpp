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
#include "screens/menu/catalogue_view.h"
#include "screens/menu/menu_views.h"
#include "screens/menu/panel_switch.h"
#include "screens/menu/ui_text_extensions.h"
#include "ui/core/df_control.h"

namespace {

// A tween that plays until the test stops it, counting its resets.
class HeldTween final : public dfPlayableBase {
 public:
  const std::u16string& get_TweenName() const override { return name; }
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
  std::u16string name = u"held";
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

TEST(MenuStartUp, AssignTagStoresAWeakUserObjectOnlyWhenBothExist) {
  engine::Player player;
  auto* control = engine::GameObject::Create("Control")->AddComponent<dfControl>();
  engine::GameObject* value = engine::GameObject::Create("Value");
  MenuController::AssignTag(nullptr, control);
  EXPECT_EQ(control->get_Tag(), nullptr);
  MenuController::AssignTag(value, nullptr);
  MenuController::AssignTag(value, control);
  EXPECT_EQ(control->get_Tag(), value);
  // A later missing value leaves the tag as it was.
  MenuController::AssignTag(nullptr, control);
  EXPECT_EQ(control->get_Tag(), value);
  // The control does not keep its tag alive: once the object is gone the tag reads none.
  engine::Object::DestroyImmediate(value);
  EXPECT_EQ(control->get_Tag(), nullptr);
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

namespace {

TEST(MenuHolders, VariantIconsLanguageOffsetsIconListsAndButtonColours) {
  engine::Player player;
  engine::ui::SpriteAtlas atlas("menu");
  atlas.Add("variant_a", nullptr, {0, 0, 8, 8});
  atlas.Add("variant_b", nullptr, {8, 0, 8, 8});
  engine::GameObject* iconObject = engine::GameObject::Create("Variant");
  auto* image = iconObject->AddComponent<engine::ui::Image>();
  auto* icon = iconObject->AddComponent<ToggleIconButton>();
  icon->SetParts(nullptr, nullptr, image, &atlas);
  // Icon A for variant 2 only; 1, 0 and anything else show icon B.
  for (auto [state, sprite] : std::vector<std::pair<int, const char*>>{{2, "variant_b"}, {1, "variant_a"}, {0, "variant_a"}}) {
    SCOPED_TRACE(state);
    icon->SetState(state);
    EXPECT_EQ(image->sprite(), atlas.GetSprite(sprite));
  }

  // Only language code B moves the main page's two objects, by 80 along x, each call again.
  engine::GameObject* mainObject = engine::GameObject::Create("Main");
  auto* button = engine::GameObject::Create("Continue")->AddComponent<engine::ui::Button>();
  auto* second = engine::GameObject::Create("Second")->transform();
  auto* main = mainObject->AddComponent<MainPageView>();
  main->set_ContinueButton(button);
  main->set_SecondObject(second);
  for (auto [code, x] : std::vector<std::pair<std::u16string, float>>{{u"EN", 0.0f}, {u"", 0.0f}, {u"DE", 80.0f}, {u"DE", 160.0f}}) {
    SCOPED_TRACE(x);
    main->ApplyLanguageOffset(code);
    EXPECT_FLOAT_EQ(button->transform()->position().x, x);
    EXPECT_FLOAT_EQ(second->position().x, x);
  }

  // Showing the lists again replaces every old row; empty lists leave none, with the caption.
  engine::GameObject* prefab = engine::GameObject::Create("RowPrefab");
  prefab->AddComponent<IconRow>()->SetParts(prefab->AddComponent<engine::ui::Image>(), &atlas);
  prefab->SetActive(false);
  engine::GameObject* listsObject = engine::GameObject::Create("Lists");
  auto* caption = listsObject->AddComponent<engine::ui::Text>();
  auto* lists = listsObject->AddComponent<IconListsPanel>();
  lists->SetParts(listsObject->transform(), listsObject->transform(), prefab, caption);
  const std::vector<std::u16string> keys = {u"variant_a", u"unknown"};
  lists->Show(&keys, u"first", &keys);
  ASSERT_EQ(lists->get_FirstRows().size(), 2u);
  EXPECT_EQ(lists->get_FirstRows()[0]->get_Image()->sprite(), atlas.GetSprite("variant_a"));
  EXPECT_EQ(lists->get_FirstRows()[1]->get_Image()->sprite(), nullptr);
  EXPECT_TRUE(lists->get_FirstRows()[0]->get_Image()->enabled());
  EXPECT_TRUE(lists->get_FirstRows()[1]->get_Image()->enabled()) << "no sprite: its plain box keeps the key's place";
  const std::vector<std::u16string> none;
  lists->Show(&none, u"second", nullptr);
  EXPECT_TRUE(lists->get_FirstRows().empty());
  EXPECT_TRUE(lists->get_SecondRows().empty());
  EXPECT_EQ(caption->text(), u"second");
  player.Step();
  EXPECT_EQ(listsObject->transform()->childCount(), 0);

  // The follower takes the pressed colour on a press and the normal one after, only while
  // the button is interactable.
  auto* graphic = engine::GameObject::Create("Face")->AddComponent<engine::ui::Image>();
  auto* follower = button->gameObject()->AddComponent<ButtonColorFollower>();
  follower->SetParts(graphic, button);
  follower->OnPointerDown({});
  EXPECT_EQ(graphic->color(), button->colourBlock().pressedColour);
  follower->OnPointerExit({});
  EXPECT_EQ(graphic->color(), button->colourBlock().normalColour);
  button->set_interactable(false);
  follower->OnPointerDown({});
  EXPECT_EQ(graphic->color(), button->colourBlock().normalColour);
}

}  // namespace
