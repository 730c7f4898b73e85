// What the game reads and sets around drawing: material properties and tags, property
// ids and global values, recorded command buffers, which renderers a camera drew, and
// the particle, light and projector stand-ins.
#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/software_renderer.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "engine/transform.h"

namespace {

using engine::Material;
using engine::Shader;

// HasProperty is true for either of two reasons, a declaration by the shader or a value set on the
// material, and the test goes through both. A tag is looked up in the material's overrides first,
// then in the shader, and last comes the caller's default.
TEST(MaterialProperties, PropertiesByIdTagsAndTextureTransforms) {
  engine::Player player;
  const int cutoff = Shader::PropertyToID("_TestCutoff");
  EXPECT_EQ(Shader::PropertyToID("_TestCutoff"), cutoff) << "one id per name";
  EXPECT_NE(Shader::PropertyToID("_TestOther"), cutoff);

  Shader* shader = Shader::Register("Test/Cutout", Shader::kGeometryQueue, false);
  shader->SetTag("RenderType", "TransparentCutout");
  shader->DeclareProperty(cutoff);
  Material material(shader);
  EXPECT_TRUE(material.HasProperty(cutoff)) << "declared by the shader";
  // Declared but not yet set, so the float reads as zero although HasProperty already says yes.
  EXPECT_EQ(material.GetFloat(cutoff), 0.0f);
  material.SetFloat(cutoff, 0.3f);
  EXPECT_EQ(material.GetFloat(cutoff), 0.3f);
  const int tint = Shader::PropertyToID("_TestTint");
  EXPECT_FALSE(material.HasProperty(tint));
  // The shader never declared this id; setting a value is enough to make the material own the
  // property.
  material.SetColor(tint, {1, 0, 0, 1});
  EXPECT_TRUE(material.HasProperty(tint)) << "set on the material";

  EXPECT_EQ(material.GetTag("RenderType", true, "Opaque"), "TransparentCutout");
  // No tag of this name exists on the shader or the material, so the third argument comes back.
  EXPECT_EQ(material.GetTag("Queue", true, "none"), "none");
  material.SetOverrideTag("RenderType", "Transparent");
  EXPECT_EQ(material.GetTag("RenderType", true), "Transparent");

  // The main texture by id and by name is the material's main texture.
  engine::Texture2D texture(2, 2, "wood");
  const int mainTex = Shader::PropertyToID(Material::kMainTextureName);
  EXPECT_FALSE(material.HasProperty(mainTex));
  // Setting by id must reach the same slot that mainTexture() reads. The shader declared only the
  // cutoff, so the property exists from this call on.
  material.SetTexture(mainTex, &texture);
  EXPECT_EQ(material.mainTexture(), &texture);
  EXPECT_TRUE(material.HasProperty(mainTex));
  // A scale set under the main texture's name lands in the mainTextureScale field, while "_Detail"
  // keeps an entry of its own. Only an offset is set for "_Detail", so its scale has to read as
  // the neutral (1, 1), neither zero nor the main texture's (2, 3).
  material.SetTextureScale(Material::kMainTextureName, {2, 3});
  material.SetTextureOffset("_Detail", {0.5f, 0.5f});
  EXPECT_EQ(material.mainTextureScale, engine::Vector2(2, 3));
  EXPECT_EQ(material.GetTextureOffset("_Detail"), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(material.GetTextureScale("_Detail"), engine::Vector2(1, 1));

  Material copy(material);
  EXPECT_EQ(copy.GetFloat(cutoff), 0.3f) << "a copy keeps the properties";
  EXPECT_EQ(copy.GetTag("RenderType", true), "Transparent");
}

// The id is taken before either player exists and serves under both: ids outlive a player, the
// values set under it do not.
TEST(MaterialProperties, GlobalFloatsLastUntilThePlayerEnds) {
  const int id = Shader::PropertyToID("_TestGlobal");
  {
    engine::Player player;
    EXPECT_EQ(Shader::GetGlobalFloat(id), 0.0f);
    Shader::SetGlobalFloat(id, 2.5f);
    EXPECT_EQ(Shader::GetGlobalFloat(id), 2.5f);
  }
  engine::Player next;
  EXPECT_EQ(Shader::GetGlobalFloat(id), 0.0f);
}

// A scene with one camera, left at its default place and looking along +z, plus one quad mesh and
// one material that all the quads share.
class Drawn : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = std::make_unique<engine::Mesh>("quad");
    // The corners run bottom left, top left, top right, bottom right. Triangles 0-1-2 and 0-2-3
    // therefore wind clockwise as seen from -z, which makes that side the front.
    const engine::Vector3 vertices[] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    mesh->SetVertices(vertices);
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(triangles, 0);
    material = std::make_unique<Material>(Shader::Find(Shader::kDefaultName));
    camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
  }
  // The filter and the renderer get raw pointers to the fixture's mesh and material. A test that
  // needs other geometry swaps the mesh on the one quad's filter and leaves the shared one alone.
  engine::MeshRenderer* Quad(const char* name, engine::Vector3 at) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->set_position(at);
    object->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh.get());
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->set_sharedMaterial(material.get());
    return renderer;
  }
  // Declared first, so it is built before the mesh and the material and destroyed after them.
  engine::Player player;
  std::unique_ptr<engine::Mesh> mesh;
  std::unique_ptr<Material> material;
  engine::Camera* camera = nullptr;
};

TEST_F(Drawn, RenderersAreVisibleAfterACameraDrewThem) {
  engine::MeshRenderer* ahead = Quad("ahead", {0, 0, 5});
  engine::MeshRenderer* behind = Quad("behind", {0, 0, -5});
  // At depth 5 a point 50 to the side lies about 84 degrees off the view axis, well outside the
  // picture though in front of the camera.
  engine::MeshRenderer* aside = Quad("aside", {50, 0, 5});
  EXPECT_FALSE(ahead->isVisible()) << "nothing drawn yet";
  player.Step();
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(aside->isVisible());
  // Half a turn about y makes the camera look along -z, so the quads ahead and behind change
  // roles.
  camera->transform()->set_eulerAngles({0, 180, 0});
  player.Step();
  player.Step();
  EXPECT_FALSE(ahead->isVisible()) << "the last frame did not draw it";
  EXPECT_TRUE(behind->isVisible());
}

TEST_F(Drawn, CommandBuffersRecordDrawsWithWeakReferences) {
  engine::MeshRenderer* quad = Quad("quad", {0, 0, 5});
  engine::CommandBuffer buffer("highlight");
  // The mesh was given triangles for sub-mesh 0 only, yet index 2 is stored as passed: recording
  // does not check it against the mesh.
  buffer.DrawRenderer(quad, material.get(), 2, -1);
  buffer.DrawRenderer(nullptr, material.get());
  buffer.DrawRenderer(quad, nullptr);
  // An assertion that ends the test, because the lines below index commands()[0].
  ASSERT_EQ(buffer.commands().size(), 1u) << "a draw of nothing is not recorded";
  EXPECT_EQ(buffer.commands()[0].renderer.get(), quad);
  EXPECT_EQ(buffer.commands()[0].subMeshIndex, 2);
  EXPECT_EQ(buffer.commands()[0].shaderPass, -1);
  // Destroying the object takes its renderer along. The command itself stays in the buffer and its
  // reference turns null, so whoever replays the buffer has to check for that.
  engine::Object::DestroyImmediate(quad->gameObject());
  EXPECT_EQ(buffer.commands()[0].renderer.get(), nullptr);
  buffer.Clear();
  EXPECT_TRUE(buffer.commands().empty());
}

// The test has two stages: the colours that recording computes for each position of the sun, then
// the pixels a renderer makes of a recorded list. Lighting is settled in RecordFrame, so every
// change to the sun or the mesh needs a new recording before it counts.
TEST_F(Drawn, LitMeshesTakeTheLightsAndShowOnlyTheirFrontFaces) {
  // Two quads facing the camera (normal -z), one wound clockwise as seen (front), one
  // the other way (back).
  auto lit = std::make_unique<engine::Mesh>("lit");
  const engine::Vector3 v[] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  lit->SetVertices(v);
  const engine::Vector3 n[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  lit->SetNormals(n);
  const int front[] = {0, 1, 2, 0, 2, 3};
  const int back[] = {0, 2, 1, 0, 3, 2};
  lit->SetTriangles(front, 0);
  // No sub-mesh count is set beforehand; the two commands expected below rely on this call adding
  // the second sub-mesh.
  lit->SetTriangles(back, 1);
  engine::MeshRenderer* quad = Quad("lit quad", {0, 0, 5});
  quad->GetComponent<engine::MeshFilter>()->set_sharedMesh(lit.get());
  // One entry for each sub-mesh, so that both of them become draw commands.
  Material* materials[] = {material.get(), material.get()};
  quad->set_sharedMaterials(materials);
  engine::DrawList::set_ambientLight({0.2f, 0.2f, 0.2f, 1});
  camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  camera->set_backgroundColor({0, 0, 0, 1});

  struct Row {
    const char* name;
    engine::Vector3 sunAngles;
    // Red from 0 to 255: full light gives (0.2 + 0.8) * 255 = 255, ambient light alone 0.2 * 255 =
    // 51.
    int expectedRed;
  };
  // The sun shines along its forward axis: from behind the camera it lights the face
  // fully (0.2 + 0.8), from behind the quad not at all (ambient only).
  const Row rows[] = {{"sun behind the camera", {0, 0, 0}, 255}, {"sun behind the quad", {0, 180, 0}, 51}};
  auto* sun = engine::GameObject::Create("sun")->AddComponent<engine::Light>();
  sun->set_type(engine::LightType::Directional);
  sun->set_intensity(0.8f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sun->transform()->set_eulerAngles(row.sunAngles);
    engine::DrawList list;
    list.RecordFrame();
    ASSERT_EQ(list.commands().size(), 2u);
    for (const engine::DrawCommand& c : list.commands()) {
      // Both sub-meshes are recorded, even the one facing away. The command only carries the flag,
      // and the culling happens later in the renderer.
      EXPECT_TRUE(c.cullBack);
      // A negative offset cast to size_t would index far outside the colours, so the test stops
      // here first.
      ASSERT_GE(c.litColorsOffset, 0);
      EXPECT_NEAR(list.litColors()[static_cast<std::size_t>(c.litColorsOffset)].r, row.expectedRed, 1);
    }
  }
  engine::Image picture;
  engine::SoftwareRenderer renderer(1);
  engine::DrawList list;
  list.RecordFrame();
  renderer.Render(list, picture);
  const engine::Rgba8 middle = picture.at(picture.width() / 2, picture.height() / 2);
  // The sun still stands as in the last row, behind the quad, so the face has ambient light only:
  // about 51 against a background of 0. The limit of 40 tells the two apart.
  EXPECT_GT(middle.r, 40) << "the front face is drawn";
  // Only the back-facing sub-mesh: nothing shows.
  const int backOnly[] = {0, 2, 1, 0, 3, 2};
  // This replaces the front-facing triangles. Sub-mesh 1 already faced away, so nothing in the
  // mesh faces the camera now.
  lit->SetTriangles(backOnly, 0);
  list.RecordFrame();
  renderer.Render(list, picture);
  EXPECT_LT(picture.at(picture.width() / 2, picture.height() / 2).r, 40) << "back faces are culled";
}

TEST(ParticleSystemStandIn, LoopsRunsOutAndStaysAliveForItsParticles) {
  engine::Player player;
  auto* root = engine::GameObject::Create("dust")->AddComponent<engine::ParticleSystem>();
  auto* child = engine::GameObject::Create("sparks", root->transform())->AddComponent<engine::ParticleSystem>();
  root->set_duration(0.5f);
  root->set_startLifetime(0.25f);
  child->set_loop(false);
  child->set_duration(0.1f);
  // With no lifetime the child leaves no particles behind, so after its 0.1 duration it cannot be
  // what keeps the root alive.
  child->set_startLifetime(0.0f);
  root->Play();
  EXPECT_TRUE(root->isPlaying());
  EXPECT_TRUE(child->isPlaying()) << "played with its children";
  for (int i = 0; i < 60; ++i) player.Step();
  EXPECT_TRUE(root->isPlaying()) << "looping";
  EXPECT_FALSE(child->isPlaying()) << "ran out after its duration";
  EXPECT_TRUE(root->IsAlive());
  // Emission is a switch apart from playing and stopping. It goes back on at once, so that the
  // Stop below is what ends the root.
  root->set_emissionEnabled(false);
  EXPECT_FALSE(root->isEmitting());
  root->set_emissionEnabled(true);
  root->Stop();
  EXPECT_TRUE(root->IsAlive()) << "its last particles still live";
  // These steps have to outlast the 0.25 lifetime of particles emitted just before the Stop.
  for (int i = 0; i < 30; ++i) player.Step();
  EXPECT_FALSE(root->IsAlive());
  // Looping and switching emission do not count as plays; only the one call to Play does.
  EXPECT_EQ(root->playCount(), 1);
}

// A system on an inactive child neither plays with its parent nor keeps it alive, so an
// effect that auto-destructs when it dies is not held forever by a child switched off.
TEST(ParticleSystemStandIn, ChildrenOnInactiveObjectsNeitherPlayNorKeepTheParentAlive) {
  engine::Player player;
  auto* root = engine::GameObject::Create("burst")->AddComponent<engine::ParticleSystem>();
  root->set_loop(false);
  root->set_duration(0.2f);
  // The root itself is over after 0.2 and leaves no particles, so if it were still alive at the
  // end, a child would be the cause.
  root->set_startLifetime(0.0f);
  auto* off = engine::GameObject::Create("off", root->transform())->AddComponent<engine::ParticleSystem>();
  off->gameObject()->SetActive(false);
  // Left at its default settings, under which it loops and would not run out by itself.
  auto* dropped = engine::GameObject::Create("dropped", root->transform())->AddComponent<engine::ParticleSystem>();
  root->Play(true);
  EXPECT_FALSE(off->isPlaying());
  EXPECT_TRUE(dropped->isPlaying());
  // Switched off while it loops: it no longer counts.
  dropped->gameObject()->SetActive(false);
  for (int i = 0; i < 30; ++i) player.Step();
  EXPECT_FALSE(root->isPlaying());
  EXPECT_FALSE(root->IsAlive(true));
  // Back on, it plays with the parent again; stopping reaches children on inactive objects.
  dropped->gameObject()->SetActive(true);
  root->Play(true);
  EXPECT_TRUE(dropped->isPlaying());
  EXPECT_TRUE(root->IsAlive(true));
  dropped->gameObject()->SetActive(false);
  root->Stop(true);
  EXPECT_FALSE(dropped->isPlaying());
}

TEST(LightStandIn, EnabledLightsAreListedInOrder) {
  engine::Player player;
  auto* sun = engine::GameObject::Create("sun")->AddComponent<engine::Light>();
  sun->set_type(engine::LightType::Directional);
  auto* lamp = engine::GameObject::Create("lamp")->AddComponent<engine::Light>();
  // Comparing whole vectors checks the order too: the lights stand as they were created, whatever
  // their type.
  EXPECT_EQ(engine::Light::allLights(), (std::vector<engine::Light*>{sun, lamp}));
  sun->gameObject()->SetActive(false);
  EXPECT_EQ(engine::Light::allLights(), (std::vector<engine::Light*>{lamp}));
  engine::Object::DestroyImmediate(lamp->gameObject());
  // The sun's object still exists but is inactive, so an empty list means that no light is active,
  // not that none is left.
  EXPECT_TRUE(engine::Light::allLights().empty());
}

}  // namespace
