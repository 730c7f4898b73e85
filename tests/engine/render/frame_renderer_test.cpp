#include "engine/render/frame_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/object.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_filter.h"
#include "engine/player.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "tests/engine/render/render_reference.h"

namespace engine {
namespace {

using test::SceneKit;

class FrameRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(40, 30);
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(15.0f);
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
    camera->transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    quad = kit.Add(SceneKit::Quad(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f, Color32(255, 0, 0, 255)),
                   kit.NewMaterial(Shader::kUnlitTransparentName));
  }
  void TearDown() override { Screen::SetResolution(1024, 768); }

  Player player;
  SceneKit kit;
  MeshRenderer* quad = nullptr;
};

TEST_F(FrameRendererTest, AHeadlessRunDrawsOnlyTheFramesAskedForButRecordsEveryOne) {
  struct Answer {
    int frame;
    Rgba8 centre;
  };
  std::vector<Answer> answers;
  auto keep = [&](const Image& image) { answers.push_back({Time::frameCount(), image.at(20, 15)}); };
  FrameRenderer::RequestPixels(3, keep);
  FrameRenderer::RequestPixels(7, keep);
  FrameRenderer::RequestPixels(7, keep);  // two askers of one frame share one drawing
  EXPECT_TRUE(FrameRenderer::IsRequested(7));

  player.RunFrames(5);
  // Frame 5 was not drawn, but its list was recorded: after a change it shows at once.
  EXPECT_EQ(FrameRenderer::lastDrawList().commands().size(), 1u);
  quad->set_enabled(false);
  player.RunFrames(5);
  EXPECT_EQ(FrameRenderer::lastDrawList().commands().size(), 0u);
  EXPECT_EQ(FrameRenderer::lastDrawList().passes().size(), 1u);

  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].frame, 3);
  EXPECT_EQ(answers[0].centre, (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(answers[1].frame, 7);
  EXPECT_EQ(answers[1].centre, (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(answers[2].frame, 7);
  EXPECT_EQ(FrameRenderer::softwareFrames(), 2);
  EXPECT_FALSE(FrameRenderer::IsRequested(7));
}

TEST_F(FrameRendererTest, AFramePastIsAnsweredByTheNextAndTheEndOfARunDropsTheRest) {
  player.RunFrames(4);
  int answeredAt = 0;
  FrameRenderer::RequestPixels(2, [&](const Image&) { answeredAt = Time::frameCount(); });
  bool late = false;
  FrameRenderer::RequestPixels(100, [&](const Image&) { late = true; });
  player.RunFrames(1);
  EXPECT_EQ(answeredAt, 5);
  player.Shutdown();
  EXPECT_FALSE(FrameRenderer::IsRequested(100));
  EXPECT_FALSE(late);
}

// Draws that tie on queue, order and distance keep the order in which a walk of the
// scenes meets their renderers, however the objects were enabled, moved and reordered.
TEST_F(FrameRendererTest, TiedDrawsKeepTheOrderOfTheSceneWalk) {
  Material* material = quad->sharedMaterial();
  std::vector<MeshRenderer*> renderers{quad};
  for (int i = 0; i < 9; ++i) {
    renderers.push_back(kit.Add(SceneKit::Quad(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f, Color32(255, 0, 0, 255)), material));
  }
  // A second renderer on one object, and one object kept across scene loads.
  renderers.push_back(renderers[3]->gameObject()->AddComponent<MeshRenderer>());
  renderers.back()->set_sharedMaterial(material);
  Object::DontDestroyOnLoad(renderers[5]->gameObject());
  std::mt19937 random(11);
  auto pick = [&] { return renderers[std::uniform_int_distribution<std::size_t>(0, renderers.size() - 1)(random)]; };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    switch (round % 4) {
      case 0: {
        Transform* child = pick()->transform();
        Transform* parent = pick()->transform();
        bool cycle = false;
        for (Transform* t = parent; t != nullptr; t = t->parent()) cycle |= t == child;
        child->SetParent(cycle ? nullptr : parent);
        break;
      }
      case 1:
        pick()->transform()->SetSiblingIndex(std::uniform_int_distribution<int>(0, 3)(random));
        break;
      case 2: {
        MeshRenderer* toggled = pick();
        toggled->set_enabled(!toggled->enabled());
        break;
      }
      default:
        pick()->set_enabled(true);
        break;
    }
    player.Step();
    std::vector<const Mesh*> expected;
    for (const MeshRenderer* renderer : Object::FindObjectsOfType<MeshRenderer>()) {
      if (renderer->isActiveAndEnabled()) expected.push_back(renderer->GetComponent<MeshFilter>()->sharedMesh());
    }
    std::vector<const Mesh*> drawn;
    for (const DrawCommand& command : FrameRenderer::lastDrawList().commands()) drawn.push_back(command.mesh);
    EXPECT_EQ(drawn, expected);
  }
}


// The draw follows the filter the renderer's object holds at each frame: one removed,
// another added, a second one on the object after it (only the first counts).
TEST_F(FrameRendererTest, ADrawUsesTheMeshOfTheFilterItsObjectHoldsNow) {
  GameObject* object = quad->gameObject();
  const std::unique_ptr<Mesh> other = SceneKit::Quad(-2.0f, -2.0f, 2.0f, 2.0f, 0.0f, Color32(0, 255, 0, 255));
  const std::unique_ptr<Mesh> third = SceneKit::Quad(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f, Color32(0, 0, 255, 255));
  const Mesh* first = object->GetComponent<MeshFilter>()->sharedMesh();
  auto drawnMeshes = [] {
    std::vector<const Mesh*> meshes;
    for (const DrawCommand& command : FrameRenderer::lastDrawList().commands()) meshes.push_back(command.mesh);
    return meshes;
  };
  player.RunFrames(2);
  EXPECT_EQ(drawnMeshes(), std::vector<const Mesh*>{first});
  Object::DestroyImmediate(object->GetComponent<MeshFilter>());
  player.Step();
  EXPECT_TRUE(drawnMeshes().empty());
  object->AddComponent<MeshFilter>()->set_sharedMesh(other.get());
  player.Step();
  EXPECT_EQ(drawnMeshes(), std::vector<const Mesh*>{other.get()});
  object->AddComponent<MeshFilter>()->set_sharedMesh(third.get());
  player.Step();
  EXPECT_EQ(drawnMeshes(), std::vector<const Mesh*>{other.get()});
  // A new mesh on the same filter shows as well.
  object->GetComponent<MeshFilter>()->set_sharedMesh(third.get());
  player.Step();
  EXPECT_EQ(drawnMeshes(), std::vector<const Mesh*>{third.get()});
  // The filters point at this test's meshes: gone before them.
  Object::DestroyImmediate(object);
}

}  // namespace
}  // namespace engine
