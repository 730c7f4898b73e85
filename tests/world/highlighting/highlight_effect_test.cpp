// The highlight camera effect: when it records its command buffer and what it records,
// its settings, its buffer across disable and enable, the depth-mode switch, and the
// outline it leaves on the picture.
#include "world/highlighting/highlight_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "world/highlighting/highlight_shader_ids.h"
#include "world/highlighting/highlighter.h"

namespace {

using Kind = engine::CommandBuffer::Kind;

// Both sizes divide evenly by the down-sampling factors used here: 24 by 16 at factor 4, 12 by 8
// at factor 8.
constexpr int kWidth = 96;
constexpr int kHeight = 64;

std::unique_ptr<engine::Mesh> Square(float half) {
  auto mesh = std::make_unique<engine::Mesh>("square");
  const engine::Vector3 v[] = {{-half, half, 0}, {half, half, 0}, {half, -half, 0}, {-half, -half, 0}};
  const int t[] = {0, 1, 2, 0, 2, 3};
  mesh->SetVertices(v);
  mesh->SetTriangles(t, 0);
  return mesh;
}

// Sets up a camera and one highlightable square, with one world unit to a pixel. The effect is not
// added here: each test adds it at the point it needs, for instance after taking a picture without
// it, and stores it in effect before calling Kinds or First.
class HighlightEffectTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(kWidth, kHeight);
    token = engine::Debug::AddListener([this](engine::LogType type, const std::string& text) {
      // Keeps warnings and errors and drops plain log lines, so a test can count the complaints.
      if (type != engine::LogType::Log) logged.push_back(text);
    });
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->set_tag(engine::Camera::kMainCameraTag);
    camera = eye->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    // The orthographic size is half the view's height: 32 units up and 32 down fill 64 pixels, so
    // the square of half size 10 covers 20 by 20 pixels.
    camera->set_orthographicSize(kHeight / 2.0f);
    camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(engine::Color(0.1f, 0.1f, 0.2f, 1.0f));
    camera->transform()->set_position({0, 0, -10});
    mesh = Square(10.0f);
    material = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kDefaultName), "crate");
    material->color = engine::Color(0.5f, 0.3f, 0.2f, 1.0f);
    item = engine::GameObject::Create("Item");
    item->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh.get());
    item->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(material.get());
    highlighter = item->AddComponent<Highlighter>();
  }
  void TearDown() override {
    // The listener captures this fixture, so it must be gone before the fixture is.
    engine::Debug::RemoveListener(token);
    // The resolution is shared by the whole process and would otherwise carry over into later
    // tests.
    engine::Screen::SetResolution(1024, 768);
  }

  std::vector<Kind> Kinds() const {
    std::vector<Kind> kinds;
    for (const auto& c : effect->get_commandBuffer()->commands()) kinds.push_back(c.kind);
    return kinds;
  }
  // The result points into the buffer's own command list, so use it before the next step, which
  // may record anew. It is null when no command of that kind was recorded.
  const engine::CommandBuffer::Command* First(Kind kind) const {
    for (const auto& c : effect->get_commandBuffer()->commands())
      if (c.kind == kind) return &c;
    return nullptr;
  }
  // Gathers and draws the scene as it stands without stepping the player, so a change to the
  // highlight needs a Step first to get into the command buffer.
  engine::Image Picture() {
    engine::DrawList list;
    list.RecordFrame();
    engine::Image image;
    renderer.Render(list, image);
    return image;
  }

  engine::Player player;
  engine::SoftwareRenderer renderer{1};
  engine::Debug::ListenerToken token = 0;
  std::vector<std::string> logged;
  engine::Camera* camera = nullptr;
  std::unique_ptr<engine::Mesh> mesh;
  std::unique_ptr<engine::Material> material;
  engine::GameObject* item = nullptr;
  Highlighter* highlighter = nullptr;
  HighlightEffect* effect = nullptr;
};

TEST_F(HighlightEffectTest, RecordsItsCommandsInOrderOnlyWhenSomethingStructuralChanged) {
  effect = camera->gameObject()->AddComponent<HighlightEffect>();
  ASSERT_TRUE(effect->get_isSupported());
  // The buffer is attached to the camera as soon as the component is added, before anything is
  // recorded into it.
  EXPECT_EQ(camera->GetCommandBuffers(engine::CameraEvent::BeforeImageEffectsOpaque).size(), 1u);
  player.Step();
  EXPECT_EQ(effect->get_rebuildCount(), 1);

  // Starting a constant highlight is structural; its fade is colour only.
  highlighter->FadeInConstant(engine::Color(1, 0.9f, 0, 1));
  player.Step();
  // One recording from the first step and one because the set of highlighted renderers changed.
  const int afterStart = effect->get_rebuildCount();
  EXPECT_EQ(afterStart, 2);
  for (int i = 0; i < 10; ++i) player.Step();
  // Proves that the fade really moved during the ten steps; otherwise an unchanged count would
  // show nothing.
  EXPECT_GT(highlighter->get_FadeValue(), 0.5f);
  EXPECT_EQ(effect->get_rebuildCount(), afterStart);

  // The first three commands draw the item into the highlight buffer. Two temporaries follow, then
  // a down-sampling copy and two blur passes, each a float and a blit. The blurred result is
  // published as a global texture, a quad is drawn with it, and both temporaries are released. The
  // checks below index into this order.
  const std::vector<Kind> expected = {
      Kind::SetRenderTarget, Kind::ClearRenderTarget, Kind::DrawRenderer,   Kind::GetTemporaryRT,
      Kind::GetTemporaryRT,  Kind::Blit,              Kind::SetGlobalFloat, Kind::Blit,
      Kind::SetGlobalFloat,  Kind::Blit,              Kind::SetGlobalTexture, Kind::SetRenderTarget,
      Kind::DrawMesh,        Kind::ReleaseTemporaryRT, Kind::ReleaseTemporaryRT};
  EXPECT_EQ(Kinds(), expected);
  const auto& commands = effect->get_commandBuffer()->commands();
  // Shared depth: the camera's, left uncleared; the buffer's colour cleared to nothing.
  EXPECT_EQ(commands[0].depth.builtin, engine::BuiltinRenderTextureType::CameraTarget);
  EXPECT_EQ(commands[0].color.texture, effect->get_highlightBuffer());
  // Clearing the shared depth would wipe out the scene's own depth.
  EXPECT_FALSE(commands[1].clearDepth);
  EXPECT_TRUE(commands[1].clearColor);
  EXPECT_EQ(commands[3].width, kWidth / 4);
  EXPECT_EQ(commands[3].height, kHeight / 4);
  // The value grows by 0.25 from one blur pass to the next: 0.65, then 0.90.
  EXPECT_FLOAT_EQ(commands[6].value, 0.65f);
  EXPECT_FLOAT_EQ(commands[8].value, 0.90f);
  // The passes swap the two temporaries: the first reads temp 1 and writes temp 2, the second goes
  // back again. An even number of passes therefore ends in temp 1 and an odd number in temp 2.
  EXPECT_EQ(commands[7].source.nameId, HighlightShaderIds::get_BlurTemp1());
  EXPECT_EQ(commands[9].source.nameId, HighlightShaderIds::get_BlurTemp2());
  EXPECT_EQ(commands[10].source.nameId, HighlightShaderIds::get_BlurTemp1()) << "two passes end in the first";
  EXPECT_EQ(commands[12].mesh.get(), HighlightEffectBase::get_quad());
  EXPECT_EQ(commands[12].material.get(), HighlightEffectBase::get_cutMaterial());
}

TEST_F(HighlightEffectTest, SettingsChangeTheRecordingOrRefuseWithAWarning) {
  effect = camera->gameObject()->AddComponent<HighlightEffect>();
  // Makes the initial recording now, so it is not counted against the first row.
  player.Step();
  struct Row {
    const char* name;
    int factor;
    int expectedFactor;
    bool warned;
    bool rebuilds;
  };
  // The rows build on each other: the refused values leave the factor at 4, the third row moves it
  // to 8 and the fourth finds it there already.
  const Row rows[] = {
      {"three is no power of two", 3, 4, true, false},
      {"zero has no bit set", 0, 4, true, false},
      {"eight is taken", 8, 8, false, true},
      {"the same again does nothing", 8, 8, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    logged.clear();
    const int before = effect->get_rebuildCount();
    effect->set_downsampleFactor(row.factor);
    EXPECT_EQ(effect->get_downsampleFactor(), row.expectedFactor);
    EXPECT_EQ(logged.size(), row.warned ? 1u : 0u);
    player.Step();
    // The setter by itself records nothing that is checked here; the count is compared only after
    // a step.
    EXPECT_EQ(effect->get_rebuildCount() != before, row.rebuilds);
    // 96 / 4 = 24 while the factor is 4, and 96 / 8 = 12 once it is 8. A refused value must not
    // reach the recording either.
    EXPECT_EQ(First(Kind::GetTemporaryRT)->width, kWidth / effect->get_downsampleFactor());
  }

  // No blur passes: the blurred texture is the plain down-sampled copy; one pass ends in
  // the second temporary.
  const std::pair<int, int> iterations[] = {{0, HighlightShaderIds::get_BlurTemp1()},
                                            {1, HighlightShaderIds::get_BlurTemp2()}};
  for (const auto& [count, blurred] : iterations) {
    SCOPED_TRACE(count);
    effect->set_iterations(count);
    // The new pass count reaches the command buffer only when this step records it again.
    player.Step();
    EXPECT_EQ(First(Kind::SetGlobalTexture)->source.nameId, blurred);
  }

  // Intensity goes to the blur material at once, without a recording.
  const int before = effect->get_rebuildCount();
  effect->set_blurIntensity(0.8f);
  player.Step();
  // Blur intensity is read from the material when drawing, so the commands stay valid and the
  // count must not move.
  EXPECT_FLOAT_EQ(effect->get_blurMaterial()->GetFloat(HighlightShaderIds::get_Intensity()), 0.8f);
  EXPECT_EQ(effect->get_rebuildCount(), before);
}

TEST_F(HighlightEffectTest, MakesItsBufferAgainAfterADisableAndSwitchesDepthWithMultiSampling) {
  effect = camera->gameObject()->AddComponent<HighlightEffect>();
  player.Step();
  ASSERT_NE(effect->get_highlightBuffer(), nullptr);
  // Disabling both drops the render texture and takes the command buffer off the camera.
  effect->set_enabled(false);
  EXPECT_EQ(effect->get_highlightBuffer(), nullptr);
  EXPECT_TRUE(camera->GetCommandBuffers(engine::CameraEvent::BeforeImageEffectsOpaque).empty());
  effect->set_enabled(true);
  player.Step();
  ASSERT_NE(effect->get_highlightBuffer(), nullptr);
  EXPECT_TRUE(effect->get_highlightBuffer()->IsCreated());
  EXPECT_EQ(effect->get_highlightBuffer()->width(), kWidth);
  // The recording has to name the new texture; commands kept from before the disable would still
  // draw into the old one.
  EXPECT_EQ(First(Kind::SetRenderTarget)->color.texture, effect->get_highlightBuffer());

  logged.clear();
  // With 4 samples the effect stops sharing the camera's depth, and its buffer gets 4 samples and
  // a depth of its own.
  engine::QualitySettings::set_antiAliasing(4);
  player.Step();
  EXPECT_FALSE(effect->get_depthShared());
  EXPECT_EQ(engine::Shader::GetGlobalFloat(HighlightShaderIds::get_DepthMode()), 1.0f);
  // The switch is reported once, as something more than a plain log line.
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_EQ(effect->get_highlightBuffer()->antiAliasing(), 4);
  // Depth of its own has to be cleared, in contrast to the shared depth, which is left alone.
  EXPECT_TRUE(First(Kind::ClearRenderTarget)->clearDepth);
  EXPECT_EQ(First(Kind::SetRenderTarget)->depth.texture, effect->get_highlightBuffer());
}

TEST_F(HighlightEffectTest, ASecondEffectOnTheObjectDisablesItselfWithAWarning) {
  effect = camera->gameObject()->AddComponent<HighlightEffect>();
  logged.clear();
  auto* second = camera->gameObject()->AddComponent<HighlightEffect>();
  // Checked before any step: the second effect has already switched itself off while being added.
  EXPECT_FALSE(second->enabled());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("Main Camera"), std::string::npos);
  // Only the first effect's buffer is attached, so the outline is not drawn twice.
  EXPECT_EQ(camera->commandBufferCount(), 1);
}

// The picture: a glow ring around the item in the highlight colour, the item itself and
// the far background untouched.
TEST_F(HighlightEffectTest, LeavesAnOutlineAroundTheHighlightedItemOnThePicture) {
  // Taken before the effect exists, as the reference that the lit picture is compared with.
  const engine::Image plain = Picture();
  effect = camera->gameObject()->AddComponent<HighlightEffect>();
  highlighter->ShowConstant(engine::Color(1.0f, 0.9f, 0.0f, 1.0f));
  player.Step();
  player.Step();
  const engine::Image lit = Picture();
  // Writes the picture for viewing only when the variable is set; a failed write is ignored and
  // does not fail the test.
  if (const char* path = std::getenv("SHELTER_HIGHLIGHT_SCREENSHOT")) (void)engine::PngWriter::Write(path, lit);

  // The item covers pixels 38..57 across and 22..41 down.
  const auto glow = [&](int x, int y) {
    const engine::Rgba8 a = lit.at(x, y), b = plain.at(x, y);
    // Gains in red and green count for the yellow glow, and a change in blue either way counts
    // against it. A pixel going from (26, 26, 51) to (100, 90, 40) scores 74 + 64 - 11 = 127.
    return (a.r - b.r) + (a.g - b.g) - std::abs(a.b - b.b);
  };
  struct Row {
    const char* name;
    int x, y;
    bool glows;
  };
  // The three glowing points lie two pixels outside the item's edges: 36 against 38, 20 against 22
  // and 43 against 41.
  const Row rows[] = {
      {"centre of the item", 48, 32, false},   {"just left of the item", 36, 32, true},
      {"just above the item", 48, 20, true},   {"just below the item", 48, 43, true},
      {"far left background", 5, 32, false},   {"far corner", 92, 60, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.glows) {
      EXPECT_GT(glow(row.x, row.y), 40);
    } else {
      // Exact equality, so that even one level of glow spilling into the item or the far
      // background fails.
      EXPECT_EQ(lit.at(row.x, row.y), plain.at(row.x, row.y));
    }
  }
}

}  // namespace
