/*
 * Moves the mouse through the fixture's input, lets frames run, and expects the hook to report
 * exactly that position each time while its offset stays zero, from the origin up to (399, 299).
 */
#include "world/paths/pointer_hook_behaviour.h"

#include <gtest/gtest.h>

#include "../effects/effects_fixture.h"
#include "engine/game_object.h"

namespace {

class PointerHookTest : public EffectsWorld {};

TEST_F(PointerHookTest, ReportsTheMouseWithoutItsDepthAndAZeroOffset) {
  auto* hook = engine::GameObject::Create("hook")->AddComponent<PointerHookBehaviour>();
  struct Row {
    engine::Vector2 mouse;
  };
  for (const Row row : {Row{{100, 50}}, Row{{0, 0}}, Row{{399, 299}}}) {
    SCOPED_TRACE(row.mouse.x);
    input->SetMousePosition(row.mouse);
    Frames();
    EXPECT_EQ(hook->GetPointerPosition(), row.mouse);
    EXPECT_EQ(hook->GetPointerOffset(), engine::Vector2(0, 0));
  }
}

}  // namespace
