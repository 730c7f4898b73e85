/*
 * Checks that the orientation watcher reports changes on an iPhone X and removes itself on another
 * device. The device's generation and orientation are static, so they are set before the watcher's
 * first frame, and the generation is cleared at the end of each test.
 */
#include "framework/orientation_watcher.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/platform/device.h"
#include "engine/player.h"
#include "engine/ref.h"

namespace {

using engine::DeviceOrientation;

TEST(OrientationWatcher, OnAnIPhoneXRaisesOncePerChange) {
  engine::Device::SetGeneration(engine::Device::kIPhoneX);
  engine::Device::SetOrientation(DeviceOrientation::Portrait);
  engine::Player player;
  std::vector<DeviceOrientation> got;
  OrientationWatcher::add_OrientationChanged([&](DeviceOrientation o) { got.push_back(o); });
  auto* watcher = engine::GameObject::Create("watcher")->AddComponent<OrientationWatcher>();
  // Three frames in one orientation add a single entry: the first frame reports Portrait, the
  // other two see no change.
  player.RunFrames(3);
  engine::Device::SetOrientation(DeviceOrientation::LandscapeLeft);
  player.RunFrames(3);
  engine::Device::SetOrientation(DeviceOrientation::LandscapeRight);
  player.Step();
  EXPECT_EQ(got, (std::vector<DeviceOrientation>{DeviceOrientation::Portrait, DeviceOrientation::LandscapeLeft,
                                                  DeviceOrientation::LandscapeRight}));
  EXPECT_EQ(watcher->lastOrientation(), DeviceOrientation::LandscapeRight);

  // Subscribers belong to the class, not to this watcher, which stays alive here and goes on
  // running.
  OrientationWatcher::ClearSubscribers();
  engine::Device::SetOrientation(DeviceOrientation::Portrait);
  player.Step();
  EXPECT_EQ(got.size(), 3u);  // cleared subscribers hear nothing
  engine::Device::ClearGeneration();
}

TEST(OrientationWatcher, OnOtherDevicesIsGoneAfterItsFirstFrame) {
  engine::Device::SetGeneration(20);
  engine::Device::SetOrientation(DeviceOrientation::Portrait);
  engine::Player player;
  int raised = 0;
  OrientationWatcher::add_OrientationChanged([&](DeviceOrientation) { ++raised; });
  engine::GameObject* object = engine::GameObject::Create("watcher");
  // The Ref turns false once its object is destroyed, so the watcher's removal can be tested
  // without touching a dead pointer.
  const engine::Ref<OrientationWatcher> watcher(object->AddComponent<OrientationWatcher>());
  player.RunFrames(2);
  EXPECT_FALSE(watcher);
  EXPECT_EQ(raised, 0);
  engine::Device::ClearGeneration();
}

}  // namespace
