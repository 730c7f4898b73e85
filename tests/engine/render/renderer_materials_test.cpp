// A renderer's own materials: copied from the shared ones on first use, kept, and copied
// again for a clone, so a change reaches that one renderer only.
#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/player.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace {

// The copies are written back into the renderer's slots, which is why sharedMaterials() then
// returns them and a second call to materials() makes no more.
TEST(RendererMaterials, OwnCopiesAreMadeOnceAndFollowTheRendererIntoItsClones) {
  engine::Player player;
  engine::Material shared;
  shared.set_renderQueue(2000);
  engine::GameObject* object = engine::GameObject::Create("vase");
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  // One material fills two slots, so copying once per material instead of once per slot would show
  // up as own[0] == own[2].
  engine::Material* slots[] = {&shared, nullptr, &shared};
  renderer->set_sharedMaterials(slots);

  const std::vector<engine::Material*> own = renderer->materials();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[1], nullptr) << "an empty slot stays empty";
  EXPECT_NE(own[0], &shared);
  EXPECT_NE(own[0], own[2]) << "one copy per slot";
  EXPECT_EQ(own[0]->renderQueue(), 2000);
  EXPECT_EQ(renderer->materials(), own) << "made once";
  EXPECT_EQ(renderer->sharedMaterials(), own) << "the copies stand in the slots";
  own[0]->set_renderQueue(3000);
  EXPECT_EQ(shared.renderQueue(), 2000);

  engine::GameObject* clone = engine::Object::Instantiate(*object);
  auto* cloned = clone->GetComponent<engine::MeshRenderer>();
  const std::vector<engine::Material*> clonedOwn = cloned->sharedMaterials();
  EXPECT_NE(clonedOwn[0], own[0]) << "the clone has copies of its own";
  // The clone copies the original's own material, already changed to 3000, and not the shared one
  // at 2000.
  EXPECT_EQ(clonedOwn[0]->renderQueue(), 3000);
  clonedOwn[0]->set_renderQueue(3100);
  EXPECT_EQ(own[0]->renderQueue(), 3000);
  // Had the clone only borrowed the copies, they could vanish here together with their owner.
  engine::Object::DestroyImmediate(object);
  EXPECT_EQ(cloned->sharedMaterial(), clonedOwn[0]) << "and keeps them when the original goes";
}

}  // namespace
