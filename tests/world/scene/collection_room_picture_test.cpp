// A small room of the collection phase drawn in software: floor and walls, the
// character, two items and the drop-off marker, lit by a sun and a lamp. Each shows
// where its transform says: the pixel at the projection of its bounds' centre has its
// own colour, lit. The picture is kept under the test's data folder for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// SetUp builds the whole scene and keeps the renderers the test will probe, so the test only has
// to draw a frame and compare pixels through At.
class CollectionRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(480, 320);
    // Each placed object shares this one material, so the colours that tell them apart cannot come
    // from differing materials. It has to exist before the first Place, which hands out its raw
    // pointer.
    material = std::make_unique<engine::Material>();
    GameObject* eye = GameObject::Create("camera");
    eye->set_tag(engine::Camera::kMainCameraTag);
    eye->transform()->set_position({0, 6, -7});
    // Pitched 38 degrees down from a height of 6, the view axis meets the floor 6 / tan(38) = 7.68
    // ahead, at about z 0.68, near the middle of the room.
    eye->transform()->set_eulerAngles({38, 0, 0});
    camera = eye->AddComponent<engine::Camera>();
    camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor({0.05f, 0.05f, 0.08f, 1});

    GameObject* sun = GameObject::Create("sun");
    sun->transform()->set_eulerAngles({50, 30, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->set_type(engine::LightType::Directional);
    light->set_intensity(0.8f);
    GameObject* lamp = GameObject::Create("lamp");
    lamp->transform()->set_position({0, 2.5f, 0});
    lamp->AddComponent<engine::Light>()->set_range(6);

    Place("floor", "floor", {0, 0, 0}, 0, {1.5f, 1, 1.5f});
    Place("back wall", "wall", {0, 0, 3}, 0, {1.5f, 1, 1});
    // Scale applies before the turn, so with a yaw of 90 the 1.5 along the wall's own x runs along
    // the room's z.
    Place("left wall", "wall", {-3, 0, 0}, 90, {1.5f, 1, 1});
    Place("right wall", "wall", {3, 0, 0}, 90, {1.5f, 1, 1});
    Place("table", "table", {-1.8f, 0, 2}, 0);
    // The character: its parts joined under one object.
    character = GameObject::Create("character");
    character->transform()->set_position({0, 0, -1});
    // The torso has to be pushed first, because the test reads it as parts[0]. Positions here are
    // relative to the character at z -1: the head at (0, 1.42, 0) ends up at (0, 1.42, -1) in the
    // room.
    parts.push_back(Place("torso", "figure_torso", {0, 0.8f, 0}, 0, {1, 1, 1}, character));
    parts.push_back(Place("head", "figure_head", {0, 1.42f, 0}, 0, {1, 1, 1}, character));
    parts.push_back(Place("left arm", "figure_arm", {-0.32f, 1.38f, 0}, 0, {1, 1, 1}, character));
    parts.push_back(Place("right arm", "figure_arm", {0.32f, 1.38f, 0}, 0, {1, 1, 1}, character));
    parts.push_back(Place("left leg", "figure_leg", {-0.12f, 0.8f, 0}, 0, {1, 1, 1}, character));
    parts.push_back(Place("right leg", "figure_leg", {0.12f, 0.8f, 0}, 0, {1, 1, 1}, character));
    soup = Place("soup", "item_soup", {-1.4f, 0, 0.6f}, 0, {4, 4, 4});
    torch = Place("flashlight", "item_flashlight", {1.0f, 0, 1.6f}, 0, {3, 3, 3});
    marker = Place("drop-off", "dropoff", {1.6f, 0.01f, -0.6f}, 0);
  }

  // Position and yaw are local to the parent, and so are world values when there is none. A mesh
  // that does not load fails the test but does not stop it: the object is still made, with a null
  // mesh.
  engine::MeshRenderer* Place(const char* name, const char* mesh, Vector3 at, float yaw, Vector3 scale = {1, 1, 1},
                              GameObject* parent = nullptr) {
    auto asset = engine::Resources::Load<engine::MeshAsset>(std::string("meshes/") + mesh);
    EXPECT_NE(asset, nullptr) << mesh;
    // Holding the shared pointer keeps the asset alive as long as the fixture, after the local one
    // is gone.
    assets.push_back(asset);
    GameObject* object = GameObject::Create(name, parent != nullptr ? parent->transform() : nullptr);
    object->transform()->set_localPosition(at);
    object->transform()->set_localEulerAngles({0, yaw, 0});
    object->transform()->set_localScale(scale);
    object->AddComponent<engine::MeshFilter>()->set_sharedMesh(asset != nullptr ? asset->mesh() : nullptr);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->set_sharedMaterial(material.get());
    return renderer;
  }

  // The pixel where the centre of the renderer's bounds projects (rows from the top).
  engine::Rgba8 At(const engine::Image& picture, const engine::MeshRenderer* r) const {
    const Vector3 p = camera->WorldToScreenPoint(r->bounds().center);
    const int x = static_cast<int>(p.x);
    // Screen y counts up from the bottom and image rows count down from the top. In a picture 320
    // high, a y of 100.7 becomes row 320 - 1 - 100 = 219.
    const int y = picture.height() - 1 - static_cast<int>(p.y);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, picture.width());
    EXPECT_GE(y, 0);
    EXPECT_LT(y, picture.height());
    // The expectations above report a point off the picture but let the code go on, so the clamp
    // keeps the read within the image.
    return picture.at(std::clamp(x, 0, picture.width() - 1), std::clamp(y, 0, picture.height() - 1));
  }

  engine::Player player;
  std::unique_ptr<engine::Material> material;
  std::vector<std::shared_ptr<engine::MeshAsset>> assets;
  engine::Camera* camera = nullptr;
  GameObject* character = nullptr;
  std::vector<engine::MeshRenderer*> parts;
  engine::MeshRenderer* soup = nullptr;
  engine::MeshRenderer* torch = nullptr;
  engine::MeshRenderer* marker = nullptr;
};

TEST_F(CollectionRoom, EachThingShowsWhereItsTransformSaysLitInItsOwnColour) {
  engine::Image picture;
  // The request goes in before the step that draws the frame. The callback writes to a local by
  // reference, so the picture has to outlive that step.
  engine::FrameRenderer::RequestPixels(1, [&](const engine::Image& frame) { picture = frame; });
  player.Step();
  ASSERT_EQ(picture.width(), 480);
  const std::filesystem::path file = engine::Application::persistentDataPath() / "collection_room.png";
  ASSERT_FALSE(engine::PngWriter::Write(file, picture));
  std::printf("picture: %s\n", file.c_str());

  struct Row {
    const char* name;
    const engine::MeshRenderer* renderer;
    // Which channel leads: 0 red, 1 green, 2 blue; -1 for a red-and-green yellow.
    int dominant;
  };
  const Row rows[] = {
      {"soup", soup, 0}, {"flashlight", torch, -1}, {"drop-off", marker, 1}, {"torso", parts[0], 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const engine::Rgba8 c = At(picture, row.renderer);
    const int channel[3] = {c.r, c.g, c.b};
    // Yellow needs red and green each more than 60 above blue, with no demand between the two. Any
    // other colour needs its leading channel more than 30 above both others: (90, 50, 55) passes
    // for red, (90, 50, 65) does not.
    if (row.dominant < 0) {
      EXPECT_GT(c.r, c.b + 60);
      EXPECT_GT(c.g, c.b + 60);
    } else {
      for (int k = 0; k < 3; ++k) {
        if (k != row.dominant) {
          EXPECT_GT(channel[row.dominant], channel[k] + 30) << "channel " << k;
        }
      }
    }
    EXPECT_GT(channel[0] + channel[1] + channel[2], 120) << "lit, not in the dark";
  }
}

}  // namespace
