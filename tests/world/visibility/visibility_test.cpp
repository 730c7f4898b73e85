// The ray-sampled visibility scheme: the sampler's pattern, budget and attach rules, the
// sampled renderer's levels, timeouts and shadow swap, sampled lights and toggles, and
// the options overlay's rounding and switching.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "world/visibility/sampled_light.h"
#include "world/visibility/sampled_renderer.h"
#include "world/visibility/sampled_toggle.h"
#include "world/visibility/sampler_options_overlay.h"
#include "world/visibility/visibility_names.h"
#include "world/visibility/visibility_sampler.h"
#include "support/scripted_input.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Checks the visibility components by stepping a player and reading their state between frames.
// SetUp makes a tagged main camera and one quad and material that the drawn objects share; a test
// then adds the sampler with AddSampler, builds its objects and steps so that they start. Hits
// come either from the sampler's own rays against a collider or from calling OnSampled with a
// made-up hit, which fixes the distance and the frame exactly. Timeout tests compare frame counts,
// so extra steps between a hit and its check change what they measure.
class Visibility : public testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(40, 30);
    GameObject* eye = GameObject::Create("Main Camera");
    eye->set_tag(engine::Camera::kMainCameraTag);
    camera = eye->AddComponent<engine::Camera>();
    mesh = std::make_unique<engine::Mesh>("quad");
    const Vector3 v[] = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
    const int t[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(v);
    mesh->SetTriangles(t, 0);
    material = std::make_unique<engine::Material>();
  }
  void TearDown() override { engine::Screen::SetResolution(1024, 768); }

  VisibilitySampler* AddSampler(float maxDistance = 50.0f) {
    // Settings are scene data: in place before the sampler wakes.
    camera->gameObject()->SetActive(false);
    sampler = camera->gameObject()->AddComponent<VisibilitySampler>();
    sampler->maxDistance = maxDistance;
    // Objects without this tag get no component from the sampler, so tests that leave it off add
    // the sampled component themselves.
    sampler->sampleTag = "Sampled";
    // Short, so that the loops waiting for a timeout end within a few frames; the bounds in those
    // tests are computed from this value.
    sampler->timeoutFrames = 10;
    camera->gameObject()->SetActive(true);
    return sampler;
  }
  engine::MeshRenderer* Drawn(GameObject* object) {
    object->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh.get());
    auto* r = object->AddComponent<engine::MeshRenderer>();
    r->set_sharedMaterial(material.get());
    return r;
  }
  // An object with `levels` detail children, each drawn.
  GameObject* Leveled(int levels, std::vector<engine::MeshRenderer*>& drawn) {
    GameObject* root = GameObject::Create("Crate");
    root->transform()->set_position({0, 0, 10});
    for (int i = 0; i < levels; ++i) {
      // Children are appended in level order, so drawn[i] is the renderer of level i. No collider
      // is added here or in Drawn; tests on these crates report hits through OnSampled.
      drawn.push_back(Drawn(GameObject::Create(visibility_names::kLevelNames[i], root->transform())));
    }
    return root;
  }
  // Fills in distance and point and leaves the rest of the hit at its defaults. The point is where
  // Leveled puts its crate, whatever the distance says.
  static engine::RaycastHit HitAt(float distance) {
    engine::RaycastHit hit;
    hit.distance = distance;
    hit.point = Vector3(0, 0, 10);
    return hit;
  }
  // Steps at least once, even when the phase already matches: with (4, 2), frame 12 runs on to 14,
  // and frame 14 to 18. The residue must lie from 0 to modulo - 1, or the loop does not end.
  void StepUntilFramePhase(int modulo, int residue) {
    do {
      player.Step();
    } while (engine::Time::frameCount() % modulo != residue);
  }

  // Declared first, so it exists before SetUp creates objects and is destroyed after the material
  // and mesh below.
  engine::Player player;
  engine::Camera* camera = nullptr;
  VisibilitySampler* sampler = nullptr;
  std::unique_ptr<engine::Mesh> mesh;
  std::unique_ptr<engine::Material> material;
};

TEST_F(Visibility, SamplerWalksTheHaltonPatternWithItsRayBudget) {
  struct Sample {
    int index;
    float x, y;
  };
  // The radical inverse mirrors an index's digits behind the point. Index 3 is 11 in base 2,
  // giving 1/2 + 1/4 = 0.75, and 10 in base 3, giving 0/3 + 1/9.
  const Sample samples[] = {{0, 0.0f, 0.0f}, {1, 0.5f, 1.0f / 3.0f}, {2, 0.25f, 2.0f / 3.0f}, {3, 0.75f, 1.0f / 9.0f}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.index);
    EXPECT_FLOAT_EQ(VisibilitySampler::RadicalInverse(s.index, 2), s.x);
    EXPECT_FLOAT_EQ(VisibilitySampler::RadicalInverse(s.index, 3), s.y);
  }
  // A negative index has no digits to mirror and yields 0.
  EXPECT_EQ(VisibilitySampler::RadicalInverse(-3, 2), 0.0f);

  AddSampler();
  player.Step();
  // One pattern point for four pixels: 40 * 30 = 1200 pixels give 300 points.
  EXPECT_EQ(sampler->get_sampleCount(), 40 * 30 / 4);
  EXPECT_EQ(sampler->get_haltonX()[3], 0.75f);
  // The budget is counted inclusively, one ray more than the setting: 10 casts 11 and 0 still
  // casts one. It takes -1 to cast none.
  const std::pair<int, long long> budgets[] = {{10, 11}, {0, 1}, {-1, 0}};
  for (const auto& [rays, cast] : budgets) {
    SCOPED_TRACE(rays);
    sampler->raysPerFrame = rays;
    const long long before = sampler->get_raysCast();
    player.Step();
    EXPECT_EQ(sampler->get_raysCast() - before, cast);
  }
}

TEST_F(Visibility, ARayLengthOfZeroBecomesAHundredAndSetsTheFarPlane) {
  const std::pair<float, float> rows[] = {{0.0f, 100.0f}, {250.0f, 250.0f}};
  for (const auto& [set, expected] : rows) {
    SCOPED_TRACE(set);
    // The camera object is kept between rows, so the previous sampler has to go before AddSampler
    // adds the next.
    if (sampler != nullptr) engine::Object::DestroyImmediate(sampler);
    AddSampler(set);
    // No step is needed before these checks: reactivating the camera object in AddSampler wakes
    // the sampler, which settles the length and the far plane.
    EXPECT_EQ(sampler->maxDistance, expected);
    EXPECT_EQ(camera->farClipPlane(), expected);
    EXPECT_TRUE(sampler->GetComponent<engine::SphereCollider>()->isTrigger());
  }
}

TEST_F(Visibility, StartAttachesOneSampledComponentByWhatEachTaggedObjectCarries) {
  GameObject* lamp = GameObject::Create("Lamp");
  lamp->AddComponent<engine::Light>();
  Drawn(lamp);
  GameObject* clock = GameObject::Create("Clock");
  clock->AddComponent<engine::Animator>();
  // Already carries a toggle before the sampler starts. The expected count of 2 shows that
  // attaching does not look for an existing one.
  clock->AddComponent<SampledToggle>();
  GameObject* chair = GameObject::Create("Chair");
  Drawn(chair);
  GameObject* untagged = GameObject::Create("Wall");
  Drawn(untagged);
  for (GameObject* o : {lamp, clock, chair}) o->set_tag("Sampled");
  AddSampler();
  player.Step();
  struct Row {
    GameObject* object;
    std::size_t lights, toggles, renderers;
  };
  // The lamp has both a light and a renderer and gets just the light component, so a light takes
  // precedence over a renderer.
  const Row rows[] = {{lamp, 1, 0, 0}, {clock, 0, 2, 0}, {chair, 0, 0, 1}, {untagged, 0, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.object->name());
    EXPECT_EQ(row.object->GetComponents<SampledLight>().size(), row.lights);
    EXPECT_EQ(row.object->GetComponents<SampledToggle>().size(), row.toggles);
    EXPECT_EQ(row.object->GetComponents<SampledRenderer>().size(), row.renderers);
  }
}

TEST_F(Visibility, ARayOnAChildReachesItsParentsComponentButNotAGrandparents) {
  AddSampler();
  camera->transform()->set_position({0, 0, -10});
  GameObject* lamp = GameObject::Create("Lamp");
  lamp->AddComponent<engine::Light>()->set_type(engine::LightType::Directional);
  auto* sampled = lamp->AddComponent<SampledLight>();
  GameObject* probe = GameObject::Create("Probe", lamp->transform());
  auto* box = probe->AddComponent<engine::BoxCollider>();
  // A wall 100 units wide in front of the camera, its face 9.5 units away, so the rays meet the
  // probe's collider and not the lamp, which has none.
  box->set_size({100, 100, 1});
  player.Step();
  player.Step();
  EXPECT_EQ(sampler->get_lastSampled(), sampled);
  EXPECT_FALSE(sampled->get_switchedOff());
  EXPECT_EQ(sampled->get_activeProbeCount(), sampler->probeCount);
  EXPECT_EQ(sampled->get_lastProbe(), nullptr) << "a directional light places no probes";

  // With Middle in between, the lamp becomes the probe's grandparent. The lookup stops at the hit
  // object's parent, and a ray that finds no component there clears the last sampled one.
  probe->transform()->SetParent(GameObject::Create("Middle", lamp->transform())->transform(), true);
  player.Step();
  EXPECT_EQ(sampler->get_lastSampled(), nullptr);
}

TEST_F(Visibility, SampledRendererShowsTheLevelOfTheHitDistance) {
  AddSampler();
  struct Row {
    int levels;
    float distance;
    int level;
  };
  // A distance exactly on a limit falls to the last level: with three levels, 10 gives level 2
  // although 15 gives level 1. With two levels only the first limit counts, so 9.9 is level 0 and
  // 10 is level 1. An object without level children reports -1 and shows its own renderer.
  const Row rows[] = {{3, 5, 0}, {3, 15, 1}, {3, 10, 2}, {3, 20, 2}, {3, 25, 2}, {2, 10, 1}, {2, 9.9f, 0}, {1, 50, 0},
                      {0, 50, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.levels << " levels at " << row.distance);
    std::vector<engine::MeshRenderer*> drawn;
    GameObject* root = Leveled(row.levels, drawn);
    engine::MeshRenderer* own = row.levels == 0 ? Drawn(root) : nullptr;
    auto* s = root->AddComponent<SampledRenderer>();
    s->level1Distance = 10;
    s->level2Distance = 20;
    player.Step();
    ASSERT_TRUE(s->get_hidden());
    for (auto* r : drawn) EXPECT_FALSE(r->enabled());
    s->OnSampled(HitAt(row.distance));
    EXPECT_FALSE(s->get_hidden());
    EXPECT_EQ(s->get_currentLevel(), row.level);
    for (int i = 0; i < row.levels; ++i) EXPECT_EQ(drawn[static_cast<std::size_t>(i)]->enabled(), i == row.level) << i;
    if (own != nullptr) {
      EXPECT_TRUE(own->enabled());
    }
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(Visibility, SampledRendererTimesOutOnlyOnEveryFourthFrameAndSwapsShadowsAtTheLimit) {
  AddSampler();
  std::vector<engine::MeshRenderer*> drawn;
  GameObject* root = Leveled(1, drawn);
  auto* s = root->AddComponent<SampledRenderer>();
  player.Step();
  s->OnSampled(HitAt(5));
  const int sampledAt = engine::Time::frameCount();
  while (!s->get_hidden()) player.Step();
  const int hiddenAt = engine::Time::frameCount();
  // Two conditions must meet: more than 10 frames since the hit and a frame number divisible by 4.
  // A hit on frame 1 hides on 12. A hit on frame 2 is exactly 10 old on 12, which is not enough,
  // so it hides on 16, the latest case of timeout + 4.
  EXPECT_EQ(hiddenAt % 4, 0);
  EXPECT_GT(hiddenAt - sampledAt, sampler->timeoutFrames);
  EXPECT_LE(hiddenAt - sampledAt, sampler->timeoutFrames + 4);
  EXPECT_FALSE(drawn[0]->enabled());

  // Hidden at exactly the shadow limit counts as near: drawn with the replacement shader.
  sampler->shadowShaderSwap = true;
  s->ApplyDefaults();
  // The camera stays at the origin, so z is the distance; the limit is twice the engine's shadow
  // distance.
  root->transform()->set_position({0, 0, engine::QualitySettings::shadowDistance() * 2.0f});
  // The object was hidden on a multiple of 4, so this runs two frames. The same call further down
  // starts from residue 2 and runs four.
  StepUntilFramePhase(4, 2);
  EXPECT_TRUE(drawn[0]->enabled());
  ASSERT_NE(s->get_replacementShader(), nullptr);
  EXPECT_EQ(drawn[0]->sharedMaterial()->shader(), s->get_replacementShader());
  // Farther than the limit: switched off, its own shader back.
  root->transform()->set_position({0, 0, engine::QualitySettings::shadowDistance() * 2.0f + 1.0f});
  StepUntilFramePhase(4, 2);
  EXPECT_FALSE(drawn[0]->enabled());
  EXPECT_EQ(drawn[0]->sharedMaterial()->shader(), material->shader());
}

TEST_F(Visibility, SampledLightWithoutOcclusionCheckGoesOffOnTheFirstSixthFrameAfterTheTimeout) {
  AddSampler();
  GameObject* lamp = GameObject::Create("Lamp");
  engine::Light* light = lamp->AddComponent<engine::Light>();
  auto* s = lamp->AddComponent<SampledLight>();
  player.Step();
  EXPECT_TRUE(s->get_switchedOff());
  EXPECT_FALSE(light->enabled());
  EXPECT_EQ(light->renderMode(), engine::LightRenderMode::ForcePixel);
  s->OnSampled(HitAt(3));
  EXPECT_TRUE(light->enabled());
  const int sampledAt = engine::Time::frameCount();
  while (light->enabled()) player.Step();
  const int offAt = engine::Time::frameCount();
  // The same rule as for renderers with a period of 6: a hit on frame 1 goes off on 12, while one
  // on frame 2 has to wait until 18, which is timeout + 6.
  EXPECT_EQ(offAt % 6, 0);
  EXPECT_GT(offAt - sampledAt, sampler->timeoutFrames);
  EXPECT_LE(offAt - sampledAt, sampler->timeoutFrames + 6);
}

TEST_F(Visibility, SampledToggleKeepsItsAnimatorOffUntilSampled) {
  AddSampler();
  GameObject* clock = GameObject::Create("Clock");
  auto* animator = clock->AddComponent<engine::Animator>();
  auto* s = clock->AddComponent<SampledToggle>();
  player.Step();
  EXPECT_FALSE(animator->enabled());
  // Thirty frames are three times the timeout, so the animator stays on only if each hit restarts
  // the count.
  for (int i = 0; i < 30; ++i) {
    s->OnSampled(HitAt(1));
    player.Step();
    ASSERT_TRUE(animator->enabled()) << "sampled every frame";
  }
  while (!s->get_hidden()) player.Step();
  EXPECT_EQ(engine::Time::frameCount() % 4, 0);
  EXPECT_FALSE(animator->enabled());
}

TEST_F(Visibility, OverlayRoundsHalfToEvenAndSwitchesTheWholeScheme) {
  // Ties go to the even neighbour, so 10.5 goes down to 10 while 11.5 goes up to 12; other values
  // go to the nearest whole number.
  const std::pair<float, float> rounding[] = {{10.5f, 10.0f}, {11.5f, 12.0f}, {10.4f, 10.0f}, {1499.6f, 1500.0f}};
  for (const auto& [in, out] : rounding) {
    SCOPED_TRACE(in);
    EXPECT_EQ(SamplerOptionsOverlay::RoundHalfToEven(in), out);
  }

  test_support::ScriptedInput input(player);
  AddSampler();
  std::vector<engine::MeshRenderer*> drawn;
  GameObject* root = Leveled(2, drawn);
  auto* s = root->AddComponent<SampledRenderer>();
  auto* overlay = GameObject::Create("Overlay")->AddComponent<SamplerOptionsOverlay>();
  player.Step();
  ASSERT_TRUE(overlay->get_optimisationOn());
  ASSERT_TRUE(s->get_hidden());
  // Steps once with the key down and once with it up, so the overlay sees the press and the
  // release in separate frames.
  const auto release = [&](engine::KeyCode key) {
    input->PressKey(key);
    player.Step();
    input->ReleaseKey(key);
    player.Step();
  };

  // I: the scheme off; the sampler and the component stop and the nearest level shows.
  release(engine::KeyCode::I);
  EXPECT_FALSE(overlay->get_optimisationOn());
  EXPECT_FALSE(sampler->enabled());
  EXPECT_FALSE(s->enabled());
  EXPECT_TRUE(drawn[0]->enabled());
  EXPECT_FALSE(drawn[1]->enabled());
  // I again: back on, hidden until the rays find it.
  release(engine::KeyCode::I);
  EXPECT_TRUE(sampler->enabled());
  EXPECT_TRUE(s->enabled());
  EXPECT_TRUE(s->get_hidden());
  EXPECT_FALSE(drawn[0]->enabled());

  release(engine::KeyCode::Escape);
  EXPECT_TRUE(overlay->get_menuShown());
  // A mouse release with no slider change applies nothing.
  s->OnSampled(HitAt(1));
  input->PressMouseButton(0);
  player.Step();
  input->ReleaseMouseButton(0);
  player.Step();
  // Two frames are far below the timeout of 10, so if the component were hidden here, the mouse
  // release would have caused it.
  EXPECT_FALSE(s->get_hidden());
}

}  // namespace
