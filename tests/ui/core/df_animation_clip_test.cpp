/*
 * Copies an object with a clip and checks that the copy has its own sprite list in the same order,
 * while its link still points to the same outside object.
 */
#include "ui/core/df_animation_clip.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/player.h"

namespace {

TEST(dfAnimationClip, CloneKeepsTheSpritesInOrder) {
  engine::Player player;
  engine::GameObject* linked = engine::GameObject::Create("linked");
  engine::GameObject* object = engine::GameObject::Create("clip");
  dfAnimationClip* clip = object->AddComponent<dfAnimationClip>();
  clip->get_Sprites() = {"walk-1", "walk-2", "walk-3"};
  clip->set_LinkedObject(linked);

  engine::GameObject* copy = engine::Object::Instantiate(*object);
  dfAnimationClip* copied = copy->GetComponent<dfAnimationClip>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->get_Sprites(), std::vector<std::string>({"walk-1", "walk-2", "walk-3"}));
  EXPECT_EQ(copied->get_LinkedObject(), linked);
  copied->get_Sprites().pop_back();
  EXPECT_EQ(clip->get_Sprites().size(), 3u);

  engine::Object::DestroyImmediate(linked);
  // A destroyed link reads as null, so callers must be ready for that.
  EXPECT_EQ(clip->get_LinkedObject(), nullptr);
}

}  // namespace
