// The window's frames through OpenGL (SDL's offscreen driver, Mesa's CPU rasterizer over
// EGL, no display) and through the software path (the dummy driver, which has no
// OpenGL), read back the way a screenshot of a windowed run reads them.
#include "engine/platform/window/window_presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/debug.h"
#include "engine/platform/window/sdl_window_backend.h"
#include "engine/player.h"
#include "engine/render/graphics.h"
#include "engine/render/image_effect.h"
#include "engine/render/render_texture.h"
#include "engine/screen.h"
#include "tests/engine/render/render_reference.h"

namespace engine {
namespace {

using test::SceneKit;

// Halves the red of the camera's finished picture.
class HalveRedEffect : public Behaviour, public ImageEffect {
 public:
  // Copies the picture first and then halves the red in the copy, so the source stays as the
  // camera left it. The division is on whole numbers and rounds down: 240 gives 120, 51 gives 25.
  void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
    Graphics::Blit(source, destination);
    Image& out = destination->colorBuffer();
    for (int y = 0; y < out.height(); ++y) {
      for (int x = 0; x < out.width(); ++x) out.at(x, y).r = static_cast<std::uint8_t>(out.at(x, y).r / 2);
    }
  }
};

class WindowPresenterTest : public testing::Test {
 protected:
  // Has to run before the test creates its window: the graphics libraries look at these variables
  // when they start, and the window opens at the Screen size, here 96 by 64.
  void SetUp() override {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("EGL_PLATFORM", "surfaceless", 1);
    Screen::SetResolution(96, 64);
    Debug::SetEchoToStderr(false);
  }
  // Puts the size back by hand, since a test that skips for lack of OpenGL returns before it
  // builds a Player, and so no player teardown resets Screen for it.
  void TearDown() override {
    Debug::SetEchoToStderr(true);
    Screen::SetResolution(1024, 768);
  }

  // The orthographic size of 32 is half the view's height, so on a 64 pixel high frame one world
  // unit is one pixel and the origin sits at (48, 32). The red quad then spans columns 18 to 58.
  // The half transparent green one starts at column 38 and, with its higher sorting order, is
  // blended over the red.
  void BuildScene() {
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(32.0f);
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    camera->transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    // Read while the scene is built, so a test sets withEffect before it calls RunAndCapture.
    if (withEffect) camera->gameObject()->AddComponent<HalveRedEffect>();
    kit.Add(SceneKit::Quad(-30.0f, -20.0f, 10.0f, 20.0f, 0.0f, Color32(240, 30, 30, 255)),
            kit.NewMaterial(Shader::kUnlitTransparentName));
    kit.Add(SceneKit::Quad(-10.0f, -10.0f, 40.0f, 25.0f, 0.0f, Color32(30, 240, 30, 128)),
            kit.NewMaterial(Shader::kUnlitTransparentName))
        ->set_sortingOrder(1);
  }

  // Runs three frames on the window and returns the pixels of the second one; `software`
  // gets the software renderer's picture of the same frame.
  Image RunAndCapture(SdlWindowBackend& window, Image& software) {
    PlayerOptions options;
    options.headless = false;
    options.frameStep = 0.001;
    Player player(options);
    window.Attach(player);
    BuildScene();
    Image captured;
    // The callback fires inside RunFrames, while both images it refers to are alive. The draw list
    // is still the captured frame's at that moment; after the run it would be the third frame's.
    FrameRenderer::RequestPixels(2, [&](const Image& image) {
      captured = image;
      SoftwareRenderer(1).Render(FrameRenderer::lastDrawList(), software);
    });
    player.RunFrames(3);
    return captured;
  }

  SceneKit kit;
  bool withEffect = false;
};

TEST_F(WindowPresenterTest, AGlWindowShowsWhatTheSoftwareRendererDraws) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  if (!window->usesGl()) GTEST_SKIP() << "SDL's offscreen driver gives no OpenGL context here";
  Image software;
  const Image captured = RunAndCapture(*window, software);
  ASSERT_EQ(captured.width(), 96);
  ASSERT_EQ(captured.height(), 64);
  // A tolerance of 2 leaves room for rounding differences between the two rasterizers. The
  // software window further down is held to 0.
  const auto d = test::Compare(captured, software, 2);
  EXPECT_EQ(d.pixelsOver, 0) << "largest " << d.largest << " at " << d.firstX << ", " << d.firstY;
  // Column 30 is inside the red quad and left of the green one, so the red arrives unblended.
  EXPECT_EQ(captured.at(30, 32), (Rgba8{240, 30, 30, 255}));
}

TEST_F(WindowPresenterTest, AGlWindowShowsTheCamerasImageEffects) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  if (!window->usesGl()) GTEST_SKIP() << "SDL's offscreen driver gives no OpenGL context here";
  withEffect = true;
  Image software;
  const Image captured = RunAndCapture(*window, software);
  ASSERT_EQ(captured.width(), 96);
  // The software picture comes from the draw list alone, so the two agree only if that list
  // carries the image effect along with the quads.
  const auto d = test::Compare(captured, software, 2);
  EXPECT_EQ(d.pixelsOver, 0) << "largest " << d.largest << " at " << d.firstX << ", " << d.firstY;
  EXPECT_EQ(captured.at(30, 32), (Rgba8{120, 30, 30, 255}));
}

TEST_F(WindowPresenterTest, AWindowWithoutOpenGlDrawsInSoftware) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto window = SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->usesGl());
  Image software;
  const Image captured = RunAndCapture(*window, software);
  ASSERT_EQ(captured.width(), 96);
  EXPECT_EQ(test::Compare(captured, software, 0).pixelsOver, 0);
  EXPECT_EQ(captured.at(30, 32), (Rgba8{240, 30, 30, 255}));
  // This pixel is clear of both quads, which end at columns 58 and 88, and shows the background:
  // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
  EXPECT_EQ(captured.at(90, 60), (Rgba8{51, 102, 153, 255}));
}

}  // namespace
}  // namespace engine
