// The highlighter's modes, fades and stages, its renderer records and what they record
// into the command buffer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "world/highlighting/highlight_shader_ids.h"
#include "world/highlighting/highlighted_renderer.h"
#include "world/highlighting/highlighter.h"
#include "world/highlighting/highlighter_registry.h"
#include "world/highlighting/highlighting_names.h"

namespace {

// The player is the first member, so it exists before SetUp creates the camera and is destroyed
// last, after the mesh and the materials that scene objects point to by raw pointer.
class Highlighting : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
    mesh = std::make_unique<engine::Mesh>("tri");
    const engine::Vector3 v[] = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};
    mesh->SetVertices(v);
    const int t[] = {0, 1, 2};
    // The same triangle fills submeshes 0 to 2, so a renderer with up to three material slots has
    // a submesh to draw for each of them.
    mesh->SetTriangles(t, 0);
    mesh->SetTriangles(t, 1);
    mesh->SetTriangles(t, 2);
    opaque = std::make_unique<engine::Material>(nullptr, "wood");
    cutout = std::make_unique<engine::Material>(nullptr, "leaves");
    // Apart from the name, this override tag is all that sets the material apart from the opaque
    // one; a highlighter's records come out as alpha tested because of it.
    cutout->SetOverrideTag(highlighting_names::kTagKey, highlighting_names::kAlphaTagValue1);
  }
  // The caller keeps ownership of the materials. A null element is allowed and leaves an empty
  // slot, which the subtree test relies on.
  engine::MeshRenderer* Renderer(engine::GameObject* object, std::vector<engine::Material*> materials) {
    object->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh.get());
    auto* r = object->AddComponent<engine::MeshRenderer>();
    r->set_sharedMaterials(materials);
    return r;
  }
  engine::GameObject* Object(const char* name, engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    if (parent == nullptr) o->transform()->set_position({0, 0, 5});
    return o;
  }
  // One call is one step of a fade: the player moves the clock on first, then the highlighter
  // reads the new frame's time. The false says that depth is not shared.
  void Frame(Highlighter* h) {
    player.Step();
    h->UpdateHighlighting(false);
  }
  engine::Player player;
  std::unique_ptr<engine::Mesh> mesh;
  std::unique_ptr<engine::Material> opaque;
  std::unique_ptr<engine::Material> cutout;
};

TEST_F(Highlighting, FadesInWithinAFractionOfASecondAndOutInAQuarterHoldingWhilePaused) {
  engine::GameObject* o = Object("item");
  Renderer(o, {opaque.get()});
  auto* h = o->AddComponent<Highlighter>();
  h->FadeInConstant({1, 1, 1, 1});
  int frames = 0;
  // At 60 frames a second a rate of 4.5 adds 0.075 a frame: 13 frames give 0.975 and the 14th
  // reaches 1. The cap of 100 keeps a fade that never finishes from hanging the run.
  while (h->get_FadeValue() < 1.0f && frames < 100) {
    Frame(h);
    ++frames;
  }
  EXPECT_LE(frames, 14) << "1 / 4.5 s is 13.3 frames";
  EXPECT_GE(frames, 13);
  h->FadeOutConstant();
  engine::Time::set_timeScale(0.0f);
  // If the fade ran on here, ten frames would take about two thirds off a 15-frame fade, so a
  // value of exactly 1 shows that it was held.
  for (int i = 0; i < 10; ++i) Frame(h);
  EXPECT_EQ(h->get_FadeValue(), 1.0f) << "held at time scale 0";
  EXPECT_TRUE(h->get_IsHighlighted());
  // Half speed tells the two clocks apart: a fade on scaled time would need about 30 frames, well
  // outside the 15 plus or minus 1 accepted below.
  engine::Time::set_timeScale(0.5f);
  frames = 0;
  while (h->get_FadeValue() > 0.0f && frames < 100) {
    Frame(h);
    EXPECT_TRUE(h->get_IsHighlighted()) << "drawn while fading";
    ++frames;
  }
  // 0.25 s of unscaled time is 15 frames; the sum of the steps may leave a last crumb.
  EXPECT_NEAR(frames, 15, 1) << "unscaled time, whatever the time scale";
  Frame(h);
  Frame(h);
  EXPECT_FALSE(h->get_FadeActive());
  EXPECT_FALSE(h->get_IsHighlighted());
  // The time scale is global state, so it is put back for whatever runs next in this process.
  engine::Time::set_timeScale(1.0f);
}

TEST_F(Highlighting, TheColourComesFromTheStrongestMode) {
  engine::GameObject* o = Object("item");
  Renderer(o, {opaque.get()});
  auto* h = o->AddComponent<Highlighter>();
  h->set_OccluderColor({0, 0, 1, 1});
  // The comma expression resolves the ids before one is read; the order matters because the id is
  // used to look up the material's colour below.
  const int colorId = (HighlightShaderIds::Initialize(), HighlightShaderIds::get_HighlightColor());
  struct Row {
    const char* name;
    bool once, flashing, fading, constant, occluder;
    engine::Color expected;
  };
  const engine::Color onceColour{1, 0, 0, 1};
  // Each row turns on a mode together with weaker ones, so the expected colour shows which wins:
  // once, flashing, fade, constant, occluder. The fade row expects alpha 0, since its first update
  // still has the fade at its start, and even then the occluder's blue does not show through.
  const Row rows[] = {
      {"once wins", true, true, false, true, true, onceColour},
      {"flashing over constant", false, true, false, true, true, {0, 1, 1, -1}},
      {"a fade over constant", false, false, true, false, true, {0.5f, 0.5f, 0.5f, 0.0f}},
      {"constant over occluder", false, false, false, true, true, {0.5f, 0.5f, 0.5f, 1.0f}},
      {"occluder alone", false, false, false, false, true, {0, 0, 1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Modes outlive an update, so both kinds are switched off before each row. Setting the
    // constant colour only stores it; ShowConstant or FadeInConstant turns it on later.
    h->ClearHighlight();
    h->DisableOccluder();
    h->SetConstantColor({0.5f, 0.5f, 0.5f, 1.0f});
    // The step has to come before the modes are set: a one-frame highlight requested before it
    // would have run out by the time of the update.
    player.Step();
    if (row.once) h->HighlightOnce(onceColour);
    if (row.flashing) h->StartFlashing();
    if (row.constant) h->ShowConstant();
    if (row.fading) h->FadeInConstant();
    if (row.occluder) h->EnableOccluder();
    h->UpdateHighlighting(false);
    const engine::Color c = h->get_OpaqueMaterial()->GetColor(colorId);
    // A negative alpha marks the flashing row. Its colour depends on the moment, but both ends of
    // the flash have green at 1, so green alone can be compared exactly.
    if (row.expected.a < 0) {
      EXPECT_EQ(c.g, 1.0f) << "a cyan between transparent and full";
    } else {
      EXPECT_EQ(c, row.expected);
    }
  }
  h->ClearHighlight();
  h->DisableOccluder();
  player.Step();
  h->HighlightOnce();
  EXPECT_TRUE(h->get_OnceActive());
  // No update runs between the two checks, so the request ends through the change of frame alone.
  player.Step();
  EXPECT_FALSE(h->get_OnceActive()) << "the one-frame highlight lasts its frame";
}

TEST_F(Highlighting, StagesAndRebuildsFollowStructureNotColour) {
  engine::GameObject* o = Object("item");
  Renderer(o, {opaque.get()});
  auto* h = o->AddComponent<Highlighter>();
  player.Step();
  // The result tells the caller whether the recorded commands must be rebuilt. It is true when
  // renderers are collected or drawing starts, and false when nothing structural changed, as in
  // the call after this one.
  EXPECT_TRUE(h->UpdateHighlighting(false)) << "the first update collects the renderers";
  EXPECT_FALSE(h->UpdateHighlighting(false));
  h->ShowConstant({1, 0, 0, 1});
  EXPECT_TRUE(h->UpdateHighlighting(false)) << "now drawn";
  EXPECT_EQ(h->get_RenderStage(), 2) << "see-through";
  // Only differences from this count are checked, so pushes made while the highlight was being set
  // up do not matter.
  const int pushes = h->get_ColorPushCount();
  h->SetConstantColor({0, 1, 0, 1});
  EXPECT_FALSE(h->UpdateHighlighting(false)) << "a colour change never rebuilds";
  EXPECT_EQ(h->get_ColorPushCount(), pushes + 1);
  // Blue moves by 0.000001, a tenth of the 0.00001 tolerance, so the update treats the colour as
  // unchanged and pushes nothing.
  h->SetConstantColor({0, 1, 0.000001f, 1});
  h->UpdateHighlighting(false);
  EXPECT_EQ(h->get_ColorPushCount(), pushes + 1) << "the same colour within 1e-5 touches nothing";

  struct Row {
    const char* name;
    bool seeThrough;
    bool depthShared;
    bool drawn;
    int stage;
  };
  const Row rows[] = {
      {"see-through occluder", true, true, true, 1},
      {"occluder behind shared depth", false, true, false, 0},
      {"occluder with its own depth", false, false, true, 0},
  };
  // See-through is set explicitly both ways because it carries over from row to row. With it on,
  // an occluder is drawn in stage 1 even when depth is shared; with it off, the stage is 0 and
  // shared depth stops the drawing.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    h->ClearHighlight();
    h->EnableOccluder();
    if (row.seeThrough) {
      h->EnableSeeThrough();
    } else {
      h->DisableSeeThrough();
    }
    h->UpdateHighlighting(row.depthShared);
    EXPECT_EQ(h->get_IsHighlighted(), row.drawn);
    EXPECT_EQ(h->get_RenderStage(), row.stage);
  }
}

// The tree is item with the children handle and lamp, and bulb under lamp. Item has slots opaque,
// empty and cutout, which makes two entries, and handle adds one.
TEST_F(Highlighting, RecordsTheRenderersOfItsOwnSubtreeOnly) {
  engine::GameObject* root = Object("item");
  Renderer(root, {opaque.get(), nullptr, cutout.get()});
  engine::GameObject* child = Object("handle", root->transform());
  Renderer(child, {opaque.get()});
  engine::GameObject* own = Object("lamp", root->transform());
  Renderer(own, {opaque.get()});
  own->AddComponent<Highlighter>();
  Renderer(Object("bulb", own->transform()), {opaque.get()});
  auto* h = root->AddComponent<Highlighter>();
  h->ShowConstant();
  player.Step();
  h->UpdateHighlighting(false);
  ASSERT_EQ(h->get_Renderers().size(), 2u) << "the lamp has its own highlighter: it and below are left out";
  const auto& entries = h->get_Renderers()[0]->get_Entries();
  ASSERT_EQ(entries.size(), 2u) << "the empty slot has no entry";
  EXPECT_EQ(entries[0].submeshIndex, 0);
  EXPECT_FALSE(entries[0].alphaTested);
  EXPECT_EQ(entries[0].material, h->get_OpaqueMaterial());
  // The submesh index is the material's slot, not the entry's place in the list: skipping the
  // empty slot 1 leaves the second entry at index 2.
  EXPECT_EQ(entries[1].submeshIndex, 2);
  EXPECT_TRUE(entries[1].alphaTested);

  engine::CommandBuffer buffer;
  h->FillBuffer(buffer, 1);
  EXPECT_TRUE(buffer.commands().empty()) << "another stage";
  h->FillBuffer(buffer, 2);
  // One command comes from handle and two from item. Lamp and bulb add none, as their records
  // belong to the other highlighter.
  ASSERT_EQ(buffer.commands().size(), 3u);
  // Records from the last to the first, each in slot order.
  EXPECT_EQ(buffer.commands()[0].renderer->gameObject(), child);
  EXPECT_EQ(buffer.commands()[1].subMeshIndex, 0);
  EXPECT_EQ(buffer.commands()[2].subMeshIndex, 2);

  engine::Object::DestroyImmediate(child);
  // The old commands still name the destroyed renderer, so they are cleared first. No update runs
  // before the fill, which shows that FillBuffer itself drops the dead record.
  buffer.Clear();
  h->FillBuffer(buffer, 2);
  EXPECT_EQ(h->get_Renderers().size(), 1u) << "a destroyed renderer's record is dropped";
}

TEST_F(Highlighting, AlphaTestedMaterialsFollowTheSourceAndGoWithTheirRecord) {
  engine::Texture2D leaves(4, 4, "leaves");
  // The ids must be resolved before the cut-off is written, or the value would not be stored under
  // the id the record later reads.
  HighlightShaderIds::Initialize();
  cutout->set_mainTexture(&leaves);
  cutout->mainTextureScale = {2, 2};
  cutout->mainTextureOffset = {0.5f, 0};
  cutout->SetFloat(HighlightShaderIds::get_Cutoff(), 0.3f);
  auto plain = std::make_unique<engine::Material>(nullptr, "glass");
  // This material has an alpha tag but no cut-off set, so its entry has to fall back on the
  // default of 0.5 given to the record.
  plain->SetOverrideTag(highlighting_names::kTagKey, highlighting_names::kAlphaTagValue2);
  engine::GameObject* o = Object("bush");
  engine::MeshRenderer* r = Renderer(o, {cutout.get(), plain.get()});
  player.Step();
  engine::Material shared;
  // This reference does not keep the material alive; it reads as null once the material is
  // destroyed, which the check after the scope depends on.
  engine::Ref<engine::Material> own;
  {
    HighlightedRenderer record(r, &shared, 8.0f, 1.0f, engine::Shader::Find(engine::Shader::kDefaultName), 0.5f);
    ASSERT_EQ(record.get_Entries().size(), 2u);
    engine::Material* h = record.get_Entries()[0].material;
    own = h;
    EXPECT_EQ(h->mainTexture(), &leaves);
    EXPECT_EQ(h->mainTextureScale, engine::Vector2(2, 2));
    EXPECT_EQ(h->mainTextureOffset, engine::Vector2(0.5f, 0));
    EXPECT_FLOAT_EQ(h->GetFloat(HighlightShaderIds::get_Cutoff()), 0.3f);
    EXPECT_FLOAT_EQ(h->GetFloat(HighlightShaderIds::get_DepthTest()), 8.0f);
    EXPECT_FLOAT_EQ(record.get_Entries()[1].material->GetFloat(HighlightShaderIds::get_Cutoff()), 0.5f)
        << "no cut-off of its own: the default";
    EXPECT_TRUE(record.get_Visible());
    // Both entries are alpha tested and have materials of their own, so the colour goes to those
    // and never to the shared one.
    record.SetColor({1, 0, 0, 1});
    EXPECT_EQ(h->GetColor(HighlightShaderIds::get_HighlightColor()), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(shared.GetColor(HighlightShaderIds::get_HighlightColor()), engine::Color(0, 0, 0, 0))
        << "the shared material is the highlighter's to set";
    r->set_enabled(false);
    // True here means that visibility changed. FillBuffer's true means something else: the
    // renderer still exists and the record should be kept, even though it adds no command.
    EXPECT_TRUE(record.UpdateVisibility());
    engine::CommandBuffer buffer;
    EXPECT_TRUE(record.FillBuffer(buffer)) << "alive, just not drawn";
    EXPECT_TRUE(buffer.commands().empty());
  }
  EXPECT_EQ(own.get(), nullptr) << "released with the record";
}

TEST_F(Highlighting, ASecondHighlighterOnAnObjectIsRefusedAndTheRegistryTracksTheDrawnOnes) {
  engine::GameObject* o = Object("item");
  Renderer(o, {opaque.get()});
  auto* first = o->AddComponent<Highlighter>();
  auto* second = o->AddComponent<Highlighter>();
  // Adding the second component succeeds, but it ends up disabled and unregistered. The first is
  // listed as soon as it is enabled, before anything is highlighted.
  EXPECT_FALSE(second->enabled());
  EXPECT_EQ(HighlighterRegistry::Highlighters(), (std::vector<Highlighter*>{first}));
  first->ShowConstant();
  player.Step();
  first->UpdateHighlighting(false);
  // Being drawn is the precondition for the next step: disabling a drawn highlighter marks the
  // registry dirty, and the mark lasts until the following frame.
  ASSERT_TRUE(first->get_IsHighlighted());
  first->set_enabled(false);
  EXPECT_TRUE(HighlighterRegistry::IsDirty()) << "the effect rebuilds in this same frame";
  EXPECT_TRUE(HighlighterRegistry::Highlighters().empty());
  player.Step();
  EXPECT_FALSE(HighlighterRegistry::IsDirty());
}

TEST_F(Highlighting, IdsResolveOnceAndGlobalsAreSetOnlyWhenTheyChange) {
  HighlightShaderIds::Initialize();
  HighlightShaderIds::Initialize();
  EXPECT_EQ(HighlightShaderIds::get_ResolveCount(), 1);
  EXPECT_EQ(HighlightShaderIds::get_MainTexture(), engine::Shader::PropertyToID(engine::Material::kMainTextureName));
  Highlighter::SetGlobalDepthMode(1.0f);
  EXPECT_EQ(engine::Shader::GetGlobalFloat(HighlightShaderIds::get_DepthMode()), 1.0f);
  // The global is changed behind the highlighter's back. Its own cached value is still 1, so
  // asking for 1 again is skipped and the 7 stays.
  engine::Shader::SetGlobalFloat(HighlightShaderIds::get_DepthMode(), 7.0f);
  Highlighter::SetGlobalDepthMode(1.0f);
  EXPECT_EQ(engine::Shader::GetGlobalFloat(HighlightShaderIds::get_DepthMode()), 7.0f) << "cached: not set again";
  Highlighter::SetGlobalParamA(0.0f);
  EXPECT_EQ(engine::Shader::GetGlobalFloat(HighlightShaderIds::get_ParamA()), 0.0f);
}

}  // namespace
