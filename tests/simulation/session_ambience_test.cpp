/*
 * Exercises the ambience of a running session: queued sound cues, the pulse effect and the
 * activation of a scene prop. Each test starts from a family run whose shelter has already been
 * started. Effects that take time are observed by advancing the simulation in short steps and
 * checking the state between them.
 */
#include <gtest/gtest.h>

#include "framework/settings_manager.h"
#include "ui/controls/df_sprite.h"
#include "world/scene/random_child_activator.h"
#include "session_fixture.h"

namespace session_test {
namespace {

class AmbienceTest : public SessionFixture {
 protected:
  void SetUp() override {
    // The base setup comes first, then the run, then its shelter. A failed assertion here keeps
    // the test body from running on a null session.
    SessionFixture::SetUp();
    NewRun(FamilyKit());
    ASSERT_NE(StartShelter(), nullptr);
  }
};

TEST_F(AmbienceTest, CueSlotsKeepTheHigherPriorityAndPlayingClearsThem) {
  EXPECT_TRUE(session->QueueCueBExact(u"a", 5));
  EXPECT_FALSE(session->QueueCueBExact(u"b", 4));  // lower: the old cue stays
  EXPECT_EQ(session->get_Cue(2), u"a");
  EXPECT_TRUE(session->QueueCueBExact(u"c", 5));  // equal replaces
  EXPECT_EQ(session->get_Cue(2), u"c");
  EXPECT_TRUE(session->QueueCueBVariant(u"v", 5));
  EXPECT_TRUE(session->HasCueB());
  EXPECT_FALSE(session->HasCueA());
  // Playing with false leaves both cues queued; true clears the exact and variant slots together.
  // A leftover priority of 5 would turn away a later cue of 4.
  session->PlayCueB(false);
  EXPECT_TRUE(session->HasCueB());
  session->PlayCueB(true);
  EXPECT_FALSE(session->HasCueB());
  EXPECT_EQ(session->get_CuePriority(2), 0);
  EXPECT_EQ(session->get_CuePriority(3), 0);
}

TEST_F(AmbienceTest, PulsesNeedListenersAndRespectTheEffectsOption) {
  struct Row {
    const char* name;
    bool listen;
    bool effectsOff;
    // One start plus one end gives 2.
    int raised;
  };
  for (const Row row : {Row{"nobody listens", false, false, 0}, Row{"listened", true, false, 2},
                        Row{"effects off", true, true, 0}}) {
    SCOPED_TRACE(row.name);
    int raised = 0;
    // Kept outside the branch so the listeners can be removed at the end of the row.
    engine::Event<>::Token started{}, ended{};
    if (row.listen) {
      started = session->get_Event(SessionEvent::PulseStarted).AddListener([&] { ++raised; });
      ended = session->get_Event(SessionEvent::PulseEnded).AddListener([&] { ++raised; });
    }
    SettingsManager::Instance()->set_Option5(row.effectsOff);
    const bool overlayBefore = session->get_Presenter()->get_OverlayToggled();
    session->StartCoroutine(session->PulseRoutine(1));
    RunFor(0.1f);
    // With raised at 2 the overlay must differ from its earlier state; with 0 it must match.
    EXPECT_EQ(session->get_Presenter()->get_OverlayToggled(), overlayBefore != (row.raised > 0));
    RunFor(0.7f);
    EXPECT_EQ(raised, row.raised);
    EXPECT_EQ(session->get_Presenter()->get_OverlayToggled(), overlayBefore);  // flipped back
    // The callbacks hold a reference to this row's counter, so they must go before it leaves
    // scope.
    if (row.listen) {
      session->get_Event(SessionEvent::PulseStarted).RemoveListener(started);
      session->get_Event(SessionEvent::PulseEnded).RemoveListener(ended);
    }
  }
}

TEST_F(AmbienceTest, ARandomPropStartsTheScenesPathRunner) {
  RandomChildActivator* runner = MakeCrosser();
  Step(3);
  // Its own start ran one pass; let it end, then the ambience starts the next.
  runner->SetRunning(false);
  session->ActivateRandomProp();
  // The runner was stopped just before, so running again shows that the activation started it.
  EXPECT_TRUE(runner->get_Running());
  EXPECT_NE(runner->get_CurrentPath(), nullptr);
}

}  // namespace
}  // namespace session_test
