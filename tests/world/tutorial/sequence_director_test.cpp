// The guided first level: page timing and skipping, the reminder, the waits and their
// missing targets, the main flow's steps, and the timed try with its restore.
#include "world/tutorial/sequence_director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources.h"
#include "framework/framework_names.h"
#include "framework/localization_table.h"
#include "framework/settings_manager.h"
#include "ui/text/df_language_manager.h"
#include "screens/level/hud_panel.h"
#include "screens/level/marker_tween.h"
#include "tests/support/scripted_input.h"
#include "tests/support/vector_near.h"
#include "tests/world/character/collection_fixture.h"
#include "world/tutorial/tutorial_names.h"

namespace {

namespace names = tutorial_names;
using Pages = SequenceDirector::Pages;

// The director on the collection level, with the manager's presentation events recorded
// with their game times.
class TutorialLevel : public CollectionLevel {
 protected:
  void SetUp() override {
    CollectionLevel::SetUp();
    GameManager::Callback* raised[] = {&manager->Event6,  &manager->Event7,  &manager->Event8, &manager->Event9,
                                       &manager->Event10, &manager->Event11, &manager->Event13, &manager->Event14};
    const int numbers[] = {6, 7, 8, 9, 10, 11, 13, 14};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
      const int event = numbers[i];
      raised[i]->AddListener([this, event] {
        events.push_back(event);
        times.push_back(engine::Time::time());
      });
    }
  }

  // An idle director has started (it knows the scene's items) but runs no flow.
  SequenceDirector* AddDirector(bool idle) {
    auto* director = manager->gameObject()->AddComponent<SequenceDirector>();
    director->set_GameManager(manager);
    if (!idle) return director;
    player.Step();
    director->StopAllCoroutines();
    return director;
  }

  // Game time of the first raise of `event` at or after `from`; -1 when none.
  float FirstAt(int event, float from = 0.0f) const {
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i] == event && times[i] >= from) return times[i];
    return -1.0f;
  }
  int Count(int event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
  void RunSeconds(float seconds) { Run(Frames(seconds)); }

  std::vector<int> events;
  std::vector<float> times;
};

constexpr float kFrame = 1.0f / 60.0f;

TEST_F(TutorialLevel, APageShowsForItsCharactersAndEndsOnTheFirstHalfSecondPollAfter) {
  struct Row {
    const char* language;
    bool characterWrap;
    float due;
  };
  const Row rows[] = {{"spaced", false, 3.0f}, {"wrapped by character", true, 7.5f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    engine::GameObject* object = engine::GameObject::Create("settings");
    auto* settings = object->AddComponent<SettingsManager>();
    settings->SetLanguageCodes({u"EN", u"JA"});
    settings->set_LanguageIndex(row.characterWrap ? 1 : 0);
    ASSERT_EQ(settings->UsesCharacterWrap(), row.characterWrap);
    SequenceDirector* director = AddDirector(true);
    events.clear();
    times.clear();
    float endedAt = -1.0f;
    const float start = engine::Time::time();
    director->StartCoroutine(director->ShowMessages(Pages{std::u16string(40, u'a')}, false, false, nullptr,
                                                    [&] { endedAt = engine::Time::time(); }, false));
    EXPECT_TRUE(director->get_MessageShowing());
    RunSeconds(row.due + 3.0f);
    ASSERT_EQ(events, (std::vector<int>{8, 10, 9, 11})) << "begin, page, end, hidden";
    EXPECT_EQ(manager->get_MessageA(), std::u16string(40, u'a')) << "no table: the key itself";
    EXPECT_NEAR(times[2] - start, row.due, kFrame * 1.5f);
    EXPECT_NEAR(endedAt - times[2], 1.0f, kFrame * 1.5f) << "a second after the pages end";
    EXPECT_FALSE(director->get_MessageShowing());
    engine::Object::DestroyImmediate(director);
    engine::Object::DestroyImmediate(object);
  }
}

TEST_F(TutorialLevel, HoldingASkipButtonOnTwoPollsInARowSkipsThePage) {
  test_support::ScriptedInput input(player);
  SequenceDirector* director = AddDirector(true);
  const float start = engine::Time::time();
  // 400 characters: 30 s unless skipped.
  director->StartCoroutine(director->ShowMessages(Pages{std::u16string(400, u'a'), u"next"}, false, false, nullptr,
                                                  nullptr, false));
  RunSeconds(0.25f);
  input->PressButton(names::kSkipButtonA);
  RunSeconds(0.5f);  // held through the poll at 0.5 s only
  input->ReleaseButton(names::kSkipButtonA);
  RunSeconds(0.5f);  // the poll at 1.0 s sees nothing: the count starts again
  input->PressButton(names::kSkipButtonB);
  RunSeconds(1.0f);  // polls at 1.5 s and 2.0 s
  input->ReleaseButton(names::kSkipButtonB);
  const float second = FirstAt(10, start + 0.1f);
  ASSERT_GT(second, 0.0f) << "the second page showed";
  EXPECT_NEAR(second - start, 2.0f, kFrame * 1.5f);
  EXPECT_EQ(manager->get_MessageA(), u"next");
}

TEST_F(TutorialLevel, TheReminderComesOnTheSixteenthPollWithoutPagesOnScreen) {
  MakeItem(u"radio", {10, 0, 0});
  struct Row {
    const char* what;
    int introCharacters;
    float hintAfter;
  };
  // A 30-character introduction shows 2.25 s, ends on the poll at 2.5 s and keeps
  // the lock a second longer: the wait's polls at 1, 2 and 3 s do not count.
  const Row rows[] = {{"no introduction", 0, 16.0f}, {"under an introduction", 30, 19.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SequenceDirector* director = AddDirector(true);
    events.clear();
    times.clear();
    const float start = engine::Time::time();
    if (row.introCharacters > 0)
      director->StartCoroutine(director->ShowMessages(Pages{std::u16string(static_cast<std::size_t>(row.introCharacters), u'i')},
                                                      false, false, nullptr, nullptr, false));
    director->StartCoroutine(
        director->WaitForPickup(u"pick", u"radio", {u"done"}, {u"hint"}, {}, SequenceDirector::kReminderInterval));
    RunSeconds(row.hintAfter + 0.5f);
    const float hint = FirstAt(8, start + 0.5f);
    ASSERT_GT(hint, 0.0f);
    EXPECT_NEAR(hint - start, row.hintAfter, kFrame * 1.5f);
    EXPECT_EQ(manager->get_MessageA(), u"hint");
    EXPECT_EQ(director->get_CurrentTarget(), engine::GameObject::Find("radio"));
    engine::Object::DestroyImmediate(director);
  }
}

TEST_F(TutorialLevel, WaitsSucceedOnWhatTheyWatchAndSkipTheStepWhenItsTargetIsMissing) {
  MakeMarker({0, 0, 0});
  ItemData* radio = MakeItem(u"radio", {10, 0, 0});
  ItemData* soup = MakeItem(u"soup", {12, 0, 0});
  engine::GameObject* zoneObject = engine::GameObject::Create("Hall");
  zoneObject->transform()->set_position({0, 0, 20});
  auto* sphere = zoneObject->AddComponent<engine::SphereCollider>();
  sphere->set_radius(1.0f);
  sphere->set_isTrigger(true);
  zoneObject->AddComponent<MarkerTween>();

  struct Row {
    const char* what;
    std::function<engine::Routine(SequenceDirector*)> wait;
    std::function<void()> act;
    bool succeeds;
  };
  const Row rows[] = {
      {"zone: the character walks in",
       [](SequenceDirector* d) { return d->WaitForZone(u"walk", "Hall", {u"ok"}, {}, 15.0f); },
       [this] { controllerCollider->Move({0, 0, 20}); }, true},
      {"zone: no such zone", [](SequenceDirector* d) { return d->WaitForZone(u"walk", "Cellar", {u"ok"}, {}, 15.0f); },
       [] {}, false},
      {"pick-up by item id", [](SequenceDirector* d) { return d->WaitForPickup(u"pick", u"radio", {u"ok"}, {}, {}, 15.0f); },
       [this, radio] { carrier->TryAdd(radio); }, true},
      {"pick-up by object name", [](SequenceDirector* d) { return d->WaitForPickup(u"pick", {}, {u"ok"}, {}, "soup", 15.0f); },
       [this, soup] { carrier->TryAdd(soup); }, true},
      {"pick-up: no such item", [](SequenceDirector* d) { return d->WaitForPickup(u"pick", u"axe", {u"ok"}, {}, {}, 15.0f); },
       [] {}, false},
      {"delivered by name", [](SequenceDirector* d) {
         return d->WaitForDelivered(u"deliver", -1, std::vector<std::u16string>{u"radio", u"soup"}, {u"ok"}, {}, 15.0f);
       },
       [this, radio, soup] { registry->AddRange({soup, radio}); }, true},
      {"delivered: an empty name list counts", [](SequenceDirector* d) {
         return d->WaitForDelivered(u"deliver", 2, std::vector<std::u16string>{}, {u"ok"}, {}, 15.0f);
       },
       [this, radio, soup] { registry->AddRange({radio, soup}); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    registry->TrimTo(0);
    carrier->ClearSlots();
    character->transform()->set_position({0, 0, 0});
    Settle();
    SequenceDirector* director = AddDirector(true);
    director->ExecuteStep(0);
    EXPECT_TRUE(director->get_Busy()) << "a step number outside 1 .. 15 only sets busy";
    events.clear();
    director->StartCoroutine(row.wait(director));
    RunSeconds(4.0f);
    EXPECT_EQ(director->get_Busy(), row.succeeds) << "waiting until the act; a missing target ends the step at once";
    row.act();
    RunSeconds(6.0f);
    EXPECT_FALSE(director->get_Busy());
    EXPECT_EQ(Count(13), 1) << "the instruction showed";
    EXPECT_EQ(Count(14), 1) << "and hid";
    EXPECT_EQ(FirstAt(10) >= 0.0f, row.succeeds) << "the after-pages only on success";
    engine::Object::DestroyImmediate(director);
  }
}

TEST_F(TutorialLevel, TheMainFlowRunsItsTwelveStepsInOrder) {
  HudPanel* hud = engine::GameObject::Create("hud")->AddComponent<HudPanel>();
  hud->set_Counter(5);
  MakeMarker({0, 0, 0});
  Settle();
  // Nine delivered, step 10's three among them; delivered items have left the house, so
  // the pick-up steps find nothing to wait for and are skipped, as are the zone steps.
  std::vector<ItemData*> delivered;
  for (const char16_t* id : {u"soup", u"water", u"flashlight", u"a", u"b", u"c", u"d", u"e", u"f"}) {
    delivered.push_back(MakeItem(id, {30, 0, 0}));
    delivered.back()->gameObject()->SetActive(false);
  }
  registry->AddRange(delivered);
  SequenceDirector* director = AddDirector(false);
  director->set_SecondsPerCharacter(0.001f);
  // Steps whose target is missing end in the frame they begin: they are seen by the
  // instruction they show; the others by the frame.
  std::vector<int> steps;
  auto note = [&] {
    if (steps.empty() || steps.back() != director->get_CurrentStep()) steps.push_back(director->get_CurrentStep());
  };
  manager->Event13.AddListener(note);
  float collectingSince = -1.0f;
  for (int frame = 0; frame < Frames(400.0f); ++frame) {
    if (director->get_CurrentStep() == 15 && collectingSince >= 0.0f && !manager->get_IsCollecting()) break;
    player.Step();
    note();
    if (manager->get_IsCollecting() && collectingSince < 0.0f) collectingSince = engine::Time::time();
    if (collectingSince >= 0.0f && engine::Time::time() - collectingSince > 2.0f) hud->set_Counter(0);
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 14, 15}));
  ASSERT_GT(collectingSince, 0.0f);
  EXPECT_GE(FirstAt(6), 0.0f) << "step 1 turns the focus on";
  EXPECT_LT(FirstAt(6), collectingSince);
  const float off = FirstAt(7);
  EXPECT_TRUE(off < 0.0f || off >= collectingSince) << "and no step turns it off (only the try's hints may)";
  EXPECT_FALSE(manager->get_IsCollecting()) << "the end sequence began";
  EXPECT_TRUE(motor->get_Stopped()) << "the character stays stopped after the try";
  EXPECT_TRUE(director->get_Busy()) << "nothing clears busy after step 15";
  for (const std::u16string_view name : {std::u16string_view(u"zone TutorialZoneHall"), std::u16string_view(u"item map")})
    EXPECT_NE(std::find(director->get_MissingNames().begin(), director->get_MissingNames().end(), name),
              director->get_MissingNames().end());
}

// One timed try: `delivered` items in the registry when the clock runs out, the character
// in the drop-off zone or not; two items were delivered before the try began.
class TimedTry : public TutorialLevel {
 protected:
  void SetUp() override {
    TutorialLevel::SetUp();
    hud = engine::GameObject::Create("hud")->AddComponent<HudPanel>();
    MakeMarker({0, 0, 0});
    Settle();
    for (int i = 0; i < 12; ++i) items.push_back(MakeItem(engine::ToUtf16("item" + std::to_string(i)).c_str(), {20, 0, 0}));
    registry->AddRange({items[0], items[1]});
  }

  // Starts the try (as step 14 does, busy), delivers up to `delivered` in all (the items
  // leave the house), takes one more in hand, walks away unless `inZone`, and lets the
  // clock run out after 1.5 s.
  void Play(SequenceDirector* director, int delivered, bool inZone) {
    hud->set_Counter(3);
    director->ExecuteStep(0);
    director->StartTimedCollection();
    EXPECT_TRUE(manager->get_IsCollecting());
    EXPECT_FALSE(motor->get_Stopped());
    for (int i = registry->get_Count(); i < delivered; ++i) {
      registry->AddRange({items[static_cast<std::size_t>(i)]});
      items[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
    }
    carrier->TryAdd(items[11]);
    if (!inZone) controllerCollider->Move({0, 0, 8});
    RunWatching(1.5f);
    hud->set_Counter(0);
  }
  // Runs, noting every page text shown.
  void RunWatching(float seconds) {
    for (int frame = 0; frame < Frames(seconds); ++frame) {
      player.Step();
      const std::u16string& text = manager->get_MessageA();
      if (text != lastSeen) shown.push_back(lastSeen = text);
    }
  }
  bool Shown(const std::u16string& text) const { return std::find(shown.begin(), shown.end(), text) != shown.end(); }

  HudPanel* hud = nullptr;
  std::vector<ItemData*> items;
  std::vector<std::u16string> shown;
  std::u16string lastSeen;
};

TEST_F(TimedTry, NineDeliveredWithTheCharacterInTheZoneWinsAndAnythingLessIsTriedAgain) {
  struct Row {
    int delivered;
    bool inZone;
    bool wins;
  };
  const Row rows[] = {{8, true, false}, {9, false, false}, {9, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.delivered << (row.inZone ? " in the zone" : " outside"));
    SequenceDirector* director = AddDirector(true);
    director->set_SecondsPerCharacter(0.001f);
    const engine::Vector3 start = character->transform()->position();
    shown.clear();
    lastSeen = manager->get_MessageA();
    Play(director, row.delivered, row.inZone);
    RunWatching(3.0f);
    EXPECT_TRUE(motor->get_Stopped()) << "stopped when the time is up";
    EXPECT_EQ(director->get_Busy(), !row.wins);
    RunWatching(11.0f);
    EXPECT_EQ(Shown(director->nineItemsHint.front()), row.delivered >= 9) << "the nine-items hint";
    EXPECT_EQ(Shown(director->retryPages.front()), !row.wins) << "the retry pages";
    if (row.wins) {
      EXPECT_EQ(director->get_CurrentStep(), 0) << "no step runs again";
    } else {
      EXPECT_EQ(director->get_CurrentStep(), 14) << "the try begins again through step 14";
      // Back to the try's start: the two delivered before it (not a fixed four), the
      // items taken during it in the house again, the hands empty, the character back.
      EXPECT_EQ(registry->get_Count(), 2);
      for (int i = 2; i < row.delivered; ++i)
        EXPECT_TRUE(items[static_cast<std::size_t>(i)]->gameObject()->activeSelf()) << i;
      EXPECT_TRUE(carrier->IsEmpty());
      test::ExpectNear(character->transform()->position(), start, 1e-3f);
    }
    engine::Object::DestroyImmediate(director);
    registry->TrimTo(2);
    for (ItemData* item : items) item->gameObject()->SetActive(true);
    carrier->ClearSlots();
    character->transform()->set_position(start);
    Settle();
  }
}

// A try that began outside the drop-off zone and failed inside it puts the character
// back outside: it has left the zone (the zone's left event, the controller's state),
// so the character no longer delivers there until it walks in again.
TEST_F(TimedTry, TheRestoreAfterAFailureLeavesTheDropOffZone) {
  character->transform()->set_position({0, 0, -8});
  Settle();
  ASSERT_FALSE(controller->get_IsInDropZone());
  int left = 0;
  manager->get_DropZoneLeft().AddListener([&left] { ++left; });
  SequenceDirector* director = AddDirector(true);
  director->set_SecondsPerCharacter(0.001f);
  hud->set_Counter(3);
  director->ExecuteStep(0);
  director->StartTimedCollection();
  controllerCollider->Move({0, 0, 8});
  ASSERT_TRUE(controller->get_IsInDropZone());
  RunWatching(1.5f);
  hud->set_Counter(0);
  RunWatching(14.0f);
  ASSERT_EQ(director->get_CurrentStep(), 14) << "the try failed and begins again";
  test::ExpectNear(character->transform()->position(), {0, 0, -8}, 1e-3f);
  EXPECT_FALSE(controller->get_IsInDropZone());
  EXPECT_EQ(left, 1);
}

// Every key the guided level shows has a text of its own in each shipped language.
TEST(TutorialTexts, EveryPageAndInstructionKeyHasATextInEachLanguage) {
  engine::Player player;
  auto table = engine::Resources::Load<engine::TextAsset>(framework_names::kLanguageTableAsset);
  ASSERT_NE(table, nullptr);
  engine::GameObject::Create("gui")->AddComponent<dfLanguageManager>();
  LocalizationTable texts;
  texts.set_DataFile(table);
  const SequenceDirector director;
  std::vector<std::u16string> keys;
  for (const Pages* pages :
       {&director.step1Pages,  &director.step2Intro,  &director.step2After,    &director.step2Hint,
        &director.step3Intro,  &director.step3After,  &director.step3Hint,     &director.step4Intro,
        &director.step4After,  &director.step4Hint,   &director.step5Intro,    &director.step5After,
        &director.step5Hint,   &director.step6Intro,  &director.step6After,    &director.step6Hint,
        &director.step7Intro,  &director.step7After,  &director.step7Hint,     &director.step8Pages,
        &director.step9Intro,  &director.step9After,  &director.step9Hint,     &director.step10After,
        &director.step10Hint,  &director.step11Intro, &director.step11After,   &director.step11Hint,
        &director.step12Intro, &director.step12After, &director.step12Hint,    &director.step13Intro,
        &director.step13After, &director.step13Hint,  &director.step14Pages,   &director.retryPages,
        &director.nineItemsHint, &director.lastSecondsHint, &director.step15Pages})
    keys.insert(keys.end(), pages->begin(), pages->end());
  for (const std::u16string_view key :
       {names::kInstructionStep2, names::kInstructionStep3, names::kInstructionStep4, names::kInstructionStep5,
        names::kInstructionStep6, names::kInstructionStep7, names::kInstructionStep9, names::kInstructionStep10,
        names::kInstructionStep11, names::kInstructionStep12, names::kInstructionStep14})
    keys.emplace_back(key);
  for (const char16_t* language : {u"EN", u"DE"}) {
    SCOPED_TRACE(engine::ToUtf8(language));
    ASSERT_TRUE(texts.ApplyLanguage(language));
    for (const std::u16string& key : keys) EXPECT_NE(texts.GetText(key), key) << engine::ToUtf8(key);
  }
}

}  // namespace
