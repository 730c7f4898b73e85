// The fast software renderer against itself on other thread counts (byte for byte) and
// against the plain float rasterizer of render_reference.h (within a tolerance).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <cstring>
#include <random>

#include "engine/player.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "tests/engine/render/render_reference.h"

namespace engine {
namespace {

using test::Compare;
using test::ReferenceRasterizer;
using test::SceneKit;

// Integer blending and 8-bit filter weights round differently from the float path: a
// channel may move by this much.
constexpr int kTolerance = 2;

class SoftwareRendererTiles : public testing::Test {
 protected:
  void SetUp() override { Screen::SetResolution(kWidth, kHeight); }
  void TearDown() override { Screen::SetResolution(1024, 768); }

  Camera* MakeCamera(bool orthographic) {
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
    camera->set_orthographic(orthographic);
    camera->set_orthographicSize(kHeight / 2.0f);  // one world unit a pixel
    camera->set_fieldOfView(60.0f);
    camera->transform()->set_position(Vector3(0.0f, 0.0f, orthographic ? -100.0f : -150.0f));
    return camera;
  }

  // Random triangles over and past the screen, with every material kind the renderer
  // tells apart. Orthographic positions lie on a 1/8 pixel grid, where the float edge
  // tests are exact, so coverage can be compared pixel for pixel.
  void RandomScene(unsigned seed, bool orthographic) {
    std::mt19937 random(seed);
    MakeCamera(orthographic);
    Texture2D* textures[] = {kit.NewTexture(8, 8, random, FilterMode::Point, TextureWrapMode::Repeat),
                             kit.NewTexture(16, 16, random, FilterMode::Bilinear, TextureWrapMode::Clamp),
                             kit.NewTexture(5, 7, random, FilterMode::Bilinear, TextureWrapMode::Repeat)};
    Material* materials[] = {
        kit.NewMaterial(Shader::kUnlitTransparentName),
        kit.NewMaterial(Shader::kUnlitTransparentName, -1, textures[0]),
        kit.NewMaterial(Shader::kUnlitColoredName, -1, textures[1]),
        kit.NewMaterial(Shader::kUnlitTextName, -1, textures[2]),
        kit.NewMaterial(Shader::kDefaultName, 2000, textures[1]),
        kit.NewMaterial(Shader::kDefaultName, 2000),
        kit.NewMaterial(Shader::kUnlitTransparentName, 2000, textures[0]),  // blended, writes depth
        kit.NewMaterial(Shader::kUnlitTransparentName, -1, textures[2]),
    };
    materials[2]->color = Color(0.8f, 1.0f, 0.6f, 0.9f);
    materials[4]->mainTextureScale = Vector2(2.0f, 1.5f);
    materials[4]->mainTextureOffset = Vector2(0.25f, -0.5f);
    materials[7]->mainTextureScale = Vector2(0.02f, 0.025f);  // a clip area of 50 x 40
    std::uniform_real_distribution<float> px(-140.0f, 140.0f), py(-100.0f, 100.0f), pz(-60.0f, 90.0f);
    std::uniform_real_distribution<float> uv(-1.5f, 2.5f);
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 7), count(1, 3), coin(0, 1);
    auto grid = [&](float v) { return orthographic ? std::round(v * 8.0f) / 8.0f : v; };
    for (int object = 0; object < 40; ++object) {
      auto mesh = std::make_unique<Mesh>();
      std::vector<Vector3> vertices;
      std::vector<Vector2> uvs;
      std::vector<Color32> colours;
      std::vector<int> triangles;
      const bool flat = coin(random) == 0;
      const Color32 flatColour(static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                               static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)));
      // Some triangles are small, some span the screen.
      const float size = coin(random) == 0 ? 0.25f : 1.0f;
      const Vector3 centre(grid(px(random)), grid(py(random)), grid(pz(random)));
      for (int t = count(random); t > 0; --t) {
        for (int k = 0; k < 3; ++k) {
          triangles.push_back(static_cast<int>(vertices.size()));
          vertices.emplace_back(grid(centre.x + px(random) * size), grid(centre.y + py(random) * size),
                                orthographic ? grid(pz(random)) : grid(centre.z + pz(random) * size));
          uvs.emplace_back(uv(random), uv(random));
          colours.push_back(flat ? flatColour
                                 : Color32(static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                                           static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random))));
        }
      }
      mesh->SetVertices(vertices);
      mesh->SetUVs(uvs);
      mesh->SetColors32(colours);
      mesh->SetTriangles(triangles, 0);
      kit.Add(std::move(mesh), materials[pick(random)]);
    }
  }

  // The frame drawn by the fast renderer on `threads` threads against the float one.
  static test::PictureDifference FastAgainstReference(int threads) {
    DrawList list;
    list.RecordFrame();
    Image fast, slow;
    SoftwareRenderer(threads).Render(list, fast);
    ReferenceRasterizer().Render(list, slow);
    return Compare(fast, slow, kTolerance);
  }
  static void ClearScene() {
    for (GameObject* object : Object::FindObjectsOfType<GameObject>()) Object::DestroyImmediate(object);
  }

  static constexpr int kWidth = 200;  // 4 x 2 tiles, the last column and row cut short
  static constexpr int kHeight = 120;
  Player player;
  SceneKit kit;
};

TEST_F(SoftwareRendererTiles, AnyThreadCountGivesTheBytesOfOneThread) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    RandomScene(seed, seed % 2 == 0);
    DrawList list;
    list.RecordFrame();
    SoftwareRenderer one(1);
    Image expected;
    one.Render(list, expected);
    for (const int threads : {2, 5, 8}) {
      SCOPED_TRACE(threads);
      SoftwareRenderer many(threads);
      Image image;
      many.Render(list, image);
      ASSERT_EQ(image.width(), expected.width());
      ASSERT_EQ(image.height(), expected.height());
      EXPECT_EQ(std::memcmp(image.bytes(), expected.bytes(), static_cast<std::size_t>(kWidth) * kHeight * 4), 0);
    }
    ClearScene();
  }
}

TEST_F(SoftwareRendererTiles, RandomScenesMatchTheFloatRasterizer) {
  struct Row {
    const char* name;
    bool orthographic;
    // Share of pixels that may differ more: where two triangles cross in depth or a sample
    // lands on a texel boundary, and, in perspective, where edges leave the exact grid.
    double edgePixels;
  };
  const Row rows[] = {{"orthographic", true, 0.001}, {"perspective", false, 0.01}};
  for (const Row& row : rows) {
    for (unsigned seed = 20; seed < 26; ++seed) {
      SCOPED_TRACE(std::string(row.name) + " seed " + std::to_string(seed));
      RandomScene(seed, row.orthographic);
      const auto d = FastAgainstReference(4);
      EXPECT_LE(d.pixelsOver, static_cast<int>(row.edgePixels * kWidth * kHeight))
          << "largest difference " << d.largest << ", first at " << d.firstX << ", " << d.firstY;
      ClearScene();
    }
  }
}

TEST_F(SoftwareRendererTiles, SpanEdgeCasesCoverWhatTheFloatRasterizerCovers) {
  struct Row {
    const char* name;
    bool orthographic;
    Rect viewport;
    Vector3 a, b, c;
  };
  const Rect full(0.0f, 0.0f, 1.0f, 1.0f);
  const Row rows[] = {
      {"sliver a third of a pixel tall", true, full, {-90.0f, 10.0f, 0.0f}, {90.0f, 10.25f, 0.0f}, {90.0f, 10.5f, 0.0f}},
      {"sliver a third of a pixel wide", true, full, {5.0f, -55.0f, 0.0f}, {5.3f, 55.0f, 0.0f}, {5.1f, 55.0f, 0.0f}},
      {"edges through pixel centres", true, full, {-20.5f, -20.5f, 0.0f}, {20.5f, -20.5f, 0.0f}, {-20.5f, 20.5f, 0.0f}},
      {"wholly off the screen", true, full, {300.0f, 0.0f, 0.0f}, {400.0f, 0.0f, 0.0f}, {350.0f, 50.0f, 0.0f}},
      {"cut by a smaller viewport", true, Rect(0.25f, 0.2f, 0.5f, 0.5f), {-90.0f, -50.0f, 0.0f}, {90.0f, -40.0f, 0.0f},
       {0.0f, 58.0f, 0.0f}},
      {"degenerate: a line", true, full, {-50.0f, -50.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {50.0f, 50.0f, 0.0f}},
      {"degenerate: a point", true, full, {3.0f, 3.0f, 0.0f}, {3.0f, 3.0f, 0.0f}, {3.0f, 3.0f, 0.0f}},
      {"far past the guard band", true, full, {-1.0e6f, -1.0e6f, 0.0f}, {1.0e6f, -1.0e6f, 0.0f}, {0.0f, 1.0e6f, 0.0f}},
      {"a corner behind the eye", false, full, {-40.0f, -30.0f, 0.0f}, {40.0f, -30.0f, 0.0f}, {0.0f, 30.0f, -400.0f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Camera* camera = MakeCamera(row.orthographic);
    camera->set_rect(row.viewport);
    auto mesh = std::make_unique<Mesh>();
    const Vector3 vertices[] = {row.a, row.b, row.c};
    const Vector2 uvs[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    const Color32 colours[] = {{250, 20, 20, 200}, {20, 250, 20, 200}, {20, 20, 250, 200}};
    const int triangles[] = {0, 1, 2};
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetColors32(colours);
    mesh->SetTriangles(triangles, 0);
    kit.Add(std::move(mesh), kit.NewMaterial(Shader::kUnlitTransparentName));
    const auto d = FastAgainstReference(3);
    EXPECT_EQ(d.pixelsOver, 0) << "largest difference " << d.largest << ", first at " << d.firstX << ", " << d.firstY;
    ClearScene();
  }
}

TEST_F(SoftwareRendererTiles, TransparentDrawsStillHideBehindOpaqueDepthInTheirTile) {
  MakeCamera(true);
  // An opaque square near the eye, then a blended one behind it that is larger: only its
  // rim shows, also in the tiles where the opaque square wrote no depth.
  kit.Add(SceneKit::Quad(-20.0f, -20.0f, 20.0f, 20.0f, -10.0f, Color32(0, 200, 0, 255)),
          kit.NewMaterial(Shader::kDefaultName, 2000));
  kit.Add(SceneKit::Quad(-90.0f, -50.0f, 90.0f, 50.0f, 10.0f, Color32(250, 0, 0, 255)),
          kit.NewMaterial(Shader::kUnlitTransparentName));
  Image image;
  SoftwareRenderer(2).RenderFrame(image);
  EXPECT_EQ(image.at(100, 60), (Rgba8{0, 200, 0, 255}));
  EXPECT_EQ(image.at(100 + 30, 60), (Rgba8{250, 0, 0, 255}));
  EXPECT_EQ(image.at(180, 100), (Rgba8{250, 0, 0, 255}));  // another tile
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(SoftwareRendererTiles, AReusedPictureStartsBlackWhereNoCameraDraws) {
  struct Row {
    const char* name;
    Rect viewport;
    CameraClearFlags clear;
    bool camera;
  };
  const Row rows[] = {
      {"a camera over all of it that clears only depth", Rect(0.0f, 0.0f, 1.0f, 1.0f), CameraClearFlags::Depth, true},
      {"a camera over part of it", Rect(0.5f, 0.5f, 0.5f, 0.5f), CameraClearFlags::SolidColor, true},
      {"no camera", Rect(0.0f, 0.0f, 1.0f, 1.0f), CameraClearFlags::SolidColor, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Image image(kWidth, kHeight, Rgba8{200, 100, 50, 255});  // last frame's picture
    if (row.camera) {
      Camera* camera = MakeCamera(true);
      camera->set_rect(row.viewport);
      camera->set_clearFlags(row.clear);
    }
    SoftwareRenderer renderer(3);
    renderer.RenderFrame(image);
    EXPECT_EQ(image.at(2, kHeight - 3), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(image.at(kWidth - 3, kHeight - 3), (Rgba8{0, 0, 0, 255}));
    ClearScene();
  }
}

// A forked child (death tests, the save kill tests) inherits a renderer whose worker
// threads stayed in the parent: ending it there must neither wait for them nor abort.
TEST(SoftwareRendererFork, ExitWhileAForkedChildHoldsTheRendererIsClean) {
  auto renderer = std::make_unique<SoftwareRenderer>(3);
  EXPECT_EXIT(
      {
        renderer.reset();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
