#include "simulation/event_effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/text/utf16.h"
#include "framework/achievement_store.h"
#include "framework/audio_manager.h"
#include "framework/sound_library.h"
#include "framework/settings_manager.h"
#include "session_fixture.h"
#include "simulation/text_variant_pool.h"
#include "simulation/session_names.h"
#include "ui/controls/df_sprite.h"
#include "world/paths/waypoint_path.h"
#include "world/scene/random_child_activator.h"

namespace session_test {
namespace {

class EventEffectTest : public SessionFixture {
 protected:
  // Runs the effect as its owner does: when it may not run, its last text stands in.
  bool Tap(EventEffect& effect, bool primary = true) {
    if (!effect.CanRun(primary)) return false;
    effect.Execute(title, body);
    return true;
  }
  std::u16string title, body;
};

TEST_F(EventEffectTest, LimitsPerDayInTotalAndByKindOfInteraction) {
  profile->set_Day(4);
  EventEffect fresh;
  EXPECT_TRUE(Tap(fresh));
  EXPECT_TRUE(Tap(fresh));
  EXPECT_FALSE(Tap(fresh, false));

  EventEffect secondary;
  secondary._onPrimary = false;
  EXPECT_FALSE(Tap(secondary, true));
  EXPECT_TRUE(Tap(secondary, false));

  EventEffect daily;
  daily._perDayLimit = 2;
  EXPECT_TRUE(Tap(daily));
  EXPECT_TRUE(Tap(daily));
  EXPECT_FALSE(Tap(daily));
  profile->set_Day(5);
  EXPECT_TRUE(Tap(daily));
  EXPECT_EQ(daily.get_RunsToday(), 1);
  EXPECT_EQ(daily.get_RunCount(), 3);

  EventEffect total;
  total._totalLimit = 3;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Tap(total));
  EXPECT_FALSE(Tap(total));

  EventEffect disabled;
  disabled._enabled = false;
  EXPECT_FALSE(Tap(disabled));
}

TEST_F(EventEffectTest, TheCooldownBeforeARunDelaysTheNext) {
  EventEffect effect;
  effect.set_Cooldown(1.0f);
  EXPECT_TRUE(Tap(effect));
  EXPECT_FALSE(Tap(effect));
  RunFor(1.1f);
  EXPECT_TRUE(Tap(effect));
  // A wrong argument count does nothing but still counts the run.
  EventEffect wrong;
  wrong._type = EventEffectType::ShowObject;
  wrong._arguments = {u"only one"};
  EXPECT_TRUE(Tap(wrong));
  EXPECT_EQ(wrong.get_RunCount(), 1);
}

TEST_F(EventEffectTest, RandomTextNeverRepeatsAndAPoolThatCanOnlyRepeatGivesTheLastText) {
  auto pool = std::make_shared<TextVariantPool>();
  for (const char16_t* key : {u"first", u"second", u"third"}) pool->AddEntry(TextVariant(key));
  EventEffect effect;
  effect._type = EventEffectType::RandomText;
  effect._textPool = pool.get();
  std::u16string previous;
  std::set<std::u16string> seen;
  for (int i = 0; i < 30; ++i) {
    body.clear();
    ASSERT_TRUE(Tap(effect));
    EXPECT_NE(body, previous);
    EXPECT_EQ(body, effect.get_LastText());
    previous = body;
    seen.insert(body);
  }
  EXPECT_EQ(seen.size(), 3u);

  // One entry: the second run has nothing new to say and draws nothing.
  auto single = std::make_shared<TextVariantPool>();
  single->AddEntry(TextVariant(u"only"));
  EventEffect lone;
  lone._type = EventEffectType::RandomText;
  lone._textPool = single.get();
  body.clear();
  ASSERT_TRUE(Tap(lone));
  EXPECT_EQ(body, u"only");
  const auto before = engine::Random::state();
  body.clear();
  ASSERT_TRUE(Tap(lone));
  EXPECT_EQ(body, u"only");
  EXPECT_EQ(engine::Random::state(), before);
  // No pool, or an empty one: no text.
  EventEffect none;
  none._type = EventEffectType::RandomText;
  body.clear();
  ASSERT_TRUE(Tap(none));
  EXPECT_EQ(body, u"");
}

TEST_F(EventEffectTest, DaySoundsRecordEachTripleOnceAndUnlockWhenAllWereHeard) {
  AchievementStore& store = SettingsManager::Instance()->get_Achievements();
  EventEffect effect;
  effect._type = EventEffectType::DaySound;
  effect._arguments = {u"default", u"s1", u"2", u"1", u"s2", u"3", u"2"};
  profile->set_Day(6);
  ASSERT_TRUE(Tap(effect));  // run 1 of day 6: s1 (day divisible by 2)
  EXPECT_TRUE(store.IsDigitFlagSet(EventEffect::kDaySoundCounterKey, 0));
  EXPECT_FALSE(store.IsDigitFlagSet(EventEffect::kDaySoundCounterKey, 1));
  EXPECT_FALSE(store.IsAchievementUnlocked(EventEffect::kDaySoundAchievement));
  ASSERT_TRUE(Tap(effect));  // run 2: s2 (divisible by 3)
  EXPECT_TRUE(store.PrefEquals(EventEffect::kDaySoundCounterKey, 11));
  EXPECT_TRUE(store.IsAchievementUnlocked(EventEffect::kDaySoundAchievement));
  ASSERT_TRUE(Tap(effect));  // run 3: the default, nothing recorded
  EXPECT_TRUE(store.PrefEquals(EventEffect::kDaySoundCounterKey, 11));
  // Numbers that do not parse make a triple not match.
  EventEffect broken;
  broken._type = EventEffectType::DaySound;
  broken._arguments = {u"default", u"s1", u"two", u"1"};
  EXPECT_TRUE(Tap(broken));
}

TEST_F(EventEffectTest, ShowObjectReadsTheWordsInAnyCaseAndStatusTextSkipsAHealthyCharacter) {
  NewRun(FamilyKit());
  ASSERT_NE(StartShelter(), nullptr);
  auto* control = engine::GameObject::Create("ShownByEffect")->AddComponent<dfSprite>();
  control->Hide();
  EventEffect show;
  show._type = EventEffectType::ShowObject;
  show._arguments = {u"ShownByEffect", u"  TRUE "};
  EXPECT_TRUE(Tap(show));
  EXPECT_TRUE(control->get_IsVisible());
  show._arguments[1] = u"false";
  EXPECT_TRUE(Tap(show));
  EXPECT_FALSE(control->get_IsVisible());
  EventEffect status;
  status._type = EventEffectType::CharacterStatusText;
  status._arguments = {u"Ted"};
  body.clear();
  EXPECT_TRUE(Tap(status));
  EXPECT_EQ(body, u"");
  CharacterStats* ted = session->get_Registry().FindByName(u"Ted", false);
  ASSERT_NE(ted, nullptr);
  ted->set_IsLowB(true);
  EXPECT_TRUE(Tap(status));
  EXPECT_NE(body.find(EventEffect::kStatusKeys[5][0]), std::u16string::npos);
}

// The effect stops the sound of the scene's path runner and leaves its pass going, with
// the runner's own sound or the default one, on separate paths or one path for both sides.
TEST_F(EventEffectTest, StopActivatorSoundSilencesTheScenesPathRunner) {
  EventEffect stop;
  stop._type = EventEffectType::StopActivatorSound;
  // With no runner in the scene there is nothing to stop.
  EXPECT_TRUE(Tap(stop));

  struct Row {
    const char* label;
    std::u16string_view sound;  // empty: the runner's default sound, from a library of its own
    bool sharedPath;            // one inactive path serves the mirrored and the plain set
  };
  // The shipped library's row first: the default sound's row installs a library of its own.
  const Row rows[] = {
      {"a shipped sound, one shared path", session_names::kClickSound, true},
      {"the default sound, a path per side", {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    RandomChildActivator* runner = nullptr;
    if (row.sound.empty()) {
      auto library = std::make_shared<SoundLibrary>();
      // The runner plays its sound by clip name.
      library->AddSound(SoundEntry(
          engine::AudioClip::Create(engine::ToUtf8(RandomChildActivator::kDefaultSoundName), 4.0f), u"pass"));
      AudioManager::Instance()->SetLibrary(library, 1, false);
      runner = MakeCrosser();
    } else {
      auto* object = engine::GameObject::Create("runner");
      object->SetActive(false);
      object->AddComponent<dfSprite>();
      runner = object->AddComponent<RandomChildActivator>();
      auto* path = engine::GameObject::Create("path")->AddComponent<WaypointPath>();
      path->CreateNode({0, 0, 0});
      path->CreateNode({10, 0, 0});
      path->gameObject()->SetActive(false);
      runner->mirroredPaths = {path};
      runner->plainPaths = {path};
      runner->soundName = std::u16string(row.sound);
      object->SetActive(true);
    }
    Step();
    ASSERT_TRUE(runner->get_Running());
    // The pass's sound is under way while the manager tracks it.
    engine::AudioSource* source = runner->get_SoundSource();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->isPlaying());
    auto tracked = [source] {
      for (const PlayRecord& record : AudioManager::Instance()->GetTracked()) {
        if (record.source && record.source.get() == source) return true;
      }
      return false;
    };
    ASSERT_TRUE(tracked());
    EXPECT_TRUE(Tap(stop));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(tracked());
    // The pass itself goes on; only its sound is gone.
    EXPECT_TRUE(runner->get_Running());
    engine::Object::DestroyImmediate(runner->gameObject());
  }
}

}  // namespace
}  // namespace session_test
