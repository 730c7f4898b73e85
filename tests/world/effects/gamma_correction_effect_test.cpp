// The gamma effect on a camera, drawn by the software renderer: a picture of known levels
// comes out with every colour channel raised to 1 / gamma, and the effect's material
// follows the post-effect base's life: made once, hidden, gone when disabled.
#include "world/effects/gamma_correction_effect.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/software_renderer.h"
#include "tests/engine/render/render_reference.h"
#include "tests/world/effects/effects_fixture.h"
#include "world/effects/gamma_correction_shader.h"

namespace {

using engine::Rgba8;

// Four columns of two pixels, each in its own levels, on an 8 x 2 screen.
constexpr std::array<Rgba8, 4> kColumns = {
    Rgba8{0, 32, 64, 255}, Rgba8{128, 200, 255, 255}, Rgba8{64, 0, 200, 255}, Rgba8{255, 128, 32, 255}};

// Puts four coloured quads before an orthographic camera so that one world unit covers one pixel,
// which lets tests compare exact levels without blended edges.
class GammaCorrectionTest : public EffectsWorld {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(8, 2);
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    // The size is half the visible height: 2 units over 2 pixels. The 8 x 2 screen then makes the
    // view 8 units wide, from -4 to 4.
    camera->set_orthographicSize(1.0f);
    camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
    camera->transform()->set_position(engine::Vector3(0.0f, 0.0f, -10.0f));
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
      // Column 1 starts at -4 + 2 = -2 and ends at 0, which is pixels 2 and 3.
      const float x0 = -4.0f + 2.0f * static_cast<float>(i);
      const Rgba8& c = kColumns[i];
      kit.Add(engine::test::SceneKit::Quad(x0, -1.0f, x0 + 2.0f, 1.0f, 1.0f, engine::Color32(c.r, c.g, c.b, c.a)),
              kit.NewMaterial(engine::Shader::kDefaultName, 2000));
    }
    effect = camera->gameObject()->AddComponent<GammaCorrectionEffect>();
    effect->set_shader(gamma_correction_shader::Get());
  }
  // The screen size is shared state, so the small screen is undone.
  void TearDown() override { engine::Screen::SetResolution(kWidth, kHeight); }

  // Records the scene as it stands and draws it without stepping the player, so a changed gamma
  // shows in the next picture.
  engine::Image Render() {
    engine::DrawList list;
    list.RecordFrame();
    engine::Image image;
    renderer.Render(list, image);
    return image;
  }

  engine::test::SceneKit kit;
  engine::SoftwareRenderer renderer{1};
  engine::Camera* camera = nullptr;
  GammaCorrectionEffect* effect = nullptr;
};

// The level each of 0, 32, 64, 128, 200 and 255 becomes.
struct Levels {
  std::uint8_t of0, of32, of64, of128, of200, of255;
  // Expected levels are looked up, not computed, so the test does not repeat the shader's formula.
  // The default case serves 255, the one remaining level in the columns.
  std::uint8_t operator()(std::uint8_t in) const {
    switch (in) {
      case 0: return of0;
      case 32: return of32;
      case 64: return of64;
      case 128: return of128;
      case 200: return of200;
      default: return of255;
    }
  }
};

// Each level is scaled to 0..1, raised to the exponent and scaled back. At gamma 0.5 the exponent
// is 2, so 128 becomes 128 * 128 / 255, about 64; at 2.2 it becomes 186.
TEST_F(GammaCorrectionTest, RaisesEveryChannelToTheInverseGamma) {
  struct Row {
    const char* name;
    float gamma;
    float exponent;  // what the material receives
    Levels levels;
  };
  const Row rows[] = {
      {"brightens at 2.2", 2.2f, 1.0f / 2.2f, {0, 99, 136, 186, 228, 255}},
      {"darkens at 0.5", 0.5f, 2.0f, {0, 4, 16, 64, 157, 255}},
      {"leaves the picture at 1", 1.0f, 1.0f, {0, 32, 64, 128, 200, 255}},
      // Clamped to 0.01: a large exponent, not an infinite one; only full levels stay.
      {"clamps a gamma of 0", 0.0f, 100.0f, {0, 0, 0, 0, 0, 255}},
      {"clamps a negative gamma", -3.0f, 100.0f, {0, 0, 0, 0, 0, 255}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // All rows share one effect and one material, so the exponent has to be passed on at every
    // render, not just when the material is made.
    effect->gamma = row.gamma;
    const engine::Image image = Render();
    ASSERT_EQ(image.width(), 8);
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
      const Rgba8& in = kColumns[i];
      const Rgba8 expected{row.levels(in.r), row.levels(in.g), row.levels(in.b), 255};
      for (int y = 0; y < 2; ++y) {
        // Both pixels of a column are compared in both rows, so a shifted or smeared picture fails
        // too.
        EXPECT_EQ(image.at(static_cast<int>(2 * i), y), expected) << "column " << i;
        EXPECT_EQ(image.at(static_cast<int>(2 * i + 1), y), expected) << "column " << i;
      }
    }
    ASSERT_NE(effect->material(), nullptr);
    // Gamma 0 and -3 both give 1 / 0.01 = 100 here. The value is read after rendering, when the
    // effect has handed it over.
    EXPECT_FLOAT_EQ(effect->material()->GetFloat(gamma_correction_shader::InverseGammaId()), row.exponent);
  }
}

TEST_F(GammaCorrectionTest, MaterialIsMadeOnceHiddenAndDestroyedWhenDisabled) {
  engine::Material* first = effect->material();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(effect->material(), first);
  EXPECT_EQ(first->shader(), gamma_correction_shader::Get());
  EXPECT_EQ(first->hideFlags(), engine::HideFlags::HideAndDontSave);
  // The reference turns false once its object is destroyed, which the raw pointer could not show.
  // The id is saved now because the material cannot be read afterwards.
  const engine::Ref<engine::Material> held(first);
  const int firstId = first->GetInstanceID();
  effect->set_enabled(false);
  // No frame runs before this check, so the material must go at once and not at the end of the
  // frame.
  EXPECT_FALSE(held) << "destroyed when the effect is disabled";
  effect->set_enabled(true);
  engine::Material* again = effect->material();
  ASSERT_NE(again, nullptr);
  // Ids are compared instead of pointers, since a new material may reuse the old one's memory.
  EXPECT_NE(again->GetInstanceID(), firstId);
}

TEST_F(GammaCorrectionTest, StartDisablesAnEffectWithoutAShader) {
  struct Row {
    const char* name;
    bool withShader;
  };
  for (const Row& row : {Row{"with its shader it runs", true}, Row{"without one it disables itself", false}}) {
    SCOPED_TRACE(row.name);
    auto* other = engine::GameObject::Create("Other camera")->AddComponent<engine::Camera>();
    auto* own = other->gameObject()->AddComponent<GammaCorrectionEffect>();
    // The shader has to be in place before the frame below, because the effect checks for it when
    // it starts.
    if (row.withShader) own->set_shader(gamma_correction_shader::Get());
    Frames(1);
    EXPECT_EQ(own->enabled(), row.withShader);
    // An effect without a shader must return null here instead of building a material from
    // nothing.
    EXPECT_EQ(own->material() != nullptr, row.withShader);
  }
}

}  // namespace
