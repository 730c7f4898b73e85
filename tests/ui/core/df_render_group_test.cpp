/*
 * Runs a small scene frame by frame to check that a render group draws the controls below it into
 * its own mesh, with one submesh for each batch of buffers. The tests put controls under one panel
 * that carries the group, let scene.Frame render them, then read the dirty flag, the buffer count
 * and the renderer's materials. After changing a material or shader they call Invalidate, which
 * marks the group dirty for the next frame.
 */
#include "ui/core/df_render_group.h"

#include <gtest/gtest.h>

#include "ui/support/ui_test_scene.h"

namespace {

using uitest::QuadControl;
using uitest::UiScene;

class dfRenderGroupTest : public testing::Test {
 protected:
  void SetUp() override {
    // The panel gets no material and so adds no geometry: the vertices and buffers counted in the
    // tests come from its children.
    panel = scene.Add(0, 0, 200, 200, nullptr, "panel");
    group = panel->gameObject()->AddComponent<dfRenderGroup>();
  }
  UiScene scene;
  QuadControl* panel = nullptr;
  dfRenderGroup* group = nullptr;
};

TEST_F(dfRenderGroupTest, DrawsItsSubtreeIntoItsOwnMeshBatchedByMaterial) {
  engine::Material* one = scene.NewMaterial();
  engine::Material* two = scene.NewMaterial();
  QuadControl* a = scene.Add(0, 0, 10, 10, panel->transform());
  QuadControl* b = scene.Add(20, 0, 10, 10, panel->transform());
  a->material = b->material = one;
  scene.Frame(2);
  // Both quads use one material, so they share a buffer.
  EXPECT_EQ(group->bufferCount(), 1);
  EXPECT_FALSE(group->isDirty());
  // The manager's own mesh holds nothing; the group's holds both quads.
  EXPECT_EQ(scene.manager->get_TotalDrawCalls(), 0);
  ASSERT_NE(group->mesh(), nullptr);
  EXPECT_EQ(group->mesh()->vertexCount(), 8);
  // Its controls still take part in the hit test.
  EXPECT_EQ(scene.manager->get_ControlsRendered().Count(), 3);

  b->material = two;
  b->Invalidate();
  EXPECT_TRUE(group->isDirty());
  scene.Frame();
  EXPECT_EQ(group->bufferCount(), 2);
  EXPECT_EQ(group->mesh()->subMeshCount(), 2);
  auto* renderer = panel->GetComponent<engine::MeshRenderer>();
  ASSERT_EQ(renderer->materialCount(), 2);
  // The render queues rise with the submesh index, which keeps b's quad drawn after a's.
  EXPECT_LT(renderer->MaterialForSubMesh(0)->renderQueue(), renderer->MaterialForSubMesh(1)->renderQueue());
}

TEST_F(dfRenderGroupTest, AMaterialCopyUsedAgainLosesTheShaderOfAnEarlierFrame) {
  engine::Material* atlas = scene.NewMaterial();
  engine::Shader* const original = atlas->shader();
  engine::Shader* text = engine::Shader::Find(engine::Shader::kUnlitTextName);
  ASSERT_NE(text, original);
  QuadControl* a = scene.Add(0, 0, 10, 10, panel->transform());
  QuadControl* b = scene.Add(20, 0, 10, 10, panel->transform());
  QuadControl* c = scene.Add(40, 0, 10, 10, panel->transform());
  // a and c share the atlas, but b's material lies between them and keeps them from joining. That
  // gives three buffers, with c in the third, at index 2.
  a->material = c->material = atlas;
  b->material = scene.NewMaterial();
  c->shader = text;
  scene.Frame(2);
  auto* renderer = panel->GetComponent<engine::MeshRenderer>();
  ASSERT_EQ(renderer->materialCount(), 3);
  EXPECT_EQ(renderer->MaterialForSubMesh(2)->shader(), text);
  // The third buffer gets the same copy of the atlas material again.
  c->shader = nullptr;
  c->Invalidate();
  scene.Frame();
  ASSERT_EQ(renderer->materialCount(), 3);
  // Were the copy reused as the earlier frame left it, it would still carry the text shader here.
  EXPECT_EQ(renderer->MaterialForSubMesh(2)->shader(), original);
}

TEST_F(dfRenderGroupTest, AGroupThatDrawsNothingStaysDirtyAndAddsNothing) {
  scene.Add(0, 0, 10, 10, panel->transform());  // no material: no geometry
  scene.Frame(2);
  // With no geometry the dirty flag is not cleared, the renderer is switched off, and even the
  // panel is missing from the rendered controls.
  EXPECT_TRUE(group->isDirty());
  EXPECT_FALSE(panel->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_EQ(scene.manager->get_ControlsRendered().Count(), 0);
}

TEST_F(dfRenderGroupTest, InvalidatingAControlDirtiesEveryGroupAroundIt) {
  QuadControl* inner = scene.Add(0, 0, 100, 100, panel->transform());
  dfRenderGroup* innerGroup = inner->gameObject()->AddComponent<dfRenderGroup>();
  QuadControl* leaf = scene.Add(0, 0, 10, 10, inner->transform());
  leaf->material = scene.NewMaterial();
  scene.Frame(2);
  // The group has to be clean first, or the check after Invalidate would pass without proving
  // anything.
  ASSERT_FALSE(innerGroup->isDirty());
  leaf->Invalidate();
  // leaf belongs to the subtree of both groups, so the call must reach past the nearest one to the
  // outer one.
  EXPECT_TRUE(group->isDirty());
  EXPECT_TRUE(innerGroup->isDirty());
}

TEST_F(dfRenderGroupTest, SettingTheSameClipModeDoesNotInvalidate) {
  scene.Frame(2);
  const int version = panel->get_Version();
  // Triangles is the mode already in force, so the version stays; Shader is a real change and must
  // alter it.
  group->set_ClipMode(dfRenderGroupClipMode::Triangles);
  EXPECT_EQ(panel->get_Version(), version);
  group->set_ClipMode(dfRenderGroupClipMode::Shader);
  EXPECT_NE(panel->get_Version(), version);
}

}  // namespace
