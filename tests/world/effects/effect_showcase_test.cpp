/*
 * Runs the showcase component in a headless world and checks what it spawns, shows and leaves
 * behind. The fixture builds a camera looking straight down, five inactive effect templates and a
 * ground box carrying the component. Tests then set its fields, call its methods or feed scripted
 * input, and step frames for input and timed loops to take effect. Results are read from the
 * scene's clones, the renderer, the logged errors and the GUI draw list. Time scale, GUI state and
 * the orbit flag are static, so tests put them back.
 */
#include "world/effects/effect_showcase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "engine/game_object.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_pass.h"
#include "engine/input/key_code.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mouse_messages.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "world/effects/orbit_rotator.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class EffectShowcaseTest : public EffectsWorld {
 protected:
  EffectShowcaseTest() {
    engine::MouseMessages::Install(player);
    GameObject* eye = GameObject::Create("camera");
    eye->set_tag(engine::Camera::kMainCameraTag);
    eye->transform()->set_position({0, 10, 0});
    // A pitch of 90 degrees points the camera straight down, so every ground point a test clicks
    // faces it.
    eye->transform()->set_eulerAngles({90, 0, 0});
    camera = eye->AddComponent<engine::Camera>();

    // Effect templates, named as the scene names its prefabs.
    for (const char* name : {"Fireball", "Puddle Water", "Splash", "Splashy", "Rock"}) {
      GameObject* prefab = GameObject::Create(name);
      // The child starts inactive as well as its template, so a test can tell whether spawning
      // activates both levels.
      GameObject::Create("part", prefab->transform())->SetActive(false);
      prefab->SetActive(false);
      prefabs.push_back(prefab);
    }
    GameObject* ground = GameObject::Create("ground");
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0. Clicks therefore
    // land at 0, while the object's own position stays at -0.5.
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->set_size({20, 1, 20});
    renderer = ground->AddComponent<engine::MeshRenderer>();
    plain = std::make_unique<engine::Material>();
    alt = std::make_unique<engine::Material>();
    showcase = ground->AddComponent<EffectShowcase>();
    showcase->groundMaterial = plain.get();
    showcase->altGroundMaterial = alt.get();
    for (GameObject* prefab : prefabs) showcase->effects.emplace_back(prefab);
    // The first frame runs only after materials and effects are assigned, so the component never
    // updates with empty fields.
    Frames();
  }
  // The time scale is static and outlives the world; a test ending in slow motion would slow the
  // next one.
  ~EffectShowcaseTest() override { engine::Time::set_timeScale(1.0f); }

  // Every spawned instance, in the order they were made.
  static std::vector<GameObject*> Spawned() {
    std::vector<GameObject*> found;
    for (engine::Transform* t : engine::Object::FindObjectsOfType<engine::Transform>()) {
      // The suffix separates "Fireball(Clone)" from its template "Fireball", and the parent check
      // counts an instance only at the top level.
      if (t->parent() == nullptr && t->gameObject()->name().ends_with("(Clone)")) found.push_back(t->gameObject());
    }
    return found;
  }
  // Press and release each get a frame of their own, so the component sees the button go down and
  // the next call starts from a released button.
  void ClickAt(const Vector3& world) {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    input->SetMousePosition({screen.x, screen.y});
    input->PressMouseButton(0);
    Frames();
    input->ReleaseMouseButton(0);
    Frames();
  }

  engine::Camera* camera = nullptr;
  std::vector<GameObject*> prefabs;
  engine::MeshRenderer* renderer = nullptr;
  std::unique_ptr<engine::Material> plain, alt;
  EffectShowcase* showcase = nullptr;
};

TEST_F(EffectShowcaseTest, AClickSpawnsTheSelectionOnTheGroundRaisedByItsTableHeight) {
  struct Row {
    int index;
    Vector3 at;
    float height;
  };
  // The fireball's name starts with the key of the table's fourth entry; the rock has none.
  const Row rows[] = {{0, {2, 0, 1}, 2.0f}, {4, {-3, 0, 2}, 0.0f}, {2, {0, 0, 0}, 0.05f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    showcase->index = row.index;
    // Instances of earlier rows remain in the scene, so each row compares with its own starting
    // count.
    const std::size_t before = Spawned().size();
    ClickAt(row.at);
    const std::vector<GameObject*> spawned = Spawned();
    ASSERT_EQ(spawned.size(), before + 1);
    GameObject* instance = spawned.back();
    EXPECT_EQ(instance->name(), prefabs[static_cast<std::size_t>(row.index)]->name() + "(Clone)");
    const Vector3 p = instance->transform()->position();
    EXPECT_NEAR(p.x, row.at.x, 1e-3f);
    // For the fireball this is 0 + 2 = 2: the height is added to the clicked point, not to the
    // ground object's position.
    EXPECT_NEAR(p.y, row.at.y + row.height, 1e-3f);
    EXPECT_NEAR(p.z, row.at.z, 1e-3f);
    // Instance and its direct children are active.
    EXPECT_TRUE(instance->activeSelf());
    EXPECT_TRUE(instance->transform()->GetChild(0)->gameObject()->activeSelf());
  }
  // A press beside the ground spawns nothing.
  const std::size_t before = Spawned().size();
  // The box reaches only to x = 10, so the ray at x = 30 meets no collider.
  ClickAt({30, 0, 0});
  EXPECT_EQ(Spawned().size(), before);
}

TEST_F(EffectShowcaseTest, TheLineLoopMarchesBackFromTheFarEndAndWraps) {
  showcase->intervalText = u"0.5";
  showcase->ToggleRepeat();
  EXPECT_TRUE(showcase->repeating);
  // 1.05 seconds are 63 frames. Spawns fall at about 0, 0.5 and 1.0 seconds, and the extra 0.05
  // keeps the third from depending on rounding.
  RunFor(1.05f);
  std::vector<GameObject*> spawned = Spawned();
  ASSERT_EQ(spawned.size(), 3u);
  // The first instance stands at the far end, -5. The next step would leave the line, so it wraps
  // to 5 and then goes down by 1, leaving 3 for a fourth.
  const float xs[] = {-5.0f, 5.0f, 4.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Vector3 p = spawned[i]->transform()->position();
    EXPECT_NEAR(p.x, xs[i], 1e-4f);
    // Loops measure from the ground object's centre at -0.5, unlike clicks, which start at the top
    // face.
    EXPECT_NEAR(p.y, -0.5f + 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  }
  showcase->ToggleRepeat();
  EXPECT_FALSE(showcase->repeating);
  RunFor(1.0f);
  EXPECT_EQ(Spawned().size(), 3u);
  // The offset stays where the loop left it.
  EXPECT_FLOAT_EQ(showcase->lineOffset, 3.0f);
}

TEST_F(EffectShowcaseTest, TheScatterLoopStaysOnTheGroundSquare) {
  showcase->lineMode = false;
  showcase->intervalText = u"0.1";
  showcase->index = 4;
  showcase->ToggleRepeat();
  RunFor(2.0f);
  const std::vector<GameObject*> spawned = Spawned();
  // A wait ends on a whole frame. Even at 7 frames a wait, 120 frames give 18 spawns, so 15 leaves
  // slack without fixing the exact count.
  ASSERT_GE(spawned.size(), 15u);
  for (GameObject* instance : spawned) {
    const Vector3 p = instance->transform()->position();
    EXPECT_LE(std::abs(p.x), 5.0f);
    EXPECT_LE(std::abs(p.z), 5.0f);
    EXPECT_FLOAT_EQ(p.y, -0.5f);
  }
}

TEST_F(EffectShowcaseTest, ALoopThatCannotReadItsIntervalStopsAndShowsStopped) {
  // The text is assigned directly and is read uncut: cleaning "1e5x" would leave the readable
  // "15".
  for (const char16_t* text : {u"", u"..", u"1e5x"}) {
    SCOPED_TRACE(engine::ToUtf8(text));
    errors.clear();
    const std::size_t before = Spawned().size();
    showcase->intervalText = text;
    showcase->ToggleRepeat();
    RunFor(0.5f);
    // The loop spawns before it reads its interval, so even a bad text yields one instance.
    EXPECT_EQ(Spawned().size(), before + 1);
    EXPECT_FALSE(showcase->repeating);
    EXPECT_EQ(errors.size(), 1u);
  }
  // One press starts it again.
  showcase->intervalText = u"1";
  showcase->ToggleRepeat();
  EXPECT_TRUE(showcase->repeating);
  RunFor(1.05f);
  EXPECT_TRUE(showcase->repeating);
}

TEST_F(EffectShowcaseTest, SelectionWrapsBothWaysAndPicksTheGroundMaterial) {
  struct Row {
    const char* step;
    int index;
    const engine::Material* material;
  };
  // Marker text in the name, then exactly the key of entry 18, then only a longer name.
  const Row rows[] = {{"next", 1, alt.get()},  {"next", 2, alt.get()},       {"next", 3, plain.get()},
                      {"right", 4, plain.get()}, {"right", 0, plain.get()},  {"previous", 4, plain.get()},
                      {"left", 3, plain.get()},  {"left", 2, alt.get()}};
  // The rows form one walk from index 0, each continuing where the last stopped. "Right" from 4
  // wraps to 0, and "previous" from 0 wraps to 4.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.step) + " to " + std::to_string(row.index));
    const std::string step = row.step;
    if (step == "next") showcase->Next();
    if (step == "previous") showcase->Previous();
    if (step == "right" || step == "left") {
      input->TapKey(step == "right" ? engine::KeyCode::RightArrow : engine::KeyCode::LeftArrow);
      // A key tap is noticed only when a frame runs, whereas Next and Previous act at once.
      Frames();
    }
    EXPECT_EQ(showcase->index, row.index);
    EXPECT_EQ(renderer->sharedMaterial(), row.material);
  }
  // Selecting spawns nothing.
  EXPECT_TRUE(Spawned().empty());
}

TEST_F(EffectShowcaseTest, SlowMotionEndsWithTheShowcase) {
  showcase->ToggleSlowMotion();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), EffectShowcase::kSlowTimeScale);
  showcase->ToggleSlowMotion();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // Disabling comes first because destroying ends the component's use.
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "disabled");
    showcase->ToggleSlowMotion();
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), EffectShowcase::kSlowTimeScale);
    if (destroy) {
      engine::Object::DestroyImmediate(showcase);
    } else {
      showcase->set_enabled(false);
      // The flag must clear along with the time scale; otherwise the next pass's toggle would
      // switch slow motion off instead of on.
      EXPECT_FALSE(showcase->slowMotion);
      showcase->set_enabled(true);
    }
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

TEST_F(EffectShowcaseTest, ARepeatLoopEndedWithItsObjectShowsStopped) {
  showcase->ToggleRepeat();
  showcase->gameObject()->SetActive(false);
  // Deactivating the object ends the loop from outside. A flag left at true would turn the next
  // toggle into a stop, and nothing would spawn.
  EXPECT_FALSE(showcase->repeating);
  showcase->gameObject()->SetActive(true);
  const std::size_t before = Spawned().size();
  showcase->ToggleRepeat();
  // No frame runs in between, which shows that starting the loop spawns immediately.
  EXPECT_EQ(Spawned().size(), before + 1);
}

// The text is cut to ten characters first and then reduced to digits and dots. "abcdefghij12"
// shows the order: the cut drops "12", so nothing is left, while filtering first would have kept
// it.
TEST(EffectShowcaseInterval, TypedTextIsCutThenCleared) {
  struct Row {
    std::u16string typed;
    std::u16string kept;
  };
  const Row rows[] = {{u"1.5", u"1.5"},          {u"2s", u"2"},
                      {u"a1 b2.c3", u"12.3"},    {u"-0.5", u"0.5"},
                      {u"12345678901234", u"1234567890"}, {u"abcdefghij12", u""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.typed));
    EXPECT_EQ(EffectShowcase::CleanInterval(row.typed), row.kept);
  }
}

TEST_F(EffectShowcaseTest, TheToolbarShowsTheSelectionAndItsButtonsSwitch) {
  engine::GUI::Reset();
  engine::GuiPass::Install(player);
  // A text that is not drawn gives an empty rectangle, so a width above 0 means that it is on
  // screen.
  auto find = [](std::u16string_view text) {
    for (const engine::GuiDrawCommand& command : engine::GUI::drawList()) {
      if (command.text == text) return command.rect;
    }
    return engine::Rect();
  };
  auto click = [&](std::u16string_view text) {
    const engine::Rect r = find(text);
    ASSERT_GT(r.width, 0.0f) << engine::ToUtf8(text);
    // GUI rectangles count y down from the top, the mouse counts up from the bottom. A button
    // centred 30 below the top is clicked at 300 - 30 = 270.
    input->SetMousePosition({r.x + r.width / 2, static_cast<float>(kHeight) - (r.y + r.height / 2)});
    input->PressMouseButton(0);
    Frames();
    input->ReleaseMouseButton(0);
    Frames();
  };
  Frames();
  EXPECT_GT(find(u"Fireball").width, 0.0f);
  EXPECT_EQ(find(u"Fireball").y, 20.0f);
  click(u">");
  EXPECT_EQ(showcase->index, 1);
  EXPECT_GT(find(u"Puddle Water").width, 0.0f);
  // The caption names the action to come, so each click must look up the new text. The pair also
  // leaves the static flag on for later tests.
  click(u"Pause orbits");
  EXPECT_FALSE(OrbitRotator::Rotating);
  click(u"Resume orbits");
  EXPECT_TRUE(OrbitRotator::Rotating);
  click(u"Hide ground");
  EXPECT_FALSE(renderer->enabled());
  click(u"Show ground");
  EXPECT_TRUE(renderer->enabled());
  engine::GUI::Reset();
}

}  // namespace
