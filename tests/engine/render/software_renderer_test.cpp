/*
 * Draws small scenes through the whole path, from game objects and cameras to an image, and
 * compares single pixels with values worked out by hand. The fixture sets up the screen and the
 * main camera, its helpers add quads and materials, and Render draws whatever the scene holds at
 * that moment. Tests can therefore change the scene and render again. The fixture owns the meshes
 * and materials, while the scene refers to them by raw pointer, so they have to stay alive until
 * the last Render.
 */
#include "engine/render/software_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "engine/application.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "tests/engine/render/render_reference.h"

namespace engine {
namespace {

// A 100 x 100 screen watched by an orthographic camera for which one world unit is one
// pixel, with the world origin at the centre of the screen.
class SoftwareRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(100, 100);
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->set_orthographic(true);
    // The size is half the height of the view: 2 * 50 units over 100 pixels gives one unit per
    // pixel.
    camera->set_orthographicSize(50.0f);
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    camera->transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
  }
  void TearDown() override {
    materials.clear();
    // The resolution is static and outlives the fixture, so it is put back for the tests that
    // follow.
    Screen::SetResolution(1024, 768);
  }

  // The vector holds unique_ptrs, so a returned pointer stays valid when later calls make the
  // vector grow.
  Material* NewMaterial(const char* shaderName, int queue = -1) {
    materials.push_back(std::make_unique<Material>(Shader::Find(shaderName)));
    materials.back()->set_renderQueue(queue);
    return materials.back().get();
  }

  // An axis-aligned quad from (x0, y0) to (x1, y1) at depth z, in one colour.
  MeshRenderer* Quad(float x0, float y0, float x1, float y1, float z, Color32 colour, Material* material,
                     int layer = 0) {
    // The object stays at the origin; place and depth are in the mesh's vertices.
    GameObject* object = GameObject::Create("Quad");
    object->set_layer(layer);
    meshes.push_back(test::SceneKit::Quad(x0, y0, x1, y1, z, colour));
    object->AddComponent<MeshFilter>()->set_sharedMesh(meshes.back().get());
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    renderer->set_sharedMaterial(material);
    return renderer;
  }

  // The picture's pixel under a world point, found through the camera itself.
  Rgba8 PixelAt(const Image& image, float x, float y, const Camera* through = nullptr) const {
    // The point is taken at z = 0, so the helper suits quads at that depth, or any depth under an
    // orthographic camera looking straight along z.
    const Vector3 s = (through != nullptr ? through : camera)->WorldToScreenPoint(Vector3(x, y, 0.0f));
    const int px = static_cast<int>(std::floor(s.x));
    // Screen y grows upwards and image rows grow downwards. World (0.5, 0.5) is at screen (50.5,
    // 50.5), which gives column 50 and row 100 - 1 - 50 = 49.
    const int py = image.height() - 1 - static_cast<int>(std::floor(s.y));
    return image.at(px, py);
  }

  Image Render() {
    Image image;
    renderer.RenderFrame(image);
    return image;
  }

  // First among the members, so it exists before anything else is made and goes last.
  Player player;
  Camera* camera = nullptr;
  SoftwareRenderer renderer;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Mesh>> meshes;
};

constexpr Rgba8 kBlack{0, 0, 0, 255};

TEST_F(SoftwareRendererTest, APixelInsideASpriteHasItsColourAndOneOutsideIsTheBackground) {
  Quad(-20.0f, -10.0f, 20.0f, 10.0f, 0.0f, Color32(200, 100, 50, 255), NewMaterial("Unlit/Transparent"));
  const Image image = Render();
  ASSERT_EQ(image.width(), 100);
  ASSERT_EQ(image.height(), 100);
  struct Row {
    const char* name;
    float x, y;
    Rgba8 expected;
  };
  // The points are pixel centres, so none lies on an edge: with the left edge at -20, the pixel at
  // -19.5 is the first one covered and the one at -20.5 the last one left out.
  const Row rows[] = {
      {"centre", 0.5f, 0.5f, {200, 100, 50, 255}},
      {"just inside the left edge", -19.5f, 0.5f, {200, 100, 50, 255}},
      {"just inside the top edge", 0.5f, 9.5f, {200, 100, 50, 255}},
      {"just outside the left edge", -20.5f, 0.5f, kBlack},
      {"just outside the top edge", 0.5f, 10.5f, kBlack},
      {"far corner", 45.5f, -45.5f, kBlack},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PixelAt(image, row.x, row.y), row.expected);
  }
  EXPECT_EQ(renderer.drawCalls(), 1);
  EXPECT_EQ(renderer.trianglesDrawn(), 2);
}

TEST_F(SoftwareRendererTest, AlphaBlendsOverWhatIsDrawnAndNeverTwiceAlongTheDiagonal) {
  // Both quads lie at the same depth, so the queues, 3000 and then 3001, decide which is blended
  // over the other.
  Material* opaque = NewMaterial("Unlit/Transparent", 3000);
  Material* over = NewMaterial("Unlit/Transparent", 3001);
  Quad(-40.0f, -40.0f, 40.0f, 40.0f, 0.0f, Color32(200, 0, 0, 255), opaque);
  Quad(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f, Color32(0, 0, 255, 128), over);
  const Image image = Render();
  // About 0.502, so red becomes 200 * 0.498 = 99.6, rounded to 100, and blue becomes 128.
  const float a = 128.0f / 255.0f;
  const Rgba8 blended{static_cast<std::uint8_t>(std::lround(200.0f * (1.0f - a))), 0,
                      static_cast<std::uint8_t>(std::lround(255.0f * a)), 255};
  // Every pixel of the blended square, the ones on the shared diagonal included.
  for (float t = -19.5f; t < 20.0f; t += 1.0f) {
    SCOPED_TRACE(t);
    // Both diagonals are walked, so it does not matter along which one the quad is split. A pixel
    // blended by both triangles would come out near red 50 and blue 192.
    EXPECT_EQ(PixelAt(image, t, t), blended);
    EXPECT_EQ(PixelAt(image, t, -t), blended);
  }
  EXPECT_EQ(PixelAt(image, 30.5f, 0.5f), (Rgba8{200, 0, 0, 255}));
}

TEST_F(SoftwareRendererTest, DepthKeepsTheNearerOpaqueSurfaceWhateverTheDrawOrder) {
  camera->set_orthographic(false);
  camera->set_fieldOfView(60.0f);
  camera->transform()->set_position(Vector3(0.0f, 0.0f, -100.0f));
  Material* solid = NewMaterial("Standard", 2000);
  // The far quad is drawn later (higher sorting order), so only depth keeps the near one
  // in front; it is larger so that its rim shows around the near one.
  Quad(-10.0f, -10.0f, 10.0f, 10.0f, 0.0f, Color32(0, 255, 0, 255), solid);
  Quad(-40.0f, -40.0f, 40.0f, 40.0f, 50.0f, Color32(255, 0, 0, 255), solid)->set_sortingOrder(1);
  const Image image = Render();
  EXPECT_EQ(image.at(50, 50), (Rgba8{0, 255, 0, 255}));
  // The far quad's rim: world (30, 0, 50) seen from 150 units away.
  const Vector3 rim = camera->WorldToScreenPoint(Vector3(30.0f, 0.0f, 50.0f));
  // The rim point lands near column 67, while the near quad ends about 9 pixels from the centre,
  // at column 58. The subtraction from 99 turns screen y into an image row.
  EXPECT_EQ(image.at(static_cast<int>(rim.x), 99 - static_cast<int>(rim.y)), (Rgba8{255, 0, 0, 255}));
  // Something behind the camera never shows.
  Quad(-50.0f, -50.0f, 50.0f, 50.0f, -200.0f, Color32(255, 255, 255, 255), solid);
  const Image again = Render();
  EXPECT_EQ(again.at(50, 50), (Rgba8{0, 255, 0, 255}));
  // The far quad reaches only about 23 pixels from the centre, so this corner shows the
  // background.
  EXPECT_EQ(again.at(2, 2), kBlack);
}

TEST_F(SoftwareRendererTest, CamerasDrawInDepthOrderEachWithItsCullingMask) {
  Material* material = NewMaterial("Unlit/Transparent");
  Quad(-30.0f, -30.0f, 30.0f, 30.0f, 0.0f, Color32(255, 0, 0, 255), material, 0);
  Quad(-10.0f, -10.0f, 10.0f, 10.0f, 0.0f, Color32(0, 0, 255, 255), material, 5);
  camera->set_cullingMask(1 << 0);
  camera->set_depth(0.0f);

  // Made second but given a lower depth: it must draw first and be covered.
  Camera* overlay = GameObject::Create("Overlay")->AddComponent<Camera>();
  overlay->set_orthographic(true);
  overlay->set_orthographicSize(50.0f);
  overlay->transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
  overlay->set_cullingMask(1 << 5);
  // Clearing depth alone keeps the main camera's colours, so the red stays visible around the blue
  // square.
  overlay->set_clearFlags(CameraClearFlags::Depth);
  overlay->set_depth(1.0f);

  Image image = Render();
  EXPECT_EQ(PixelAt(image, 0.5f, 0.5f), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(image, 20.5f, 0.5f), (Rgba8{255, 0, 0, 255}));

  // Now below the main camera's 0, so the order of the two cameras is reversed.
  overlay->set_depth(-1.0f);
  image = Render();
  // The main camera clears the screen after the overlay drew: the blue square is gone.
  EXPECT_EQ(PixelAt(image, 0.5f, 0.5f), (Rgba8{255, 0, 0, 255}));
}

TEST_F(SoftwareRendererTest, SamplesTheMainTextureTimesTheVertexColour) {
  auto texture = std::make_unique<Texture2D>(2, 2);
  // Point filtering returns one texel unmixed, so the colours can be compared exactly.
  texture->filterMode = FilterMode::Point;
  texture->SetPixel32(0, 0, Color32(255, 0, 0, 255));    // bottom left
  texture->SetPixel32(1, 0, Color32(0, 255, 0, 255));    // bottom right
  texture->SetPixel32(0, 1, Color32(0, 0, 255, 255));    // top left
  texture->SetPixel32(1, 1, Color32(255, 255, 255, 255));  // top right
  Material* material = NewMaterial("Unlit/Transparent");
  material->set_mainTexture(texture.get());
  Quad(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f, Color32(255, 255, 255, 255), material);
  // The point checked at 38.5 lies at 0.85 of this quad's width and height, inside the white
  // texel, and white times 128 stays 128.
  MeshRenderer* tinted = Quad(30.0f, 30.0f, 40.0f, 40.0f, 0.0f, Color32(128, 128, 128, 255), material);
  (void)tinted;
  const Image image = Render();
  EXPECT_EQ(PixelAt(image, -10.5f, -10.5f), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(image, 10.5f, -10.5f), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(image, -10.5f, 10.5f), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(image, 10.5f, 10.5f), (Rgba8{255, 255, 255, 255}));
  // Top-right texel, white, times a grey vertex colour.
  EXPECT_EQ(PixelAt(image, 38.5f, 38.5f), (Rgba8{128, 128, 128, 255}));
}

TEST_F(SoftwareRendererTest, EachSubMeshDrawsWithItsOwnMaterial) {
  // Made without a material, because the two set further down take the place of the single one.
  MeshRenderer* quad = Quad(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f, Color32(255, 255, 255, 255), nullptr);
  Mesh* mesh = quad->GetComponent<MeshFilter>()->sharedMesh();
  const int first[] = {0, 1, 2};
  const int second[] = {0, 2, 3};
  // The second sub-mesh has to exist before its triangles are set; the two then share the quad's
  // four vertices.
  mesh->set_subMeshCount(2);
  ASSERT_TRUE(mesh->SetTriangles(first, 0));
  ASSERT_TRUE(mesh->SetTriangles(second, 1));
  Material* red = NewMaterial("Unlit/Transparent");
  red->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
  Material* green = NewMaterial("Unlit/Transparent");
  green->color = Color(0.0f, 1.0f, 0.0f, 1.0f);
  Material* both[] = {red, green};
  quad->set_sharedMaterials(both);
  const Image image = Render();
  // Triangle 0-1-2 holds the top-right half, 0-2-3 the bottom-left half.
  EXPECT_EQ(PixelAt(image, 15.5f, 10.5f), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(image, -15.5f, -10.5f), (Rgba8{0, 255, 0, 255}));
  // One renderer, but one draw call for each sub-mesh.
  EXPECT_EQ(renderer.drawCalls(), 2);
}

TEST_F(SoftwareRendererTest, DrawsMeshesBeyondSixteenBitIndices) {
  // A strip of 17,000 quads (68,000 vertices); the last one lies past index 65,535.
  GameObject* object = GameObject::Create("Strip");
  meshes.push_back(std::make_unique<Mesh>());
  Mesh* mesh = meshes.back().get();
  constexpr int kQuads = 17000;
  std::vector<Vector3> vertices;
  std::vector<Color32> colours;
  std::vector<int> triangles;
  for (int i = 0; i < kQuads; ++i) {
    // All quads but the last are far off screen.
    const float x = i + 1 == kQuads ? 10.0f : 1000.0f + i;
    // For the last quad this is 16999 * 4 = 67996. Cut to 16 bits it would be 2460, a vertex of a
    // red quad far off screen, and the pixel checked below would stay black.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {{x, 20.0f, 0.0f}, {x + 10.0f, 20.0f, 0.0f}, {x + 10.0f, 10.0f, 0.0f}, {x, 10.0f, 0.0f}});
    const Color32 c = i + 1 == kQuads ? Color32(0, 200, 0, 255) : Color32(200, 0, 0, 255);
    colours.insert(colours.end(), {c, c, c, c});
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->SetVertices(vertices);
  mesh->SetColors32(colours);
  ASSERT_TRUE(mesh->SetTriangles(triangles, 0));
  // Guards the premise: with fewer vertices the test would pass without reaching a large index.
  ASSERT_GT(mesh->vertexCount(), 65535);
  object->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
  object->AddComponent<MeshRenderer>()->set_sharedMaterial(NewMaterial("Unlit/Transparent"));
  const Image image = Render();
  EXPECT_EQ(PixelAt(image, 15.5f, 15.5f), (Rgba8{0, 200, 0, 255}));
}

TEST_F(SoftwareRendererTest, HiddenRenderersAndCulledLayersDrawNothing) {
  Material* material = NewMaterial("Unlit/Transparent");
  MeshRenderer* disabled = Quad(-10.0f, -10.0f, 10.0f, 10.0f, 0.0f, Color32(255, 0, 0, 255), material);
  disabled->set_enabled(false);
  MeshRenderer* inactive = Quad(-10.0f, -10.0f, 10.0f, 10.0f, 0.0f, Color32(0, 255, 0, 255), material);
  inactive->gameObject()->SetActive(false);
  Quad(-10.0f, -10.0f, 10.0f, 10.0f, 0.0f, Color32(0, 0, 255, 255), material, 3);
  // Every layer but 3 stays visible, so the first two quads must be missing for reasons of their
  // own: a disabled renderer and an inactive object.
  camera->set_cullingMask(~(1 << 3));
  const Image image = Render();
  EXPECT_EQ(PixelAt(image, 0.5f, 0.5f), kBlack);
  // Zero calls show that the quads were left out before drawing, not drawn and then covered.
  EXPECT_EQ(renderer.drawCalls(), 0);
}

TEST_F(SoftwareRendererTest, SpriteShadersClipToTheAreaInTheirTextureScaleAndOffset) {
  Material* material = NewMaterial("Unlit/Transparent");
  // Clip area |x * 0.1| <= 1 and |y * 0.1| <= 1: the square of half-size 10 at the origin.
  material->mainTextureScale = Vector2(0.1f, 0.1f);
  material->mainTextureOffset = Vector2(0.0f, 0.0f);
  Quad(-30.0f, -30.0f, 30.0f, 30.0f, 0.0f, Color32(255, 255, 0, 255), material);
  const Image image = Render();
  EXPECT_EQ(PixelAt(image, 5.5f, 5.5f), (Rgba8{255, 255, 0, 255}));
  // The quad itself reaches to 30, so only the clip area can make this black: 20.5 * 0.1 = 2.05 is
  // over 1, while 5.5 * 0.1 = 0.55 above is within.
  EXPECT_EQ(PixelAt(image, 20.5f, 5.5f), kBlack);
}

TEST(WriteScreenshot, WritesTheCurrentFrameAsPng) {
  Player player;
  Screen::SetResolution(8, 4);
  Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->set_clearFlags(CameraClearFlags::SolidColor);
  camera->set_backgroundColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
  const auto path = Application::persistentDataPath() / "frame.png";
  // The result reports an error, so false means the file was written.
  ASSERT_FALSE(WriteScreenshot(path));
  const auto image = PngWriter::Read(path);
  // Has to hold before the pointer-like result is read below.
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 8);
  EXPECT_EQ(image->height(), 4);
  EXPECT_EQ(image->at(3, 2), (Rgba8{0, 0, 255, 255}));
  Screen::SetResolution(1024, 768);
}

}  // namespace
}  // namespace engine
