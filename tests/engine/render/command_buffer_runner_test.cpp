// What cameras add to their frames in the software renderer: recorded command buffers
// drawing into textures against the camera's depth, temporaries, globals and blits, image
// effects in component order, and the pre-render callback before the frame is recorded.
#include "engine/render/command_buffer_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/image_effect.h"
#include "engine/render/quality_settings.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "tests/engine/render/render_reference.h"

namespace engine {
namespace {

using test::SceneKit;

constexpr int kSize = 64;

// A shader of the test's own: draws in one flat colour (the material's), optionally
// through whatever lies in front.
Shader* FlatShader(const char* name, bool seeThrough) {
  Shader* shader = Shader::Register(name, Shader::kGeometryQueue, false);
  shader->set_drawState([seeThrough](const Material& material, DrawMaterial& state) {
    state.tint = material.color;
    state.texture = nullptr;
    state.vertexColors = false;
    state.writeDepth = false;
    state.depthTest = !seeThrough;
  });
  return shader;
}

// An image pass that writes the source's colour with red and blue swapped, plus the
// global float `offsetId` (in 0..255 units) on green.
Shader* SwapShader(int offsetId) {
  Shader* shader = Shader::Register("Test/Swap", Shader::kGeometryQueue, false);
  if (shader->imagePasses().empty()) {
    shader->AddImagePass([offsetId](ImagePassContext& c) {
      if (c.source == nullptr) return;
      Image scaled(c.target.width(), c.target.height());
      Graphics::CopyScaled(c.source->pixels(), scaled);
      const int add = static_cast<int>(Shader::GetGlobalFloat(offsetId));
      for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
          const Rgba8 p = scaled.at(x, y);
          c.target.at(x, y) = Rgba8{p.b, static_cast<std::uint8_t>(std::min(255, p.g + add)), p.r, p.a};
        }
      }
    });
  }
  return shader;
}

class CommandBufferRunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(kSize, kSize);
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(kSize / 2.0f);
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    camera->transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    // A red wall over the whole view, and a blue card nearer the camera over its left half.
    wall = kit.Add(SceneKit::Quad(-32.0f, -32.0f, 32.0f, 32.0f, 5.0f, Color32(255, 0, 0, 255)),
                   kit.NewMaterial(Shader::kDefaultName, 2000));
    kit.Add(SceneKit::Quad(-32.0f, -32.0f, 0.0f, 32.0f, 2.0f, Color32(0, 0, 255, 255)),
            kit.NewMaterial(Shader::kDefaultName, 2000));
  }
  void TearDown() override { Screen::SetResolution(1024, 768); }

  Image Render() {
    DrawList list;
    list.RecordFrame();
    Image image;
    renderer.Render(list, image);
    return image;
  }

  Player player;
  SceneKit kit;
  SoftwareRenderer renderer{1};
  Camera* camera = nullptr;
  MeshRenderer* wall = nullptr;
};

TEST_F(CommandBufferRunnerTest, DrawsARendererIntoATextureAgainstTheCamerasDepth) {
  struct Row {
    const char* name;
    bool seeThrough;
    Rgba8 behindTheCard;
  };
  const Row rows[] = {
      {"depth-tested: hidden where the card is nearer", false, {0, 0, 0, 0}},
      {"see-through: drawn behind the card too", true, {0, 255, 0, 255}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RenderTexture buffer(kSize, kSize, 24);
    Material flat(FlatShader(row.seeThrough ? "Test/FlatThrough" : "Test/Flat", row.seeThrough));
    flat.color = Color(0.0f, 1.0f, 0.0f, 1.0f);
    CommandBuffer commands("highlight");
    commands.SetRenderTarget(&buffer, BuiltinRenderTextureType::CameraTarget);
    commands.ClearRenderTarget(false, true, Color(0.0f, 0.0f, 0.0f, 0.0f));
    commands.DrawRenderer(wall, &flat);
    camera->AddCommandBuffer(CameraEvent::BeforeImageEffectsOpaque, &commands);
    const Image image = Render();
    camera->RemoveCommandBuffer(CameraEvent::BeforeImageEffectsOpaque, &commands);

    // The camera's own picture is unchanged; the texture holds the draw.
    EXPECT_EQ(image.at(10, 32), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(image.at(50, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(buffer.pixels().at(50, 32), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(buffer.pixels().at(10, 32), row.behindTheCard);
  }
}

TEST_F(CommandBufferRunnerTest, BlitsThroughTemporariesWithGlobalsAndClearsItsOwnDepth) {
  const int temp = Shader::PropertyToID("_Temp");
  const int offset = Shader::PropertyToID("_Offset");
  const int seen = Shader::PropertyToID("_Seen");
  Material swap(SwapShader(offset));
  RenderTexture own(kSize, kSize, 24);
  Material flat(FlatShader("Test/Flat", false));
  flat.color = Color(1.0f, 1.0f, 1.0f, 1.0f);

  CommandBuffer commands("blits");
  commands.GetTemporaryRT(temp, kSize / 4, kSize / 4, 0, FilterMode::Bilinear);
  commands.Blit(BuiltinRenderTextureType::CameraTarget, RenderTargetIdentifier::Temporary(temp));
  commands.SetGlobalTexture(seen, RenderTargetIdentifier::Temporary(temp));
  commands.SetGlobalFloat(offset, 40.0f);
  commands.Blit(RenderTargetIdentifier::Temporary(temp), BuiltinRenderTextureType::CameraTarget, &swap);
  // Its own depth, cleared: the wall is drawn over the whole texture, card or not.
  commands.SetRenderTarget(&own);
  commands.ClearRenderTarget(true, true, Color(0.0f, 0.0f, 0.0f, 0.0f));
  commands.DrawRenderer(wall, &flat);
  commands.ReleaseTemporaryRT(temp);
  camera->AddCommandBuffer(CameraEvent::BeforeImageEffectsOpaque, &commands);
  const Image image = Render();

  // Down to a quarter and back up, swapped: the blue card turns red, the red wall blue,
  // both with the global's green.
  EXPECT_EQ(image.at(10, 32), (Rgba8{255, 40, 0, 255}));
  EXPECT_EQ(image.at(50, 32), (Rgba8{0, 40, 255, 255}));
  const auto* global = dynamic_cast<RenderTexture*>(Shader::GetGlobalTexture(seen));
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->width(), kSize / 4);
  EXPECT_EQ(own.pixels().at(10, 32), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
}

// Writes a fixed colour over its destination, through a blit of its own material.
class PaintEffect : public Behaviour, public ImageEffect {
 public:
  void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
    Image& out = destination->colorBuffer();
    const Image& in = source->pixels();
    for (int y = 0; y < out.height(); ++y) {
      for (int x = 0; x < out.width(); ++x) {
        const Rgba8 p = in.at(x, y);
        out.at(x, y) = halve ? Rgba8{static_cast<std::uint8_t>(p.r / 2), p.g, p.b, p.a} : Rgba8{200, p.g, p.b, p.a};
      }
    }
  }
  bool halve = false;
};

TEST_F(CommandBufferRunnerTest, ImageEffectsRunInComponentOrderAndOnlyWhileEnabled) {
  struct Row {
    const char* name;
    bool halveFirst;
    bool secondEnabled;
    std::uint8_t red;
  };
  const Row rows[] = {
      {"paint, then halve", false, true, 100},
      {"halve, then paint", true, true, 200},
      {"the second disabled", true, false, 127},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* first = camera->gameObject()->AddComponent<PaintEffect>();
    auto* second = camera->gameObject()->AddComponent<PaintEffect>();
    first->halve = row.halveFirst;
    second->halve = !row.halveFirst;
    second->set_enabled(row.secondEnabled);
    const Image image = Render();
    EXPECT_EQ(image.at(50, 32).r, row.red);
    EXPECT_EQ(image.at(50, 32).a, 255);
    Object::DestroyImmediate(first);
    Object::DestroyImmediate(second);
  }
}

// Leaves its destination other than the camera's size: smaller and green, or gone.
class ResizingEffect : public Behaviour, public ImageEffect {
 public:
  void OnRenderImage(RenderTexture* /*source*/, RenderTexture* destination) override {
    if (destroy) {
      Object::DestroyImmediate(destination);
      return;
    }
    destination->colorBuffer().Resize(destination->width() / 2, destination->height() / 2, Rgba8{0, 200, 0, 255});
  }
  bool destroy = false;
};

TEST_F(CommandBufferRunnerTest, AnEffectsPictureOfAnotherSizeIsFittedToTheViewport) {
  struct Row {
    const char* name;
    bool destroy;
    Rgba8 shown;
  };
  const Row rows[] = {
      {"half the size: scaled up", false, {0, 200, 0, 255}},
      {"its texture destroyed: the camera's picture stays", true, {255, 0, 0, 255}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* effect = camera->gameObject()->AddComponent<ResizingEffect>();
    effect->destroy = row.destroy;
    // Twice: the second frame takes its temporary from the pool the first one used.
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(frame);
      const Image image = Render();
      EXPECT_EQ(image.at(50, 32), row.shown);
      EXPECT_EQ(image.at(kSize - 1, kSize - 1), row.shown);
    }
    EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
    Object::DestroyImmediate(effect);
  }
}

class PreRenderProbe : public Behaviour {
 public:
  void OnPreRender() override {
    ++calls;
    // Moves the card away before the frame is recorded.
    if (card != nullptr) card->transform()->set_position(Vector3(100.0f, 0.0f, 0.0f));
  }
  int calls = 0;
  Renderer* card = nullptr;
};

TEST_F(CommandBufferRunnerTest, PreRenderRunsOnTheCamerasBehavioursBeforeTheFrameIsRecorded) {
  auto* probe = camera->gameObject()->AddComponent<PreRenderProbe>();
  auto* idle = camera->gameObject()->AddComponent<PreRenderProbe>();
  idle->set_enabled(false);
  probe->card = wall;
  FrameRenderer::RenderFrame();
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(idle->calls, 0);
  // The wall was moved before recording: the frame draws it where it was moved to.
  bool moved = false;
  for (const DrawCommand& command : FrameRenderer::lastDrawList().commands()) moved = moved || command.localToView.m03 == 100.0f;
  EXPECT_TRUE(moved);
}

TEST(RenderTextureTest, TemporariesAreReusedBySettingsAndReleasedStorageIsMadeAgain) {
  Player player;
  RenderTexture* a = RenderTexture::GetTemporary(16, 8);
  RenderTexture* b = RenderTexture::GetTemporary(16, 8);
  EXPECT_NE(a, b);
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::GetTemporary(16, 8), a);
  EXPECT_NE(RenderTexture::GetTemporary(16, 8, 24), a);
  EXPECT_EQ(RenderTexture::temporaryInUse(), 3);

  // A destroyed temporary is never handed out again, released or not.
  RenderTexture* doomed = RenderTexture::GetTemporary(32, 32);
  Object::DestroyImmediate(doomed);
  RenderTexture::ReleaseTemporary(doomed);
  RenderTexture* fresh = RenderTexture::GetTemporary(32, 32);
  EXPECT_FALSE(fresh->isDestroyed());
  EXPECT_TRUE(fresh->Create());
  RenderTexture::ReleaseTemporary(fresh);

  RenderTexture texture(4, 4, 24);
  EXPECT_FALSE(texture.IsCreated());
  ASSERT_TRUE(texture.Create());
  texture.Release();
  EXPECT_FALSE(texture.IsCreated());
  EXPECT_EQ(texture.colorBuffer().width(), 4);  // drawing into it makes it again
  EXPECT_TRUE(texture.IsCreated());
  EXPECT_FALSE(RenderTexture(0, 4, 0).Create());
}

TEST(MeshCombineTest, PlacesEachPartByItsMatrixAndWidensTheIndexFormatPastSixteenBits) {
  const std::unique_ptr<Mesh> box = SceneKit::Box(1.0f);
  const CombineInstance parts[] = {
      {box.get(), 0, Matrix4x4::Translate(Vector3(10.0f, 0.0f, 0.0f))},
      {box.get(), 0, Matrix4x4::Translate(Vector3(-10.0f, 0.0f, 0.0f))},
      {nullptr, 0, Matrix4x4::identity},
      {box.get(), 3, Matrix4x4::identity},  // a sub-mesh the box lacks
  };
  Mesh combined;
  combined.CombineMeshes(parts);
  EXPECT_EQ(combined.vertexCount(), 2 * box->vertexCount());
  EXPECT_EQ(combined.subMeshCount(), 1);
  EXPECT_EQ(combined.GetTriangles(0).size(), 2 * box->GetTriangles(0).size());
  EXPECT_FLOAT_EQ(combined.bounds().max().x, 11.0f);
  EXPECT_FLOAT_EQ(combined.bounds().min().x, -11.0f);
  EXPECT_TRUE(combined.IsDrawable());
  EXPECT_EQ(combined.indexFormat(), IndexFormat::UInt16);

  Mesh apart;
  apart.CombineMeshes(parts, false);
  EXPECT_EQ(apart.subMeshCount(), 2);

  // 2,731 boxes of 24 vertices: 65,544 vertices need 32-bit indices.
  std::vector<CombineInstance> many(2731, CombineInstance{box.get(), 0, Matrix4x4::identity});
  Mesh big;
  big.CombineMeshes(many);
  EXPECT_EQ(big.vertexCount(), 65544);
  EXPECT_EQ(big.indexFormat(), IndexFormat::UInt32);
  const auto indices = big.GetTriangles(0);
  EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 65543);
}

TEST(QualitySettingsTest, AntiAliasingTakesDeviceSampleCountsAndAPlayerResetsBoth) {
  {
    Player player;
    const std::pair<int, int> rows[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {8, 8}, {16, 8}};
    for (const auto& [set, read] : rows) {
      SCOPED_TRACE(set);
      QualitySettings::set_antiAliasing(set);
      EXPECT_EQ(QualitySettings::antiAliasing(), read);
    }
    QualitySettings::set_shadowDistance(-5.0f);
    EXPECT_EQ(QualitySettings::shadowDistance(), 0.0f);
  }
  Player next;
  EXPECT_EQ(QualitySettings::antiAliasing(), 0);
  EXPECT_EQ(QualitySettings::shadowDistance(), QualitySettings::kDefaultShadowDistance);
}

}  // namespace
}  // namespace engine
