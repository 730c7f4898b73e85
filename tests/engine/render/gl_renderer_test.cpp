// The OpenGL renderer on Mesa's CPU driver, without a display, against the software
// renderer: the same scene must come out as the same picture, within a small tolerance.
#include "engine/render/gl/gl_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/player.h"
#include "engine/render/command_buffer.h"
#include "engine/render/graphics.h"
#include "engine/render/image_effect.h"
#include "engine/render/gl/offscreen_gl.h"
#include "engine/render/light.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/system_fonts.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "tests/engine/render/offscreen_gl_session.h"
#include "tests/engine/render/render_reference.h"

namespace engine {
namespace {

using test::SceneKit;

constexpr int kWidth = 320;
constexpr int kHeight = 200;

class GlRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    gl = test::MakeOffscreenGl(kWidth, kHeight, &why);
    if (gl == nullptr) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    renderer = GlRenderer::Create(gl->isEs(), &why);
    ASSERT_NE(renderer, nullptr) << why;
    Screen::SetResolution(kWidth, kHeight);
  }
  void TearDown() override {
    renderer.reset();
    gl.reset();
    Screen::SetResolution(1024, 768);
  }

  // A round sprite: opaque centre, soft rim, transparent corners.
  Texture2D* SpriteTexture(std::mt19937& random) {
    Texture2D* texture = kit.NewTexture(32, 32, random, FilterMode::Bilinear, TextureWrapMode::Clamp);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
        const float alpha = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
        texture->SetPixel32(x, y, Color32(static_cast<std::uint8_t>(120 + x * 4), static_cast<std::uint8_t>(200 - y * 3),
                                          90, static_cast<std::uint8_t>(alpha * 255.0f)));
      }
    }
    return texture;
  }
  // Glyph-like shapes: white strokes of full coverage on transparent black, drawn point
  // sampled, as a bitmap font's page.
  Texture2D* GlyphTexture(std::mt19937& random) {
    Texture2D* texture = kit.NewTexture(64, 16, random, FilterMode::Point, TextureWrapMode::Clamp);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 64; ++x) {
        const int cell = x / 8, cx = x % 8;
        const bool stroke = cx == 1 || (y == 2 + cell % 5) || (cell % 2 == 0 && cx == 5) || y == 13;
        texture->SetPixel32(x, y, stroke && cx < 7 && y > 0 && y < 15 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 0));
      }
    }
    return texture;
  }

  // `list` through both renderers.
  void DrawBoth(const DrawList& list, Image& opengl, Image& software) {
    SoftwareRenderer(2).Render(list, software);
    renderer->Render(list, gl->framebuffer());
    renderer->ReadPixels(gl->framebuffer(), kWidth, kHeight, opengl);
  }

  // A camera over the others for the screen layer, one world unit a pixel.
  static void ScreenCamera() {
    Camera* screen = GameObject::Create("Screen")->AddComponent<Camera>();
    screen->set_orthographic(true);
    screen->set_orthographicSize(kHeight / 2.0f);
    screen->set_clearFlags(CameraClearFlags::Depth);
    screen->set_depth(1.0f);
    screen->transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    screen->set_cullingMask(1 << kScreenLayer);
  }

  void BuildScene() {
    std::mt19937 random(7);
    // The world: a lit-looking box in front of a wall, seen in perspective.
    Camera* world = GameObject::Create("World")->AddComponent<Camera>();
    world->set_clearFlags(CameraClearFlags::SolidColor);
    world->set_backgroundColor(Color(0.15f, 0.2f, 0.3f, 1.0f));
    world->set_fieldOfView(50.0f);
    world->transform()->set_position(Vector3(0.0f, 0.0f, -8.0f));
    world->set_cullingMask(1 << 0);
    Material* solid = kit.NewMaterial(Shader::kDefaultName, 2000);
    MeshRenderer* box = kit.Add(SceneKit::Box(1.2f), solid);
    box->transform()->set_rotation(Quaternion::Euler(30.0f, 40.0f, 10.0f));
    // The wall repeats a checker three times across and twice down (texture scale).
    Texture2D* checker = kit.NewTexture(4, 4, random, FilterMode::Point, TextureWrapMode::Repeat);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        checker->SetPixel32(x, y, (x + y) % 2 == 0 ? Color32(110, 100, 90, 255) : Color32(70, 60, 50, 255));
      }
    }
    Material* wall = kit.NewMaterial(Shader::kDefaultName, 2000, checker);
    wall->mainTextureScale = Vector2(3.0f, 2.0f);
    kit.Add(SceneKit::Quad(-6.0f, -4.0f, 6.0f, 4.0f, 3.0f, Color32(255, 255, 255, 255)), wall);
    // A glassy pane half behind the box: hidden where the box is nearer.
    kit.Add(SceneKit::Quad(-3.5f, -0.6f, 0.5f, 2.2f, 0.8f, Color32(250, 250, 120, 140)),
            kit.NewMaterial(Shader::kUnlitTransparentName));

    // The screen's sprites and text over it, one world unit a pixel.
    ScreenCamera();
    Texture2D* spriteTexture = SpriteTexture(random);
    Material* sprite = kit.NewMaterial(Shader::kUnlitTransparentName, -1, spriteTexture);
    for (int i = 0; i < 12; ++i) {
      const float x = -150.0f + i * 22.0f, y = 40.0f + (i % 3) * 14.0f, size = 32.0f + (i % 4) * 6.0f;
      kit.Add(SceneKit::Quad(x, y, x + size, y + size, 0.0f, Color32(255, 255, 255, static_cast<std::uint8_t>(255 - i * 12))),
              sprite)
          ->gameObject()
          ->set_layer(kScreenLayer);
    }
    // A sprite cut to its clip area, as a clipping panel's children are.
    Material* clipped = kit.NewMaterial(Shader::kUnlitTransparentName, -1, spriteTexture);
    clipped->mainTextureScale = Vector2(1.0f / 20.0f, 1.0f / 12.0f);
    clipped->mainTextureOffset = Vector2(-100.0f / 20.0f, 0.0f);
    kit.Add(SceneKit::Quad(70.0f, -40.0f, 140.0f, 20.0f, 0.0f, Color32(255, 255, 255, 255)), clipped)
        ->gameObject()
        ->set_layer(kScreenLayer);
    Material* text = kit.NewMaterial(Shader::kUnlitTextName, -1, GlyphTexture(random));
    text->color = Color(1.0f, 0.85f, 0.3f, 1.0f);
    auto mesh = std::make_unique<Mesh>();
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color32> colours;
    std::vector<int> triangles;
    for (int i = 0; i < 16; ++i) {
      // Each glyph 8 x 16 texels drawn at 16 x 32 pixels from its cell of the page.
      const float x = -140.0f + i * 17.0f, y = -90.0f;
      const float u0 = static_cast<float>(i % 8) / 8.0f, u1 = u0 + 1.0f / 8.0f;
      const int base = static_cast<int>(vertices.size());
      vertices.insert(vertices.end(), {{x, y + 32.0f, 0.0f}, {x + 16.0f, y + 32.0f, 0.0f}, {x + 16.0f, y, 0.0f}, {x, y, 0.0f}});
      uvs.insert(uvs.end(), {{u0, 1.0f}, {u1, 1.0f}, {u1, 0.0f}, {u0, 0.0f}});
      colours.insert(colours.end(), 4, Color32(255, 255, 255, 255));
      triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetColors32(colours);
    mesh->SetTriangles(triangles, 0);
    kit.Add(std::move(mesh), text)->gameObject()->set_layer(kScreenLayer);
  }

  // Filtering, blending and depth rounding differ by a few levels; triangle edges that
  // run off the pixel grid may give a pixel to the other side.
  void ExpectSamePicture(const Image& opengl, const Image& software, const std::string& name) {
    const auto d = test::Compare(opengl, software, 6);
    const bool same = d.pixelsOver <= kWidth * kHeight / 200;
    if (!same) {
      const std::string dir = testing::TempDir();
      (void)PngWriter::Write(dir + "/shelter-" + name + "-opengl.png", opengl);
      (void)PngWriter::Write(dir + "/shelter-" + name + "-software.png", software);
    }
    EXPECT_TRUE(same) << d.pixelsOver << " pixels differ by more than 6 (largest " << d.largest << ", first at "
                      << d.firstX << ", " << d.firstY << "); pictures in " << testing::TempDir() << " on "
                      << gl->rendererName();
  }

  static constexpr int kScreenLayer = 5;

  Player player;
  SceneKit kit;
  std::unique_ptr<OffscreenGl> gl;
  std::unique_ptr<GlRenderer> renderer;
};

TEST_F(GlRendererTest, DrawsTheSoftwareRenderersPictureOnLlvmpipe) {
  BuildScene();
  DrawList list;
  list.RecordFrame();
  ASSERT_EQ(list.passes().size(), 2u);
  // A screen-space pass after the cameras, as a canvas over the screen adds one: pixels
  // from the bottom-left corner, one unit a pixel, no clear.
  RenderPass overlay;
  overlay.kind = PassKind::Overlay;
  overlay.width = kWidth;
  overlay.height = kHeight;
  overlay.scaleX = 2.0f / kWidth;
  overlay.scaleY = 2.0f / kHeight;
  overlay.farPlane = 10.0f;
  list.AddPass(overlay);
  const std::unique_ptr<Mesh> panel = SceneKit::Quad(0.0f, 0.0f, 60.0f, 30.0f, 1.0f, Color32(20, 220, 240, 200));
  DrawCommand command;
  command.mesh = panel.get();
  command.localToView = Matrix4x4::Translate(Vector3(250.0f - kWidth / 2.0f, 160.0f - kHeight / 2.0f, 0.0f));
  list.AddCommand(command);
  Image software, opengl;
  DrawBoth(list, opengl, software);
  ASSERT_EQ(opengl.width(), kWidth);
  ASSERT_EQ(opengl.height(), kHeight);

  ExpectSamePicture(opengl, software, "frame");
  // Fixed points of the picture, so a renderer that drew nothing cannot pass.
  EXPECT_NE(opengl.at(kWidth / 2, kHeight / 2), (Rgba8{0, 0, 0, 255}));
  const Rgba8 panelPixel = opengl.at(280, kHeight - 1 - 175);
  EXPECT_GT(panelPixel.b, 150);
  EXPECT_GT(panelPixel.g, 150);
  EXPECT_EQ(renderer->drawCalls(), static_cast<int>(list.commands().size()));
}

// Canvases over the screen come out of the OpenGL path as out of the software one: the
// same overlay passes of the same list. A world camera under two canvases holding a
// textured sprite, a tinted plain image, a sliced frame, the three fills, text and a
// turned element.
TEST_F(GlRendererTest, DrawsCanvasesLikeTheSoftwareRenderer) {
  std::mt19937 random(11);
  Camera* world = GameObject::Create("World")->AddComponent<Camera>();
  world->set_clearFlags(CameraClearFlags::SolidColor);
  world->set_backgroundColor(Color(0.1f, 0.3f, 0.2f, 1.0f));
  world->transform()->set_position(Vector3(0.0f, 0.0f, -8.0f));
  kit.Add(SceneKit::Box(2.0f), kit.NewMaterial(Shader::kDefaultName, 2000))
      ->transform()
      ->set_rotation(Quaternion::Euler(20.0f, 30.0f, 0.0f));

  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<ui::Canvas>();
  auto element = [&](const char* name, Vector2 position, Vector2 size, GameObject* parent) {
    GameObject* object = GameObject::Create(name, parent->transform());
    ui::RectOf(object)->Place({0.0f, 0.0f}, position, size);
    return object->AddComponent<ui::Image>();
  };
  Texture2D* round = SpriteTexture(random);
  ui::SpriteAtlas atlas("Atlas");
  ui::Image* icon = element("Icon", {10.0f, 120.0f}, {64.0f, 64.0f}, root);
  icon->set_sprite(atlas.Add("round", round, Rect(0.0f, 0.0f, 32.0f, 32.0f)));
  ui::Image* panel = element("Panel", {90.0f, 110.0f}, {120.0f, 80.0f}, root);
  panel->set_color(Color(0.9f, 0.6f, 0.2f, 0.8f));
  Texture2D* frameTexture = kit.NewTexture(12, 12, random, FilterMode::Point, TextureWrapMode::Clamp);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool border = x < 4 || x > 7 || y < 4 || y > 7;
      frameTexture->SetPixel32(x, y, border ? Color32(40, 40, 200, 255) : Color32(230, 230, 250, 160));
    }
  }
  ui::Image* frame = element("Frame", {220.0f, 100.0f}, {90.0f, 90.0f}, root);
  frame->set_sprite(atlas.Add("frame", frameTexture, Rect(0.0f, 0.0f, 12.0f, 12.0f), Vector4(4.0f, 4.0f, 4.0f, 4.0f)));
  frame->set_type(ui::ImageType::Sliced);
  const ui::FillMethod methods[] = {ui::FillMethod::Horizontal, ui::FillMethod::Vertical, ui::FillMethod::Radial};
  for (int i = 0; i < 3; ++i) {
    ui::Image* fill = element("Fill", {10.0f + 60.0f * static_cast<float>(i), 40.0f}, {50.0f, 50.0f}, root);
    fill->set_type(ui::ImageType::Filled);
    fill->set_fillMethod(methods[i]);
    fill->set_fillAmount(0.4f + 0.2f * static_cast<float>(i));
    fill->set_color(Color(1.0f, 1.0f, 0.3f, 1.0f));
  }
  ui::Image* turned = element("Turned", {250.0f, 40.0f}, {40.0f, 20.0f}, root);
  turned->transform()->set_localRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
  turned->set_color(Color(0.8f, 0.1f, 0.6f, 1.0f));

  std::string error;
  std::unique_ptr<Font> font = SystemFonts::Load(SystemFontFamily::Sans, 16, &error);
  ASSERT_NE(font, nullptr) << error;
  GameObject* top = GameObject::Create("Top");
  top->AddComponent<ui::Canvas>()->set_drawOrder(2);
  GameObject* labelObject = GameObject::Create("Label", top->transform());
  ui::RectOf(labelObject)->Place({0.0f, 0.0f}, {190.0f, 5.0f}, {130.0f, 30.0f});
  auto* label = labelObject->AddComponent<ui::Text>();
  label->set_font(font.get());
  label->set_fontSize(18);
  label->set_text(u"Canvas text");
  label->set_color(Color(1.0f, 1.0f, 1.0f, 1.0f));

  DrawList list;
  list.RecordFrame();
  ASSERT_EQ(list.passes().size(), 3u);
  EXPECT_EQ(list.passes()[1].kind, PassKind::Overlay);
  EXPECT_EQ(list.passes()[2].kind, PassKind::Overlay);
  Image software, opengl;
  DrawBoth(list, opengl, software);
  if (const char* path = std::getenv("SHELTER_UI_SCREENSHOT")) (void)PngWriter::Write(path, opengl);

  ExpectSamePicture(opengl, software, "canvas");
  // Fixed points, so a path that drew no canvas cannot pass: the sliced frame's border
  // and the panel's tint over the clear colour.
  const auto at = [&](int x, int y) { return opengl.at(x, kHeight - 1 - y); };
  EXPECT_EQ(at(222, 102), (Rgba8{40, 40, 200, 255}));
  EXPECT_GT(at(150, 180).r, 180);
  // Some of the label's glyphs are white.
  int bright = 0;
  for (int y = 5; y < 35; ++y) {
    for (int x = 190; x < 320; ++x) bright += at(x, y).g > 200 ? 1 : 0;
  }
  EXPECT_GT(bright, 20);
}

// A box of half-size h with a normal per face, front faces wound as the renderers want.
std::unique_ptr<Mesh> LitBox(float h) {
  auto mesh = std::make_unique<Mesh>("lit box");
  std::vector<Vector3> vertices, normals;
  std::vector<int> triangles;
  const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : axes) {
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 v = Vector3::Cross(n, u);
    if (Vector3::Dot(Vector3::Cross(v, u), n) < 0.0f) std::swap(u, v);
    const Vector3 c = n * h;
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& corner : {c - u * h - v * h, c - u * h + v * h, c + u * h + v * h, c + u * h - v * h}) {
      vertices.push_back(corner);
      normals.push_back(n);
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetTriangles(triangles, 0);
  return mesh;
}

// The lit path: the same lights on the same vertices, the same faces culled, in both
// renderers; a box seen from inside shows none of its walls, whose fronts face out.
TEST_F(GlRendererTest, LightsAndCullsLikeTheSoftwareRenderer) {
  Camera* world = GameObject::Create("World")->AddComponent<Camera>();
  world->set_clearFlags(CameraClearFlags::SolidColor);
  world->set_backgroundColor(Color(0.05f, 0.05f, 0.1f, 1.0f));
  world->set_fieldOfView(60.0f);
  world->transform()->set_position(Vector3(0.0f, 0.5f, -6.0f));
  Material* solid = kit.NewMaterial(Shader::kDefaultName, 2000);
  solid->color = Color(0.9f, 0.8f, 0.7f, 1.0f);
  MeshRenderer* box = kit.Add(LitBox(1.3f), solid, Vector3(-1.6f, 0.0f, 0.0f));
  box->transform()->set_rotation(Quaternion::Euler(25.0f, 35.0f, 5.0f));
  // A room around the camera whose walls face outwards: from inside every wall is culled.
  MeshRenderer* room = kit.Add(LitBox(4.0f), solid, Vector3(0.0f, 0.0f, 0.0f));
  room->transform()->set_localScale(Vector3(2.0f, 1.0f, 3.0f));
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->set_type(LightType::Directional);
  sun->transform()->set_rotation(Quaternion::Euler(40.0f, 20.0f, 0.0f));
  sun->set_intensity(0.7f);
  auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
  lamp->set_type(LightType::Point);
  lamp->set_color(Color(1.0f, 0.5f, 0.2f, 1.0f));
  lamp->set_range(6.0f);
  lamp->transform()->set_position(Vector3(1.5f, 1.0f, -1.5f));

  DrawList list;
  list.RecordFrame();
  ASSERT_FALSE(list.litColors().empty());
  Image software, opengl;
  DrawBoth(list, opengl, software);
  ExpectSamePicture(opengl, software, "lit");
  // Fixed points: the lit box is drawn, and around it the background shows through the
  // culled walls.
  EXPECT_NE(opengl.at(kWidth / 4, kHeight / 2), (Rgba8{13, 13, 26, 255}));
  EXPECT_EQ(opengl.at(kWidth - 5, 5), (Rgba8{13, 13, 26, 255}));
}

// Draws in the material's colour alone, depth-tested against what the camera drew.
Shader* GlFlatShader() {
  Shader* shader = Shader::Register("Test/Gl Flat", Shader::kGeometryQueue, false);
  shader->set_drawState([](const Material& material, DrawMaterial& state) {
    state.tint = material.color;
    state.texture = nullptr;
    state.vertexColors = false;
    state.writeDepth = false;
  });
  return shader;
}

// Lays its source over the target wherever the source has any alpha.
Shader* GlOverShader() {
  Shader* shader = Shader::Register("Test/Gl Over", Shader::kTransparentQueue);
  if (shader->imagePasses().empty()) {
    shader->AddImagePass([](ImagePassContext& c) {
      if (c.source == nullptr || c.source->pixels().width() != c.target.width()) return;
      for (int y = 0; y < c.target.height(); ++y) {
        for (int x = 0; x < c.target.width(); ++x) {
          const Rgba8 p = c.source->pixels().at(x, y);
          if (p.a != 0) c.target.at(x, y) = p;
        }
      }
    });
  }
  return shader;
}

// Swaps red and blue of the camera's finished picture.
class SwapEffect : public Behaviour, public ImageEffect {
 public:
  void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
    Graphics::Blit(source, destination);
    Image& out = destination->colorBuffer();
    for (int y = 0; y < out.height(); ++y) {
      for (int x = 0; x < out.width(); ++x) std::swap(out.at(x, y).r, out.at(x, y).b);
    }
    ++calls;
  }
  int calls = 0;
};

// What a camera adds to its frame comes out of the OpenGL path as out of the software
// one: a command buffer that draws a renderer into a temporary texture against the
// camera's depth and lays it over the picture, then an image effect, on a camera that
// covers part of the screen, with a second camera drawn over it afterwards.
TEST_F(GlRendererTest, RunsCamerasCommandBuffersAndImageEffectsLikeTheSoftwareRenderer) {
  Camera* world = GameObject::Create("World")->AddComponent<Camera>();
  world->set_clearFlags(CameraClearFlags::SolidColor);
  world->set_backgroundColor(Color(0.1f, 0.2f, 0.6f, 1.0f));
  world->set_fieldOfView(50.0f);
  world->set_rect(Rect(0.1f, 0.2f, 0.7f, 0.7f));
  world->transform()->set_position(Vector3(0.0f, 0.0f, -8.0f));
  world->set_cullingMask(1 << 0);
  Material* solid = kit.NewMaterial(Shader::kDefaultName, 2000);
  MeshRenderer* box = kit.Add(SceneKit::Box(1.2f), solid);
  box->transform()->set_rotation(Quaternion::Euler(30.0f, 40.0f, 10.0f));
  // An opaque card in front of the box's left half: the highlight draw must not show there.
  kit.Add(SceneKit::Quad(-3.0f, -3.0f, -0.4f, 3.0f, -2.0f, Color32(200, 180, 40, 255)),
          kit.NewMaterial(Shader::kDefaultName, 2000));
  Material flat(GlFlatShader());
  flat.color = Color(0.0f, 1.0f, 0.0f, 1.0f);
  Material over(GlOverShader());
  const int temp = Shader::PropertyToID("_GlTemp");
  CommandBuffer commands("outline");
  commands.GetTemporaryRT(temp, -1, -1, 0);
  commands.SetRenderTarget(RenderTargetIdentifier::Temporary(temp), BuiltinRenderTextureType::CameraTarget);
  commands.ClearRenderTarget(false, true, Color(0.0f, 0.0f, 0.0f, 0.0f));
  commands.DrawRenderer(box, &flat);
  commands.Blit(RenderTargetIdentifier::Temporary(temp), BuiltinRenderTextureType::CameraTarget, &over);
  commands.ReleaseTemporaryRT(temp);
  world->AddCommandBuffer(CameraEvent::BeforeImageEffectsOpaque, &commands);
  auto* effect = world->gameObject()->AddComponent<SwapEffect>();
  // Over it all, a screen camera's panel that also covers part of the first viewport.
  ScreenCamera();
  kit.Add(SceneKit::Quad(60.0f, -100.0f, 160.0f, -20.0f, 0.0f, Color32(240, 60, 200, 255)),
          kit.NewMaterial(Shader::kUnlitTransparentName))
      ->gameObject()
      ->set_layer(kScreenLayer);

  DrawList list;
  list.RecordFrame();
  ASSERT_EQ(list.passes().size(), 2u);
  Image software, opengl;
  DrawBoth(list, opengl, software);
  EXPECT_EQ(effect->calls, 2) << "once by each renderer";
  EXPECT_EQ(renderer->cameraExtrasRun(), 1);
  ExpectSamePicture(opengl, software, "camera-extras");

  // Fixed points (from the top-left corner): the box's visible right half is green, the
  // card in front of its left half is not, the background inside the viewport has red and
  // blue swapped, outside it the frame is still black, and the panel is drawn over all.
  const auto at = [&](int x, int y) { return opengl.at(x, y); };
  const int cx = static_cast<int>(kWidth * (0.1f + 0.35f)), cy = static_cast<int>(kHeight * (1.0f - 0.2f - 0.35f));
  EXPECT_EQ(at(cx + 12, cy), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(at(cx - 20, cy), (Rgba8{40, 180, 200, 255}));
  const Rgba8 background = at(static_cast<int>(kWidth * 0.12f), static_cast<int>(kHeight * 0.15f));
  EXPECT_GT(background.r, 140);
  EXPECT_LT(background.b, 40);
  EXPECT_EQ(at(2, 2), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(at(kWidth / 2 + 110, kHeight / 2 + 60), (Rgba8{240, 60, 200, 255}));
  world->RemoveCommandBuffer(CameraEvent::BeforeImageEffectsOpaque, &commands);
}

// Depth the added work changes is written back: a buffer that sets the camera's depth to
// the near plane hides what a later camera, clearing nothing, draws over the same view.
TEST_F(GlRendererTest, WritesBackTheDepthACamerasWorkChanged) {
  struct Row {
    const char* name;
    bool orthographic;
  };
  for (const Row& row : {Row{"perspective", false}, Row{"orthographic", true}}) {
    SCOPED_TRACE(row.name);
    Camera* first = GameObject::Create("First")->AddComponent<Camera>();
    Camera* second = GameObject::Create("Second")->AddComponent<Camera>();
    for (Camera* camera : {first, second}) {
      camera->set_orthographic(row.orthographic);
      camera->set_orthographicSize(3.0f);
      camera->transform()->set_position(Vector3(0.0f, 0.0f, -8.0f));
    }
    first->set_clearFlags(CameraClearFlags::SolidColor);
    first->set_backgroundColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    first->set_cullingMask(1 << 0);
    second->set_clearFlags(CameraClearFlags::Nothing);
    second->set_depth(1.0f);
    second->set_cullingMask(1 << kScreenLayer);
    MeshRenderer* early = kit.Add(SceneKit::Quad(-1.0f, -3.0f, 1.0f, 3.0f, 0.0f, Color32(250, 250, 250, 255)),
                                  kit.NewMaterial(Shader::kDefaultName, 2000));
    MeshRenderer* late = kit.Add(SceneKit::Quad(-2.0f, -0.5f, 2.0f, 0.5f, -1.0f, Color32(240, 20, 20, 255)),
                                 kit.NewMaterial(Shader::kDefaultName, 2000));
    late->gameObject()->set_layer(kScreenLayer);
    CommandBuffer commands("depth");
    commands.SetRenderTarget(BuiltinRenderTextureType::CameraTarget);
    commands.ClearRenderTarget(true, false, Color(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    first->AddCommandBuffer(CameraEvent::AfterEverything, &commands);

    DrawList list;
    list.RecordFrame();
    Image software, opengl;
    DrawBoth(list, opengl, software);
    ExpectSamePicture(opengl, software, "depth-write-back");
    // The later red band is hidden everywhere: the camera's depth is all at the near plane.
    EXPECT_EQ(opengl.at(kWidth / 2, kHeight / 2), (Rgba8{250, 250, 250, 255}));
    const Rgba8 beside = opengl.at(kWidth / 2 - 60, kHeight / 2);
    EXPECT_EQ(beside, software.at(kWidth / 2 - 60, kHeight / 2));
    EXPECT_GT(beside.b, beside.r) << "the background, not the band";
    first->RemoveCommandBuffer(CameraEvent::AfterEverything, &commands);
    Object::DestroyImmediate(first->gameObject());
    Object::DestroyImmediate(second->gameObject());
    Object::DestroyImmediate(late->gameObject());
    Object::DestroyImmediate(early->gameObject());
  }
}

TEST_F(GlRendererTest, ShowsAnImageStretchedOverTheFramebuffer) {
  Image frame(kWidth / 2, kHeight / 2, Rgba8{0, 0, 255, 255});
  frame.at(0, 0) = Rgba8{255, 0, 0, 255};
  renderer->DrawImage(frame, gl->framebuffer(), kWidth, kHeight);
  Image shown;
  renderer->ReadPixels(gl->framebuffer(), kWidth, kHeight, shown);
  EXPECT_EQ(shown.at(0, 0), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(shown.at(1, 1), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(shown.at(2, 2), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(shown.at(kWidth - 1, kHeight - 1), (Rgba8{0, 0, 255, 255}));
}

}  // namespace
}  // namespace engine
