/*
 * Checks that the overlay is toggled on and off through static calls that find their objects in
 * the scene. The prefab is registered first, then a tagged parent with a recording host appears,
 * and the toggles act on that parent. The host's record gives the order of the on and off calls,
 * while lookups by name show whether the overlay exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/prefab.h"
#include "engine/transform.h"
#include "framework/framework_names.h"
#include "framework/scene_utils.h"

namespace {

namespace names = framework_names;

class RecordingHost : public OverlayHost {
 public:
  std::vector<bool> told;
  void SetOverlay(bool on) override { told.push_back(on); }
};

TEST(SceneUtilsOverlay, ToggleAddsTheOverlayUnderItsParentAndRemovesItAgain) {
  engine::Player player;
  // The factory names its object "built", yet the lookups below use the overlay name, so
  // instantiation has to rename the copy.
  engine::Prefab::Register(std::string(names::kOverlayName), [] { return engine::GameObject::Create("built"); });
  SceneUtils::ToggleOverlay();  // no parent yet: nothing happens
  EXPECT_EQ(engine::GameObject::Find(names::kOverlayName), nullptr);

  engine::GameObject* parent = engine::GameObject::Create("parent");
  parent->set_tag(std::string(names::kOverlayParentTag));
  auto* host = parent->AddComponent<RecordingHost>();
  SceneUtils::ToggleOverlay();
  engine::GameObject* overlay = engine::GameObject::Find(names::kOverlayName);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->transform()->parent(), parent->transform());
  SceneUtils::AddOverlay();  // already there: no second one
  EXPECT_EQ(host->told, (std::vector<bool>{true}));

  SceneUtils::ToggleOverlay();
  EXPECT_EQ(host->told, (std::vector<bool>{true, false}));
  // The host hears of the removal at once, but the lookup is made after a frame, which gives a
  // deferred destroy time to finish.
  player.Step();
  EXPECT_EQ(engine::GameObject::Find(names::kOverlayName), nullptr);
  engine::Prefab::Unregister(names::kOverlayName);
}

}  // namespace
