// A small level drawn whole: three sampled objects at three distances switched to their
// detail levels by the sampler's own rays, and a highlighted item with the camera's
// highlight effect. The picture is checked where the geometry projects; with
// SHELTER_LEVEL_SCREENSHOT set it is also written there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "world/highlighting/highlight_effect.h"
#include "world/highlighting/highlighter.h"
#include "world/visibility/sampled_renderer.h"
#include "world/visibility/visibility_names.h"
#include "world/visibility/visibility_sampler.h"

namespace {

using engine::Color32;
using engine::Vector3;

// Builds coloured cards in front of one camera, lets the sampler's rays pick a detail level for
// three of them, then renders in software and reads single pixels back. SetUp makes the camera and
// sampler, Sampled and Draw make the objects, and At turns a world point into the pixel that shows
// it. The player has to step before the frame is recorded, because the rays decide which cards are
// enabled.
constexpr int kWidth = 320;
constexpr int kHeight = 200;

std::unique_ptr<engine::Mesh> Card(float half, Color32 colour) {
  auto mesh = std::make_unique<engine::Mesh>("card");
  const Vector3 v[] = {{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}};
  const Color32 c[] = {colour, colour, colour, colour};
  const int t[] = {0, 1, 2, 0, 2, 3};
  mesh->SetVertices(v);
  mesh->SetColors32(c);
  mesh->SetTriangles(t, 0);
  return mesh;
}

class SampledScenePicture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(kWidth, kHeight);
    material = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kDefaultName), "paint");
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->set_tag(engine::Camera::kMainCameraTag);
    // Inactive while it is built, so the sampler wakes at SetActive(true) below with its distances
    // and ray budget already set.
    eye->SetActive(false);
    camera = eye->AddComponent<engine::Camera>();
    camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(engine::Color(0.08f, 0.08f, 0.12f, 1.0f));
    camera->set_fieldOfView(50.0f);
    sampler = eye->AddComponent<VisibilitySampler>();
    sampler->raysPerFrame = 1500;
    sampler->maxDistance = 100.0f;
    sampler->samplerFieldOfView = 50.0f;
    sampler->level1Distance = 10.0f;
    sampler->level2Distance = 20.0f;
    sampler->timeoutFrames = 300;
    eye->SetActive(true);
  }
  // The resolution is static state and would carry over into later tests.
  void TearDown() override { engine::Screen::SetResolution(1024, 768); }

  engine::MeshRenderer* Draw(engine::GameObject* object, std::unique_ptr<engine::Mesh> mesh) {
    // The filter gets a bare pointer. Moving the owner into meshes below leaves the mesh at the
    // same address, so the pointer holds as long as the fixture keeps it.
    object->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh.get());
    auto* r = object->AddComponent<engine::MeshRenderer>();
    r->set_sharedMaterial(material.get());
    meshes.push_back(std::move(mesh));
    return r;
  }
  // An object with three detail levels: green near, yellow, red far; each level a card
  // of its own size.
  engine::GameObject* Sampled(const Vector3& at, float half) {
    engine::GameObject* root = engine::GameObject::Create("Sampled");
    root->transform()->set_position(at);
    root->AddComponent<engine::BoxCollider>()->set_size({half * 2, half * 2, 0.1f});
    const Color32 colours[] = {{40, 200, 60, 255}, {230, 210, 40, 255}, {210, 50, 40, 255}};
    for (int i = 0; i < 3; ++i) {
      // Colour i marks level i, so a pixel's colour tells which level was drawn. The three cards
      // share one place and size, so the picture relies on a single one being enabled.
      Draw(engine::GameObject::Create(visibility_names::kLevelNames[i], root->transform()), Card(half, colours[i]));
    }
    root->AddComponent<SampledRenderer>();
    return root;
  }
  engine::Rgba8 At(const engine::Image& image, const Vector3& world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    // Screen y counts up from the bottom and image rows count down from the top: y 0 is row 199, y
    // 199 is row 0. The point has to project inside the picture.
    return image.at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  }

  engine::Player player;
  engine::Camera* camera = nullptr;
  VisibilitySampler* sampler = nullptr;
  std::unique_ptr<engine::Material> material;
  std::vector<std::unique_ptr<engine::Mesh>> meshes;
};

TEST_F(SampledScenePicture, ShowsTheLevelsTheRaysChoseAndTheItemsOutline) {
  // Against the limits 10 and 20, the near card's farthest corner is about 6.7 units from the
  // camera, the middle card spans about 15 to 15.6, and the far one starts beyond 26. No collider
  // straddles a limit, so the level does not depend on which ray hits.
  engine::GameObject* near = Sampled({-1.5f, -0.5f, 6}, 1.0f);
  engine::GameObject* middle = Sampled({1.5f, 0.5f, 15}, 2.0f);
  engine::GameObject* far = Sampled({8.0f, 3.5f, 26}, 3.0f);
  engine::GameObject* item = engine::GameObject::Create("Item");
  item->transform()->set_position({-3.2f, 1.6f, 9});
  Draw(item, Card(0.8f, {120, 90, 200, 255}));
  auto* highlighter = item->AddComponent<Highlighter>();
  camera->gameObject()->AddComponent<HighlightEffect>();
  highlighter->ShowConstant(engine::Color(1.0f, 0.85f, 0.1f, 1.0f));
  // A few frames of rays find all three.
  for (int i = 0; i < 6; ++i) player.Step();

  struct Row {
    const char* name;
    engine::GameObject* object;
    int level;
    engine::Rgba8 colour;
  };
  const Row rows[] = {{"near", near, 0, {40, 200, 60, 255}},
                      {"middle", middle, 1, {230, 210, 40, 255}},
                      {"far", far, 2, {210, 50, 40, 255}}};
  engine::DrawList list;
  list.RecordFrame();
  engine::Image picture;
  engine::SoftwareRenderer(2).Render(list, picture);
  if (const char* path = std::getenv("SHELTER_LEVEL_SCREENSHOT")) (void)engine::PngWriter::Write(path, picture);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* s = row.object->GetComponent<SampledRenderer>();
    EXPECT_FALSE(s->get_hidden());
    EXPECT_EQ(s->get_currentLevel(), row.level);
    // The middle card covers part of the far one but not its centre: it ends at x/z 3.5/15, about
    // 0.23, while the far centre lies at 8/26, about 0.31.
    EXPECT_EQ(At(picture, row.object->transform()->position()), row.colour);
  }
  // The item keeps its own colour inside; just outside its edge the glow shows, and far
  // from everything the background stays.
  EXPECT_EQ(At(picture, {-3.2f, 1.6f, 9}), (engine::Rgba8{120, 90, 200, 255}));
  // The point is 0.12 above the card's top edge at y 2.4. The bounds lie well above the
  // background's 20 and below the highlight's own colour, so a visible glow passes without fixing
  // its exact strength.
  const engine::Rgba8 rim = At(picture, {-3.2f, 1.6f + 0.8f + 0.12f, 9});
  EXPECT_GT(rim.r, 60);
  EXPECT_GT(rim.g, 50);
  // The background channels times 255, rounded: 0.08 gives 20.4, so 20, and 0.12 gives 30.6, so
  // 31.
  EXPECT_EQ(At(picture, {-6.0f, -3.5f, 12}), (engine::Rgba8{20, 20, 31, 255}));
}

}  // namespace
