/*
 * Builds real shelter sessions and checks the session manager's household set-up, saved values,
 * game-over rules, seeds, journal camera switch and continued days. Tests of a session call NewRun
 * first to fill the progress store, then build the scene, which creates the session that the
 * checks read. Table tests that build a shelter per row end each row with DropShelter, because
 * StartShelter finds the session by type and could otherwise pick up the old one. Two tests read
 * or write the saved values in memory, while the continue tests go through the save file and the
 * continue flag.
 */
#include "simulation/session_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/binary_stream.h"
#include "session_fixture.h"
#include "engine/render/camera.h"
#include "simulation/event_asset.h"

namespace session_test {
namespace {

using Names = std::vector<std::u16string>;

// The result keeps the list's order, so comparing it with a literal checks order and length as
// well as membership.
Names NamesOf(const CharacterRegistry::List& list) {
  Names out;
  for (const CharacterStats* c : list) out.push_back(c->get_Name());
  return out;
}

// The household list names everyone the variant allows, and those who did not come in are listed
// as dead. With variant 1 and a kit of Dolores and Mary Jane, Timmy is listed third but not
// present, which gives true, true, false, true. Variant 0 lists only the two children, although
// the kit still names Dolores.
TEST_F(SessionFixture, NewGameAddsTheHouseholdByVariant) {
  struct Row {
    const char* name;
    int variant;
    Names main;
    // One flag for each name in main, in the same order.
    std::vector<bool> present;
  };
  const Row rows[] = {
      {"variant 1", 1, {u"Ted", u"Dolores", u"Timmy", u"Mary Jane"}, {true, true, false, true}},
      {"variant 2", 2, {u"Dolores", u"Ted", u"Timmy", u"Mary Jane"}, {true, false, false, true}},
      {"variant 0", 0, {u"Timmy", u"Mary Jane"}, {false, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NewRun({u"Dolores", u"Mary Jane"});
    // Replaces the 1 that NewRun stored, so it has to stand between NewRun and StartShelter, which
    // builds the household from it.
    profile->set_PlayerCharacter(row.variant);
    // Dolores leads the household in this row and is present without a kit entry, while Ted, now
    // missing from the kit, is listed as dead.
    if (row.variant == 2) profile->set_Kit({u"Mary Jane"});
    ASSERT_NE(StartShelter(), nullptr);
    EXPECT_EQ(NamesOf(session->get_Registry().GetList(false)), row.main);
    std::vector<bool> present;
    for (const CharacterStats* c : session->get_Registry().GetList(false)) present.push_back(!c->get_IsDead());
    EXPECT_EQ(present, row.present);
    // The other list holds the same three names whatever the variant is.
    EXPECT_EQ(NamesOf(session->get_Registry().GetList(true)), (Names{u"Stranger", u"Soldier", u"Survivor"}));
    DropShelter();
  }
}

// The count is one bool, four texts, one float, one bool and four integers: 1 + 4 + 1 + 1 + 4 =
// 11.
TEST_F(SessionFixture, TheElevenValuesFollowTheBlocksInTheirOrder) {
  NewRun(FamilyKit());
  ASSERT_NE(StartShelter(), nullptr);
  // This cue goes to slot 0, so its text is the first of the four and its 999 the first of the
  // four integers.
  ASSERT_TRUE(session->QueueCueAExact(u"door", 999));
  // This cue goes to slot 3. Its text is empty, so the 3 that ends the stream is the only trace of
  // it.
  ASSERT_TRUE(session->QueueCueBVariant(u"", 3));
  session->set_NextToggleTime(engine::Time::time() + 4.0f);
  session->set_SideControlLocked(true);
  engine::BinaryWriter writer;
  session->SaveValues(writer);
  // Values carry no names in the stream, so the reads must follow the order of the writes exactly;
  // one read of the wrong type would shift all that come after it.
  engine::BinaryReader reader(writer.data());
  EXPECT_FALSE(*reader.ReadBool());
  EXPECT_EQ(*reader.ReadText(100), u"door");
  EXPECT_EQ(*reader.ReadText(100), u"");
  EXPECT_EQ(*reader.ReadText(100), u"");
  EXPECT_EQ(*reader.ReadText(100), u"");  // an empty cue is still a text
  EXPECT_FLOAT_EQ(*reader.ReadFloat(), 4.0f);  // seconds still to wait
  EXPECT_TRUE(*reader.ReadBool());
  for (int expected : {999, 0, 0, 3}) EXPECT_EQ(*reader.ReadInt32(), expected);
  // Catches a twelfth value, which the reads above would not notice.
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(SessionFixture, ToggleWaitIsSavedAsSecondsLeftAndClamped) {
  NewRun(FamilyKit());
  ASSERT_NE(StartShelter(), nullptr);
  struct Row {
    float offset;
    float saved;
  };
  for (const Row row : {Row{-5.0f, 0.0f}, Row{3.5f, 3.5f}, Row{500.0f, 10.0f}}) {
    SCOPED_TRACE(row.offset);
    // No frame is stepped between this line and the save, so the clock stands still and the
    // seconds left equal the offset: 3.5 stays 3.5, -5 becomes 0 and 500 becomes 10.
    session->set_NextToggleTime(engine::Time::time() + row.offset);
    engine::BinaryWriter writer;
    session->SaveValues(writer);
    engine::BinaryReader reader(writer.data());
    // The bool and the four texts come before the wait, so they are read and dropped to reach it.
    reader.ReadBool();
    for (int i = 0; i < 4; ++i) reader.ReadText(100);
    EXPECT_FLOAT_EQ(*reader.ReadFloat(), row.saved);
  }
}

// A stored wait outside 0..10 seconds (a hand-edited or foreign file) cannot hold the
// journal shut: it is clamped, and a value that is no number at all counts as no wait.
TEST_F(SessionFixture, ALoadedToggleWaitIsClampedToTenSeconds) {
  NewRun(FamilyKit());
  ASSERT_NE(StartShelter(), nullptr);
  struct Row {
    float stored;
    float wait;
  };
  // The four blocks as the game wrote them, once: a load appends to the registry.
  engine::BinaryWriter blocks;
  // Load expects the journal, supplies, registry and events in this order ahead of the eleven
  // values.
  session->get_Presenter()->SaveState(blocks);
  session->get_Supplies().Save(blocks);
  session->get_Registry().Save(blocks);
  session->get_Events().Save(blocks);
  // Infinity compares as larger than 10 and clamps like 500 does. A NaN compares false with
  // everything, so comparing it with the limits cannot settle it, and its row pins the result to
  // 0.
  for (const Row row : {Row{-5.0f, 0.0f}, Row{4.0f, 4.0f}, Row{500.0f, 10.0f},
                        Row{std::numeric_limits<float>::infinity(), 10.0f},
                        Row{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    SCOPED_TRACE(row.stored);
    // Each row appends its values to its own copy, so the blocks stay free of the values of
    // earlier rows.
    engine::BinaryWriter writer = blocks;
    writer.WriteBool(false);
    for (int i = 0; i < 4; ++i) writer.WriteText(u"");
    writer.WriteFloat(row.stored);
    writer.WriteBool(false);
    for (int i = 0; i < 4; ++i) writer.WriteInt32(0);
    engine::BinaryReader reader(writer.data());
    ASSERT_TRUE(session->Load(reader));
    // Load turns the stored seconds back into a point on the current clock; the difference is
    // exact because no frame passes in between.
    EXPECT_FLOAT_EQ(session->get_NextToggleTime() - engine::Time::time(), row.wait);
  }
}

TEST_F(SessionFixture, AnyoneRemainsCountsInactiveOnlyWhenAsked) {
  NewRun({u"Dolores", u"Mary Jane"});
  ASSERT_NE(StartShelter(), nullptr);
  // Only the household is killed. The other list is left as it is, and the false below shows that
  // it does not make anyone remain.
  for (CharacterStats* c : session->get_Registry().GetList(false)) c->Kill(5);
  EXPECT_FALSE(session->AnyoneRemains(false));
  CharacterStats* timmy = Member(u"Timmy");
  // Timmy was not in the kit and was killed above, so his death is cleared first. He is then the
  // only one who can make the answer true.
  timmy->ClearDeath();
  timmy->set_IsInactive(true);
  EXPECT_TRUE(session->AnyoneRemains(false));
  EXPECT_FALSE(session->AnyoneRemains(true));
  timmy->SendAway(3, 3, false, true, false);
  EXPECT_TRUE(session->AnyoneRemains(true));  // away is not gone
}

// Each later row differs from the first in a single condition, so every cause of a game over is
// shown to be enough by itself.
TEST_F(SessionFixture, GameOverTable) {
  struct Row {
    const char* name;
    int mode;
    bool runContinues;
    bool allDead;
    bool over;
  };
  const Row rows[] = {
      {"a running survival game", 4, true, false, false},
      {"mode 3 ends at once", 3, true, false, true},
      {"mode 5 ends at once", 5, true, false, true},
      {"a run that does not continue", 4, false, false, true},
      {"nobody alive", 4, true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NewRun({u"Dolores"});
    // The mode is changed on a copy, which leaves the definition that NewRun loaded as it was.
    auto definition = std::make_shared<GameDefinition>(*profile->get_GameDefinition());
    definition->set_ModeType(row.mode);
    profile->set_GameDefinition(definition);
    ASSERT_NE(StartShelter(), nullptr);
    // Set after the shelter is built, which shows that IsGameOver goes by the flag's value at the
    // time of the call.
    profile->set_RunContinues(row.runContinues);
    if (row.allDead) {
      for (CharacterStats* c : session->get_Registry().GetList(false)) c->Kill(5);
    }
    EXPECT_EQ(session->IsGameOver(), row.over);
    DropShelter();
  }
}

TEST_F(SessionFixture, SeedIsNeverZeroAndTestsInjectTheirOwn) {
  EXPECT_EQ(SessionManager::NextSeed(), 4242);
  // An empty function removes the fixed source from SetUp, so the loop draws from the built-in
  // one. The thousand draws are a sample.
  SessionManager::set_SeedSource({});
  for (int i = 0; i < 1000; ++i) EXPECT_NE(SessionManager::NextSeed(), 0);
}

}  // namespace
}  // namespace session_test

namespace session_test {
namespace {

// The game goes on from its save the way the menu's continue starts it: the shelter
// scene is built again with the progress store's continue flag set.
TEST_F(SessionFixture, AContinuedDayRestoresTheSessionAndNeitherChoosesNorSaves) {
  NewRun(FamilyKit());
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  ASSERT_TRUE(session->QueueCueAExact(u"door", 999));
  ASSERT_TRUE(session->QueueCueBVariant(u"steps", 4));
  session->set_NextToggleTime(engine::Time::time() + 6.0f);
  session->set_SideControlLocked(true);
  ASSERT_TRUE(profile->Save(session));
  FinishSaves();
  // The text, event id and member count are copied out as values, because DropShelter destroys the
  // session they come from.
  const std::u16string body = session->get_Presenter()->get_RawText();
  const EventAsset* event = session->get_Events().get_CurrentEvent();
  const std::u16string eventId = event != nullptr ? event->get_Id() : std::u16string();
  const std::size_t members = session->get_Registry().GetList(false).size();
  DropShelter();

  profile->ClearRunData();
  ASSERT_TRUE(profile->CheckSaveFile());
  profile->set_ContinueSaved(true);
  int saves = 0;
  // FinishSaves has already let the save above be reported, so this counts only saves made after
  // the continue.
  profile->get_Saved().AddListener([&](const std::filesystem::path&) { ++saves; });
  const float loadedAt = engine::Time::time();
  ASSERT_NE(StartShelter(), nullptr);
  EXPECT_FALSE(session->get_IsNewGame());
  EXPECT_EQ(session->get_Cue(0), u"door");
  EXPECT_EQ(session->get_CuePriority(0), 999);
  // Slot 1 was never filled; it stays empty while slots 0 and 3 return, so the cues keep their
  // places.
  EXPECT_EQ(session->get_Cue(1), u"");
  EXPECT_EQ(session->get_Cue(3), u"steps");
  EXPECT_TRUE(session->get_SideControlLocked());
  // The save holds seconds left, so the wait starts again from the load. The tolerance of 0.05 s
  // is three frames at 60 a second.
  EXPECT_NEAR(session->get_NextToggleTime() - loadedAt, 6.0f, 0.05f);
  // A load appends to the registry, so an equal count shows that the household was not added a
  // second time.
  EXPECT_EQ(session->get_Registry().GetList(false).size(), members);
  EXPECT_EQ(profile->get_GameDefinition()->get_ModeType(), 4);  // a blank definition with the saved keys

  ASSERT_TRUE(RunToDayReady());
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(profile->get_ContinueSaved());
  EXPECT_EQ(profile->get_Day(), 1);
  const EventAsset* restored = session->get_Events().get_CurrentEvent();
  EXPECT_EQ(restored != nullptr ? restored->get_Id() : std::u16string(), eventId);  // not chosen again
  EXPECT_EQ(session->get_Presenter()->get_RawText(), body);  // the journal came back, nothing composed anew
}

}  // namespace
}  // namespace session_test

namespace session_test {
namespace {

TEST_F(SessionFixture, WakeSwitchesTheJournalCameraAfterASecond) {
  struct Row {
    engine::CameraClearFlags before;
    engine::CameraClearFlags after;
  };
  for (const Row row : {Row{engine::CameraClearFlags::Nothing, engine::CameraClearFlags::Depth},
                        Row{engine::CameraClearFlags::Skybox, engine::CameraClearFlags::Nothing},
                        Row{engine::CameraClearFlags::SolidColor, engine::CameraClearFlags::Nothing}}) {
    SCOPED_TRACE(static_cast<int>(row.before));
    NewRun(FamilyKit());
    BuildShelterScene();
    engine::Camera* camera = engine::GameObject::Find("JournalCamera")->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    // The scene's camera woke with the session; the routine reads its flags a second later.
    camera->set_clearFlags(row.before);
    // 0.9 s is 54 frames, just short of the second; the next 0.2 s adds 12 and passes it at 66.
    RunFor(0.9f);
    EXPECT_EQ(camera->clearFlags(), row.before);
    RunFor(0.2f);
    EXPECT_EQ(camera->clearFlags(), row.after);
    DropShelter();
  }
}

}  // namespace
}  // namespace session_test

namespace session_test {
namespace {

// What the player sees of a day: the pages, the caption with its entry panel, the
// status texts beside the event, the day's event with its offers and presentation.
struct ShownDay {
  int day = 0;
  std::u16string pages, caption, entry, eventId;
  std::vector<std::u16string> eventTexts, items;
  int presentation = 0;
  // Compares every field, so a new field joins the check by itself, but it must also be filled in
  // Shown and printed in Describe.
  friend bool operator==(const ShownDay&, const ShownDay&) = default;
};

ShownDay Shown(SessionManager& session, ProfileStore& profile) {
  ShownDay shown;
  const JournalView& journal = *session.get_Presenter();
  shown.day = profile.get_Day();
  shown.pages = journal.get_FormattedText();
  shown.caption = journal.get_CaptionText();
  shown.entry = journal.get_EntryName();
  shown.eventTexts = journal.get_EventTexts();
  EventManager& events = session.get_Events();
  shown.presentation = events.get_Presentation();
  // Without a current event the id and items stay empty, so two days without one still compare
  // equal.
  if (const EventAsset* event = events.get_CurrentEvent()) {
    shown.eventId = event->get_Id();
    for (int i = 0; i < event->get_ItemCount(); ++i) shown.items.push_back(*event->GetItem(i));
  }
  return shown;
}

std::string Describe(const ShownDay& d) {
  std::string out = "day " + std::to_string(d.day) + " event " + engine::ToUtf8(d.eventId) + " presentation " +
                    std::to_string(d.presentation) + "\ncaption: " + engine::ToUtf8(d.caption) +
                    "\nentry: " + engine::ToUtf8(d.entry) + "\nitems:";
  for (const auto& i : d.items) out += " " + engine::ToUtf8(i);
  out += "\ntexts:";
  for (const auto& t : d.eventTexts) out += " [" + engine::ToUtf8(t) + "]";
  return out + "\npages: " + engine::ToUtf8(d.pages);
}

// Quitting and continuing brings the day back as it was shown, whatever the generator
// was seeded with when the shelter loaded again: a day cannot be drawn anew that way.
TEST_F(SessionFixture, AContinuedDayShowsWhatTheDayShowedBeforeTheQuit) {
  UseEnglish();
  NewRun(FamilyKit(6, 6));
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  int seed = 1;
  // Each pass continues the day from its save, compares it, then plays on in the loaded session.
  // From day 2 on, the day being saved was itself reached from a continued game.
  for (int day = 1; day <= 12 && !session->get_GameEnded(); ++day) {
    // Nothing here calls Save: the session's own save of the day is the one to be continued, and
    // it must be on the disk before the shelter is dropped.
    FinishSaves();
    const ShownDay before = Shown(*session, *profile);
    SCOPED_TRACE(Describe(before));
    DropShelter();
    profile->ClearRunData();
    ASSERT_TRUE(profile->CheckSaveFile());
    profile->set_ContinueSaved(true);
    // The seed is worked out once, when the lambda is made, so it stays fixed for the whole pass
    // and differs in the next: 2 * 7919 = 15838, then 23757.
    SessionManager::set_SeedSource([s = ++seed * 7919] { return s; });
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    const ShownDay after = Shown(*session, *profile);
    EXPECT_EQ(after, before) << Describe(after);
    // Kept fed, so the days go on to the main events.
    for (CharacterStats* c : session->get_Registry().GetList(false)) {
      if (c->get_IsDead()) continue;
      c->SetStatCFull(true);
      c->SetStatDFull(true);
    }
    ReadToFinalPage();
    EndDay();
    ASSERT_TRUE(RunToDayReady());
  }
}

}  // namespace
}  // namespace session_test
