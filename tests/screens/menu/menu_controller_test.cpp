/*
 * Tests the menu controller inside the real menu scene: switching pages, what Escape does, and the
 * timed sequence that ends in a quit or a scene load. The base fixture loads the scenes and runs
 * 50 ms frames, so waits are exact frame counts. Tests call Settle before sending input, since the
 * input gate opens only after the fade in. Counters on the controller's events and a shared list
 * of panel calls show that things happen once and in the right order.
 */
#include "screens/menu/menu_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "screens/level/input_gate.h"
#include "screens/menu/panel_switch.h"
#include "tests/screens/menu/menu_fixture.h"

namespace {

// A page whose Escape leads where the test says, and a panel that records its calls.
class LinkedPage final : public PanelSwitch {
 public:
  int link = 1;
  int get_LinkedPage() const override { return link; }
};

// The overrides only record and play no tween. Panels can share one list, which keeps the order of
// calls across them; calls must point to it before a method runs.
class RecordingPanel final : public TweenPanel {
 public:
  std::vector<std::string>* calls = nullptr;
  void Show() override { calls->push_back("show"); }
  void Hide() override { calls->push_back("hide"); }
  void Skip() override { calls->push_back("skip"); }
};

class MenuControllerTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    // The base must run first, because it loads the menu and finds the controller the listeners
    // attach to.
    MenuSceneTest::SetUp();
    controller->MenuLeaving.AddListener([this] { ++leaving; });
    controller->ContinueStarting.AddListener([this] { ++continuing; });
    controller->NewGameStarting.AddListener([this] { ++starting; });
  }
  // The page is not in the controller's table; a test adds it with SetPage or makes it current
  // directly.
  LinkedPage* MakeLinkedPage(int link) {
    engine::GameObject* object = engine::GameObject::Create("TestPage");
    auto* page = object->AddComponent<LinkedPage>();
    auto* panel = object->AddComponent<RecordingPanel>();
    panel->calls = &calls;
    page->set_Panel(panel);
    page->link = link;
    return page;
  }
  int leaving = 0;
  int continuing = 0;
  int starting = 0;
  std::vector<std::string> calls;
};

TEST_F(MenuControllerTest, StartShowsTheMainPageSilentlyAndPagesSwitchThroughTheTable) {
  EXPECT_EQ(controller->get_CurrentPage(), controller->GetPage(1));
  Settle();
  for (int index = 1; index <= MenuController::kPageCount; ++index) {
    SCOPED_TRACE(index);
    EXPECT_NE(controller->GetPage(index), nullptr);
  }
  controller->ShowPage(2);
  EXPECT_EQ(controller->get_CurrentPage(), controller->GetPage(2));
  // No page answers to an index outside the table: nothing changes.
  for (int index : {0, 11, -1}) {
    controller->ShowPage(index);
    EXPECT_EQ(controller->get_CurrentPage(), controller->GetPage(2));
  }
  // Page 2 links to page 1, so following the link returns to the main page.
  controller->ShowLinkedPage();
  EXPECT_EQ(controller->get_CurrentPage(), controller->GetPage(1));
}

TEST_F(MenuControllerTest, EscapeFollowsTheLinkedPage) {
  Settle();
  // Linked page 4: the text page's panel is skipped first, then the page is shown.
  LinkedPage* textPage = MakeLinkedPage(1);
  controller->SetPage(4, textPage);
  controller->set_CurrentPage(MakeLinkedPage(4));
  controller->HandleEscape(true);
  // Both pages' panels write to the same list, so one comparison checks the order across the two.
  EXPECT_EQ(calls, (std::vector<std::string>{"skip", "hide", "show"}));
  EXPECT_EQ(controller->get_CurrentPage(), textPage);

  // Linked page 2: the settings are saved (asynchronously) before page 2 shows.
  ASSERT_TRUE(settings->SaveSettings(false) == std::error_code());
  // Reading the file back makes IsLoaded true first; only then does the false after Escape show
  // that a save has begun.
  settings->ReadSettings(SettingsManager::GetSettingsPath(), false);
  ASSERT_TRUE(settings->IsLoaded());
  controller->set_CurrentPage(MakeLinkedPage(2));
  controller->HandleEscape(true);
  EXPECT_FALSE(settings->IsLoaded());  // the asynchronous save began
  EXPECT_EQ(controller->get_CurrentPage(), controller->GetPage(2));

  // Not pressed, or the gate closed: nothing.
  controller->set_CurrentPage(MakeLinkedPage(1));
  // This page links to page 1, so an Escape that got through would change the current page.
  PanelSwitch* before = controller->get_CurrentPage();
  controller->HandleEscape(false);
  controller->get_InputGate()->set_enabled(false);
  controller->HandleEscape(true);
  EXPECT_EQ(controller->get_CurrentPage(), before);
}

TEST_F(MenuControllerTest, EscapeOnTheMainPageQuitsOnce) {
  Settle();
  controller->HandleEscape(true);
  // The leave is already under way, so the second press must not raise MenuLeaving again.
  controller->HandleEscape(true);
  EXPECT_EQ(controller->get_LeaveAction(), MenuController::kQuit);
  EXPECT_EQ(leaving, 1);
  RunFor(3.2);
  EXPECT_TRUE(engine::Application::isQuitRequested());
  // The running time reaches the play-time statistic.
  EXPECT_GT(engine::PlayerPrefs::GetFloat(framework_names::kPlayTimeKey, 0.0f), 4.0f);
  // The request is static and would outlast this test, while another test expects that no quit was
  // requested.
  engine::Application::ClearQuitRequest();
}

TEST_F(MenuControllerTest, AShowingPanelKeepsTheGateClosedUntilItsTweenEnds) {
  Settle();
  controller->ShowPage(2);
  player.Step();
  EXPECT_FALSE(controller->get_InputGate()->enabled());
  controller->HandleEscape(true);
  EXPECT_EQ(controller->get_CurrentPage(), controller->GetPage(2));
  // Ten frames, enough for the show tween to end and the gate to open; the same Escape that was
  // ignored above then leads to page 1.
  RunFor(0.5);
  EXPECT_TRUE(controller->get_InputGate()->enabled());
  controller->HandleEscape(true);
  EXPECT_EQ(controller->get_CurrentPage(), controller->GetPage(1));
}

TEST_F(MenuControllerTest, ContinueRunsTheLeaveSequenceOnTheClock) {
  Settle();
  ScreenFader* fader = engine::Object::FindObjectOfType<ScreenFader>();
  ASSERT_NE(fader, nullptr);
  // A fade of 1 is the resting value once the menu has faded in; a lower value later means the
  // fade out has begun.
  ASSERT_FLOAT_EQ(fader->get_Fade(), 1.0f);
  const float begun = engine::Time::time();
  controller->ContinueGame();
  controller->ContinueGame();
  EXPECT_EQ(leaving, 1);
  EXPECT_EQ(continuing, 1);
  // The checkpoints fall at 0.9, 1.2, 2.8 and 3.1 s. The fade starts between the first two; saving
  // the continue and loading the scene happen between the last two.
  RunFor(0.9);
  EXPECT_FLOAT_EQ(fader->get_Fade(), 1.0f);
  RunFor(0.3);
  EXPECT_LT(fader->get_Fade(), 1.0f);
  RunFor(1.6);
  EXPECT_FALSE(loader->get_IsLoading());
  EXPECT_FALSE(profile->get_ContinueSaved());
  RunFor(0.3);
  // The runs are 18 + 6 + 32 + 6 = 62 frames, or 3.1 s; the tolerance is just over one frame.
  EXPECT_NEAR(engine::Time::time() - begun, 3.1f, 0.06f);
  EXPECT_TRUE(profile->get_ContinueSaved());
  EXPECT_EQ(loader->get_SceneName(), "Shelter");
  EXPECT_TRUE(loader->get_IsLoading());
  EXPECT_EQ(leaving, 1);
}

// One leave at a time: whatever follows a continue, the sequence runs once, as a continue.
TEST_F(MenuControllerTest, NothingElseLeavesWhileAContinueIsUnderWay) {
  // Lambdas without captures convert to plain function pointers, so each gets the controller as
  // its argument.
  const std::vector<std::pair<const char*, void (*)(MenuController&)>> seconds = {
      {"escape on the main page", [](MenuController& c) { c.HandleEscape(true); }},
      {"quit", [](MenuController& c) { c.Quit(); }},
      {"new game", [](MenuController& c) { c.StartNewGame(); }},
      {"confirm", [](MenuController& c) { c.ConfirmStart(); }},
      {"close details", [](MenuController& c) { c.CloseDetails(); }},
  };
  Settle();
  // The profile holds this definition and difficulty 2 before the continue, so the checks after
  // the loop can tell whether a refused new game or confirm changed them.
  auto survival = Definition("survival", {{"modeType", 4}, {"numberFormat", "Shelter"}});
  profile->set_GameDefinition(survival);
  profile->set_Difficulty(2);
  controller->ContinueGame();
  for (const auto& [what, call] : seconds) {
    SCOPED_TRACE(what);
    // No frame runs between these calls, so all five meet the same continue before its wait has
    // advanced.
    call(*controller);
    EXPECT_EQ(controller->get_LeaveAction(), MenuController::kContinue);
    EXPECT_EQ(leaving, 1);
    EXPECT_EQ(starting, 0);
  }
  EXPECT_EQ(profile->get_GameDefinition(), survival.get());
  EXPECT_EQ(profile->get_Difficulty(), 2);
  RunFor(3.2);
  EXPECT_FALSE(engine::Application::isQuitRequested());
  EXPECT_EQ(loader->get_SceneName(), "Shelter");
}

TEST_F(MenuControllerTest, ASettingsChangeReloadsTheMenuOnceAfterAFade) {
  Settle();
  int menuLoads = 0;
  // Counts only loads of the menu scene, so another scene's load cannot distort the result.
  const auto token = engine::SceneManager::sceneLoaded.AddListener([&menuLoads](engine::Scene scene, engine::LoadSceneMode) {
    menuLoads += scene.name() == framework_names::kMenuSceneName ? 1 : 0;
  });
  settings->Changed.Invoke();
  player.Step();
  settings->Changed.Invoke();  // during the wait: already unsubscribed
  // Forty frames cover the wait, the fade and the reload. The fixture's controller was found in
  // the earlier menu, so it is not used after this.
  RunFor(2.0);
  EXPECT_EQ(menuLoads, 1);
  // The event is static and the listener refers to the local menuLoads, so it must be removed
  // before the test returns.
  engine::SceneManager::sceneLoaded.RemoveListener(token);
}

}  // namespace
