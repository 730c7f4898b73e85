// The level's camera effects in the window: the highlight outline and the gamma effect
// come out of the OpenGL renderer (on Mesa's CPU rasterizer, without a display) as out
// of the software one, with the item's outline cut where a nearer pillar hides it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "tests/engine/render/offscreen_gl_session.h"
#include "tests/engine/render/render_reference.h"
#include "world/effects/gamma_correction_effect.h"
#include "world/effects/gamma_correction_shader.h"
#include "world/highlighting/highlight_effect.h"
#include "world/highlighting/highlighter.h"

namespace {

using engine::test::SceneKit;

constexpr int kWidth = 200;
constexpr int kHeight = 150;

class HighlightInWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    gl = engine::test::MakeOffscreenGl(kWidth, kHeight, &why);
    if (gl == nullptr) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    renderer = engine::GlRenderer::Create(gl->isEs(), &why);
    ASSERT_NE(renderer, nullptr) << why;
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->set_tag(engine::Camera::kMainCameraTag);
    camera = eye->AddComponent<engine::Camera>();
    camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(engine::Color(0.12f, 0.12f, 0.2f, 1.0f));
    camera->set_fieldOfView(45.0f);
    camera->transform()->set_position({0.0f, 1.0f, -7.0f});
    camera->transform()->set_rotation(engine::Quaternion::Euler(8.0f, 0.0f, 0.0f));
    // The item, a crate turned a little, and a pillar in front of its left side.
    engine::MeshRenderer* crate = kit.Add(SceneKit::Box(0.8f), kit.NewMaterial(engine::Shader::kDefaultName, 2000));
    crate->transform()->set_rotation(engine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
    highlighter = crate->gameObject()->AddComponent<Highlighter>();
    engine::MeshRenderer* pillar = kit.Add(SceneKit::Quad(-1.4f, -2.0f, -0.35f, 3.0f, -2.0f, engine::Color32(90, 80, 70, 255)),
                                           kit.NewMaterial(engine::Shader::kDefaultName, 2000));
    (void)pillar;
  }
  void TearDown() override {
    renderer.reset();
    gl.reset();
    engine::Screen::SetResolution(1024, 768);
  }

  // The frame through both renderers.
  void Draw(engine::Image& opengl, engine::Image& software) {
    engine::DrawList list;
    list.RecordFrame();
    engine::SoftwareRenderer(2).Render(list, software);
    renderer->Render(list, gl->framebuffer());
    renderer->ReadPixels(gl->framebuffer(), kWidth, kHeight, opengl);
  }

  engine::Player player;
  SceneKit kit;
  std::unique_ptr<engine::OffscreenGl> gl;
  std::unique_ptr<engine::GlRenderer> renderer;
  engine::Camera* camera = nullptr;
  Highlighter* highlighter = nullptr;
};

TEST_F(HighlightInWindowTest, OutlineAndGammaShowThroughOpenGlAsInSoftware) {
  engine::Image plain, plainSoftware;
  Draw(plain, plainSoftware);
  auto* outline = camera->gameObject()->AddComponent<HighlightEffect>();
  auto* gamma = camera->gameObject()->AddComponent<GammaCorrectionEffect>();
  gamma->set_shader(gamma_correction_shader::Get());
  gamma->gamma = 1.6f;
  // Drawn against the scene's depth: the pillar hides the crate's left part and its outline.
  highlighter->DisableSeeThrough();
  highlighter->ShowConstant(engine::Color(1.0f, 0.85f, 0.0f, 1.0f));
  player.Step();
  player.Step();
  ASSERT_TRUE(outline->enabled());
  ASSERT_TRUE(gamma->enabled());
  engine::Image lit, litSoftware;
  Draw(lit, litSoftware);
  if (const char* path = std::getenv("SHELTER_HIGHLIGHT_GL_SCREENSHOT")) (void)engine::PngWriter::Write(path, lit);

  const auto d = engine::test::Compare(lit, litSoftware, 6);
  EXPECT_LE(d.pixelsOver, kWidth * kHeight / 200)
      << d.pixelsOver << " pixels differ by more than 6 (largest " << d.largest << ", first at " << d.firstX << ", "
      << d.firstY << ") on " << gl->rendererName();
  // Gamma brightens the background; the outline adds yellow around the crate, where it
  // is not hidden, and none inside it.
  const int cx = kWidth / 2, cy = kHeight / 2 + 9;
  EXPECT_GT(lit.at(4, 4).b, plain.at(4, 4).b + 20);
  const auto glowingIn = [&](int x0, int x1, int y0, int y1) {
    int count = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const engine::Rgba8 a = lit.at(x, y), b = plain.at(x, y);
        count += a.r > b.r + 60 && a.g > b.g + 40 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(glowingIn(cx - 15, kWidth - 5, cy - 40, cy + 40), 30);
  EXPECT_EQ(glowingIn(cx - 34, cx - 25, cy - 15, cy + 15), 0) << "the hidden part has no outline";
  EXPECT_GT(renderer->cameraExtrasRun(), 0);
}

}  // namespace
