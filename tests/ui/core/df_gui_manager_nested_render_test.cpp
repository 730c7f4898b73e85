// A render started by a control's rebuild inside the manager's own render: the outer
// walk goes on with the clip stack it had, whole and balanced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug.h"
#include "ui/core/df_gui_manager.h"
#include "ui/support/ui_test_scene.h"

namespace {

using uitest::QuadControl;
using uitest::UiScene;

// Renders its manager again, once, from inside its own rebuild.
class RenderingQuad : public QuadControl {
 public:
  bool renderAgain = false;
  void OnRebuildRenderData() override {
    QuadControl::OnRebuildRenderData();
    if (!renderAgain) return;
    renderAgain = false;
    GetManager()->Render();
  }
};

TEST(dfGUIManagerNestedRender, TheOuterWalkKeepsItsClipStack) {
  for (const bool clipped : {true, false}) {
    SCOPED_TRACE(clipped ? "inside a clipping panel" : "at the top level");
    UiScene scene;
    engine::Material* material = scene.NewMaterial();
    QuadControl* panel = scene.Add(20, 20, 100, 100);
    panel->material = material;
    panel->set_ClipChildren(clipped);
    engine::Transform* parent = clipped ? panel->transform() : nullptr;
    auto* first = scene.Add<RenderingQuad>(10, 10, 30, 30, parent);
    first->material = material;
    // Past the panel's edge: clipped, it loses part of itself.
    QuadControl* second = scene.Add(80, 60, 60, 60, parent);
    second->material = material;
    scene.Frame(2);

    std::vector<std::string> errors;
    const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& message) {
      if (type == engine::LogType::Error) errors.push_back(message);
    });
    first->renderAgain = true;
    first->Invalidate();
    scene.manager->Render();
    engine::Debug::RemoveListener(token);
    EXPECT_FALSE(first->renderAgain) << "the nested render never ran";
    EXPECT_TRUE(errors.empty()) << errors.front();
    scene.Frame();
  }
}

}  // namespace
