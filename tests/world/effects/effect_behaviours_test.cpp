// The small effect components: tidying, fading, delayed particles, drifting, turning and
// orbiting, the one-off spin and swing, the platform's pixel-perfect switch and the
// debug link.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "effects_fixture.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_pass.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "ui/support/ui_test_scene.h"
#include "world/effects/destroy_when_childless.h"
#include "world/effects/light_fade.h"
#include "world/effects/link_button.h"
#include "world/effects/orbit_rotator.h"
#include "world/effects/particle_auto_destruct.h"
#include "world/effects/particle_delayed_play.h"
#include "world/effects/pixel_perfect_platform_settings.h"
#include "world/effects/quarter_turn_rotator.h"
#include "world/effects/random_direction_mover.h"
#include "world/effects/random_rotation.h"
#include "world/effects/rigidbody_spinner.h"
#include "world/effects/spinner.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Exercises small, independent effect components by building each on a fresh object, running
// simulated time and reading back transforms, lights, particles or object lifetime. Components
// that read their settings on waking are put on an inactive object, configured and then switched
// on; others are configured after being added but before the first frame. Tests in which an object
// may be destroyed hold it through an engine::Ref, which turns false when the object goes. Shared
// state, such as the orbit switch, the GUI and the log echo, is put back by the test that changes
// it.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A one-shot effect that emits for `duration` and whose particles then live `lifetime`.
GameObject* OneShotEffect(float duration, float lifetime, bool onlyDeactivate) {
  GameObject* effect = GameObject::Create("effect");
  // The object stays inactive while it is put together, so the particle system and the tidier wake
  // only once their settings are in place.
  effect->SetActive(false);
  auto* system = effect->AddComponent<engine::ParticleSystem>();
  system->set_loop(false);
  system->set_duration(duration);
  system->set_startLifetime(lifetime);
  system->set_playOnAwake(true);
  effect->AddComponent<ParticleAutoDestruct>()->onlyDeactivate = onlyDeactivate;
  effect->SetActive(true);
  return effect;
}

class EffectBehaviours : public EffectsWorld {};

TEST_F(EffectBehaviours, AParticleTidierLooksEveryHalfSecondAndRemovesOrDeactivatesItsObject) {
  for (const bool onlyDeactivate : {false, true}) {
    SCOPED_TRACE(onlyDeactivate ? "deactivates" : "destroys");
    // Particles gone after 1.2 s: alive at the looks at 0.5 and 1.0, gone at 1.5.
    const engine::Ref<GameObject> effect(OneShotEffect(0.2f, 1.0f, onlyDeactivate));
    // At 1.3 s the particles are dead but the next look is still to come, so the object must
    // remain. The further 0.25 s reaches 1.55 and passes the look at 1.5.
    RunFor(1.3f);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->GetComponent<engine::ParticleSystem>()->IsAlive(true));
    EXPECT_TRUE(effect->activeSelf());
    RunFor(0.25f);
    if (onlyDeactivate) {
      ASSERT_TRUE(effect);
      EXPECT_FALSE(effect->activeSelf());
      // Active again, it plays and tidies itself again.
      effect->SetActive(true);
      EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->isPlaying());
      // The looks start again with the enable, so the same 1.55 s is enough for the second run.
      RunFor(1.55f);
      EXPECT_FALSE(effect->activeSelf());
    } else {
      EXPECT_FALSE(effect);
    }
  }
  // Without a particle system there is nothing to wait for: the object stays.
  GameObject* bare = GameObject::Create("bare");
  bare->AddComponent<ParticleAutoDestruct>();
  const engine::Ref<GameObject> kept(bare);
  RunFor(2.0f);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(kept->activeSelf());
}

TEST_F(EffectBehaviours, ALightFadeWaitsDarkThenDimsLinearlyFromItsWakingIntensity) {
  GameObject* object = GameObject::Create("flash");
  // The fade takes its start intensity from the light on waking, so the light has to be set to 3
  // before the object becomes active.
  object->SetActive(false);
  auto* light = object->AddComponent<engine::Light>();
  light->set_intensity(3.0f);
  auto* fade = object->AddComponent<LightFade>();
  fade->delay = 0.5f;
  fade->duration = 2.0f;
  fade->targetIntensity = 0.0f;
  object->SetActive(true);
  EXPECT_FLOAT_EQ(fade->startIntensity, 3.0f);
  EXPECT_FALSE(light->enabled());
  RunFor(0.25f);
  EXPECT_FALSE(light->enabled());
  // Half of the 0.5 s delay is over, which leaves 0.25 s or 15 frames at 60 a second. The cap of
  // 60 ends the loop if the light stays dark.
  int dark = 0;
  while (!light->enabled() && dark < 60) {
    Frames();
    ++dark;
  }
  EXPECT_NEAR(dark, 15, 1);
  // The first faded frame writes the start intensity exactly.
  Frames();
  EXPECT_EQ(light->intensity(), 3.0f);
  RunFor(1.0f);
  // One second into a two-second fade half is left: 3 * (1 - 1 / 2) = 1.5.
  EXPECT_NEAR(light->intensity(), 1.5f, 0.05f);
  RunFor(1.1f);
  // Once the time is up, the light keeps the last value written during the fade. That value is
  // above zero but no more than one frame's step, which is 3 over 120 frames or 0.025.
  EXPECT_GT(light->intensity(), 0.0f);
  EXPECT_LE(light->intensity(), 3.0f / 120.0f + 1e-4f);
}

TEST_F(EffectBehaviours, ALightFadeEndsByRemovingItsObjectOnlyWhenAsked) {
  struct Row {
    const char* name;
    float duration;
    bool destroyAtEnd;
    int frames;
    bool alive;
    float intensity;
  };
  // A one-second fade is 60 frames, and the second row allows two more for the removal. With no
  // duration the light is left at 3, unless the object is to be destroyed, in which case a single
  // frame is enough.
  const Row rows[] = {
      {"fade kept", 1.0f, false, 90, true, 0.0f},
      {"fade removed the frame after it ends", 1.0f, true, 62, false, 0.0f},
      {"no duration, removed at once", 0.0f, true, 1, false, 0.0f},
      {"no duration, no fade at all", 0.0f, false, 30, true, 3.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* object = GameObject::Create("flash");
    object->SetActive(false);
    auto* light = object->AddComponent<engine::Light>();
    light->set_intensity(3.0f);
    auto* fade = object->AddComponent<LightFade>();
    fade->duration = row.duration;
    fade->destroyAtEnd = row.destroyAtEnd;
    object->SetActive(true);
    const engine::Ref<GameObject> kept(object);
    Frames(row.frames);
    ASSERT_EQ(static_cast<bool>(kept), row.alive);
    // The light belongs to the object, so its pointer may be read only while the object is still
    // there.
    if (row.alive) {
      EXPECT_NEAR(light->intensity(), row.intensity, 3.0f / 60.0f + 1e-4f);
    }
    if (kept) engine::Object::DestroyImmediate(object);
  }
}

TEST_F(EffectBehaviours, DelayedParticlesStartTogetherOneFrameAfterEachEnable) {
  GameObject* root = GameObject::Create("burst");
  auto* own = root->AddComponent<engine::ParticleSystem>();
  GameObject* child = GameObject::Create("sparks", root->transform());
  auto* sparks = child->AddComponent<engine::ParticleSystem>();
  GameObject* hidden = GameObject::Create("hidden", root->transform());
  hidden->SetActive(false);
  auto* unused = hidden->AddComponent<engine::ParticleSystem>();
  // The component comes last because it gathers the particle systems as it is added to the active
  // object; added earlier, it would miss the child's.
  auto* delayed = root->AddComponent<ParticleDelayedPlay>();
  ASSERT_EQ(delayed->systems.size(), 2u);
  EXPECT_EQ(delayed->systems[0].get(), own);
  EXPECT_EQ(delayed->systems[1].get(), sparks);
  for (auto* system : {own, sparks}) {
    EXPECT_FALSE(system->emissionEnabled());
    EXPECT_FALSE(system->isPlaying());
  }
  Frames();
  for (auto* system : {own, sparks}) EXPECT_TRUE(system->isEmitting());
  // The inactive part was never collected: its emission was left alone.
  EXPECT_TRUE(unused->emissionEnabled());
  // A reused copy starts over.
  root->SetActive(false);
  // No frame runs between switching off and on, so the enable alone must turn emission off again
  // and restart the one-frame wait.
  root->SetActive(true);
  EXPECT_FALSE(own->emissionEnabled());
  Frames();
  EXPECT_TRUE(own->isEmitting());
}

TEST_F(EffectBehaviours, RandomMoversAndRotationsDrawWithinTheirRanges) {
  std::set<float> yaws;
  for (int seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    // A fixed seed for each pass makes the draws repeatable, so a failing pass can be run again
    // from the traced number.
    engine::Random::InitState(seed);
    auto* mover = GameObject::Create("mover")->AddComponent<RandomDirectionMover>();
    auto* turned = GameObject::Create("turned")->AddComponent<RandomRotation>();
    RunFor(1.0f);
    // The default mask keeps only the local z axis, forward, at up to 30 units a second.
    const Vector3 moved = mover->transform()->position();
    EXPECT_EQ(moved.x, 0.0f);
    EXPECT_EQ(moved.y, 0.0f);
    EXPECT_GE(moved.z, 0.0f);
    EXPECT_LE(moved.z, 30.0f + 1e-3f);
    // The default angles turn about y only.
    ExpectNear(turned->transform()->up(), {0, 1, 0}, 1e-5f);
    yaws.insert(turned->transform()->eulerAngles().y);
    engine::Object::DestroyImmediate(mover->gameObject());
    engine::Object::DestroyImmediate(turned->gameObject());
  }
  // The set drops equal yaws, so this shows that the draws really vary while leaving room for a
  // few repeats among the forty.
  EXPECT_GT(yaws.size(), 30u);
  // Equal bounds give exactly those angles.
  auto* fixed = GameObject::Create("fixed")->AddComponent<RandomRotation>();
  // Setting the angles after the component was added still works because the rotation is drawn
  // later, in the first frame.
  fixed->minAngles = fixed->maxAngles = {10, 20, 30};
  Frames();
  EXPECT_LT(Quaternion::Angle(fixed->transform()->rotation(), Quaternion::Euler(10, 20, 30)), 1e-2f);
}

TEST_F(EffectBehaviours, GravityAddsAConstantDriftNotAFall) {
  auto* mover = GameObject::Create("mover")->AddComponent<RandomDirectionMover>();
  // An empty mask takes out the random movement and leaves gravity as the only source of motion.
  mover->axisMask = {0, 0, 0};
  mover->useGravity = true;
  RunFor(1.0f);
  const float afterOne = mover->transform()->position().y;
  EXPECT_NEAR(afterOne, engine::Physics::gravity().y, 0.01f);
  RunFor(1.0f);
  // Twice the distance in twice the time means constant speed; a real fall from rest would have
  // gone four times as far.
  EXPECT_NEAR(mover->transform()->position().y, 2.0f * afterOne, 0.01f);
}

TEST_F(EffectBehaviours, RotatorsTurnInTheirSpaceAndOrbitsFollowTheSharedSwitch) {
  GameObject* parent = GameObject::Create("parent");
  // The tilt pulls the object's own y axis away from the world's. Under an upright parent both
  // rows would expect the same rotation.
  parent->transform()->set_eulerAngles({90, 0, 0});
  struct Row {
    const char* name;
    engine::Space space;
    Quaternion expected;
  };
  const Quaternion tilt = Quaternion::Euler(90, 0, 0);
  // The right-hand factor of a quaternion product applies first, so tilt * turn spins about the
  // object's own axis and turn * tilt about the world's.
  const Row rows[] = {
      {"own axes", engine::Space::Self, tilt * Quaternion::AngleAxis(90, {0, 1, 0})},
      {"world axes", engine::Space::World, Quaternion::AngleAxis(90, {0, 1, 0}) * tilt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* rotator = GameObject::Create("rotator", parent->transform())->AddComponent<ConstantRotator>();
    rotator->set_RotationSpeed({0, 90, 0});
    rotator->set_Space(row.space);
    RunFor(1.0f);
    EXPECT_LT(Quaternion::Angle(rotator->transform()->rotation(), row.expected), 0.5f);
    engine::Object::DestroyImmediate(rotator->gameObject());
  }
  // The spinner's default: 40 degrees a second about its own y.
  auto* spinner = GameObject::Create("spinner")->AddComponent<Spinner>();
  RunFor(0.5f);
  // Half a second at 40 degrees a second makes 20.
  EXPECT_NEAR(spinner->transform()->eulerAngles().y, 20.0f, 0.05f);

  GameObject* centre = GameObject::Create("centre");
  centre->transform()->set_position({1, 0, 1});
  auto* orbit = GameObject::Create("moon")->AddComponent<OrbitRotator>();
  // The moon starts 2 units from the centre along +x. A quarter turn about y takes that offset to
  // (0, 0, -2), so it should end at (1, 0, -1).
  orbit->transform()->set_position({3, 0, 1});
  orbit->speed = 90.0f;
  orbit->target = centre->transform();
  RunFor(1.0f);
  ExpectNear(orbit->transform()->position(), Vector3(1, 0, 1) + Quaternion::AngleAxis(90, {0, 1, 0}) * Vector3(2, 0, 0),
             0.01f);
  OrbitRotator::Rotating = false;
  const Vector3 paused = orbit->transform()->position();
  RunFor(0.5f);
  EXPECT_EQ(orbit->transform()->position(), paused);
  // The switch is static and shared by all orbits, so it is turned on again for whatever runs
  // next.
  OrbitRotator::Rotating = true;
}

TEST(OrbitRotatorSwitch, ANewRunStartsWithOrbitsTurning) {
  {
    // The switch goes off while this player is alive and is read after the scope has closed, so
    // the end of a run is what resets it.
    engine::Player player;
    OrbitRotator::Rotating = false;
  }
  EXPECT_TRUE(OrbitRotator::Rotating);
}

TEST_F(EffectBehaviours, AChildlessHolderGoesOnceItsLastChildHasGone) {
  GameObject* holder = GameObject::Create("holder");
  holder->AddComponent<DestroyWhenChildless>();
  engine::Object::Destroy(GameObject::Create("first", holder->transform()), 0.1f);
  engine::Object::Destroy(GameObject::Create("second", holder->transform()), 0.3f);
  const engine::Ref<GameObject> kept(holder);
  // At 0.2 s the first child has gone and the second has not, so the holder must still be there.
  RunFor(0.2f);
  EXPECT_TRUE(kept);
  EXPECT_EQ(holder->transform()->childCount(), 1);
  RunFor(0.1f);
  // The second child is due at about this moment. Counting frames allows for the removal landing a
  // frame later, and the cap of ten keeps the loop finite.
  int frames = 0;
  while (kept && frames < 10) {
    Frames();
    ++frames;
  }
  EXPECT_FALSE(kept);
  EXPECT_LE(frames, 2);
}

TEST_F(EffectBehaviours, ABodySpinnerUnfreezesAndSpinsOnce) {
  GameObject* object = GameObject::Create("wheel");
  auto* body = object->AddComponent<engine::Rigidbody>();
  body->set_useGravity(false);
  // Rotation is frozen to show that the spinner releases it, and the angular drag is removed so
  // that the speed afterwards reflects the torque alone.
  body->set_freezeRotation(true);
  body->set_angularDrag(0.0f);
  object->AddComponent<RigidbodySpinner>()->torque = {0, 10, 0};
  Frames();
  EXPECT_FALSE(body->freezeRotation());
  RunFor(0.5f);
  const float spin = body->angularVelocity().y;
  // The torque of 10 acts for a single physics step, for example 0.2 with a step of 0.02 s.
  // Applied throughout the half second it would have reached about 5.
  EXPECT_NEAR(spin, 10.0f * engine::Time::fixedDeltaTime(), 1e-4f);
  // Once: without drag the spin neither grows nor fades.
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(body->angularVelocity().y, spin);
}

TEST_F(EffectBehaviours, AQuarterTurnWaitsItsDelayThenTurnsAboutX) {
  auto* rotator = GameObject::Create("hatch")->AddComponent<QuarterTurnRotator>();
  rotator->Play();
  // After 0.3 s the delay is still running, so the hatch has not moved. By 1.6 s the turn is
  // complete and forward points straight down.
  RunFor(0.3f);
  ExpectNear(rotator->transform()->forward(), {0, 0, 1}, 1e-5f);
  RunFor(1.3f);
  ExpectNear(rotator->transform()->forward(), Quaternion::Euler(90, 0, 0) * Vector3(0, 0, 1), 1e-3f);
  // Played by name as scene data does.
  rotator->gameObject()->SendMessage("Play");
  RunFor(1.5f);
  // The second turn adds to the first: 180 degrees about x brings forward round to -z.
  ExpectNear(rotator->transform()->forward(), {0, 0, -1}, 1e-3f);
}

TEST(PixelPerfectPlatformSettings, TheDeviceValueAppliesAndAMissingManagerIsAnError) {
  struct Row {
    const char* name;
    bool inEditor;
    bool onDevice;
  };
  // The two values are opposite in each row, so the result shows which of them was applied.
  const Row rows[] = {{"defaults", false, true}, {"off on the device", true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    uitest::UiScene scene;
    // The mode starts at the opposite of the expected value, so a component that did nothing would
    // fail the row.
    scene.manager->set_PixelPerfectMode(!row.onDevice);
    auto* settings = scene.manager->gameObject()->AddComponent<PixelPerfectPlatformSettings>();
    settings->pixelPerfectInEditor = row.inEditor;
    settings->pixelPerfectOnDevice = row.onDevice;
    scene.Frame();
    EXPECT_EQ(scene.manager->get_PixelPerfectMode(), row.onDevice);
  }
  uitest::UiScene scene;
  std::vector<std::string> errors;
  engine::Debug::SetEchoToStderr(false);
  const auto token = engine::Debug::AddListener([&errors](engine::LogType type, const std::string& text) {
    if (type == engine::LogType::Error) errors.push_back(text);
  });
  GameObject::Create("no manager")->AddComponent<PixelPerfectPlatformSettings>();
  scene.Frame();
  // The listener holds a reference to the local vector, so it is removed before that vector goes
  // out of scope.
  engine::Debug::RemoveListener(token);
  engine::Debug::SetEchoToStderr(true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("dfGUIManager"), std::string::npos);
}

TEST_F(EffectBehaviours, TheLinkButtonShowsItsAddressAndOpensIt) {
  // The GUI's state is static, so it is cleared here and again at the end to keep this test's draw
  // list away from others.
  engine::GUI::Reset();
  engine::GuiPass::Install(player);
  GameObject::Create("links")->AddComponent<LinkButton>();
  Frames();
  std::vector<std::u16string> texts;
  engine::Rect button;
  for (const engine::GuiDrawCommand& command : engine::GUI::drawList()) {
    // Commands without text are skipped so that the count and the index used below refer to texts
    // only.
    if (command.text.empty()) continue;
    texts.push_back(command.text);
    if (command.text.starts_with(u"https://")) button = command.rect;
  }
  ASSERT_EQ(texts.size(), 3u);
  ASSERT_GT(button.width, 0.0f);
  // The row sits under the title.
  EXPECT_GT(button.y, 0.0f);
  // GUI coordinates run down from the top and mouse coordinates up from the bottom, so y is
  // flipped. With a height of 600, a GUI point at y = 45 is at mouse y = 555. The 5 units put the
  // pointer inside the button instead of on its edge.
  input->SetMousePosition({button.x + 5.0f, static_cast<float>(kHeight) - (button.y + 5.0f)});
  // A click takes a press and a release over the same button, so each gets a frame of its own in
  // which the GUI can see it.
  input->PressMouseButton(0);
  Frames();
  input->ReleaseMouseButton(0);
  Frames();
  ASSERT_EQ(engine::Application::openedURLs().size(), 1u);
  // The opened link must be the very text that was drawn, converted from UTF-16 to UTF-8 for the
  // comparison.
  EXPECT_EQ(engine::Application::openedURLs()[0], engine::ToUtf8(texts[2]));
  engine::GUI::Reset();
}

}  // namespace
