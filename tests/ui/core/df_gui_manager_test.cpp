#include "ui/core/df_gui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::QuadControl;
using uitest::ResolutionProbe;
using uitest::UiScene;

TEST(dfGUIManager, DerivesTheDesignWidthFromTheHeight) {
  struct Row {
    int height;
    int expected;
  };
  // 600 x 1.33333 = 799.998 rounds to 800; the ratio is not exactly 4/3.
  const Row rows[] = {{600, 800}, {768, 1024}, {300, 400}, {1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.height);
    engine::Player player;
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    engine::GameObject* object = engine::GameObject::Create("Manager");
    object->SetActive(false);
    dfGUIManager* manager = object->AddComponent<dfGUIManager>();
    manager->set_FixedHeight(row.height);
    manager->set_RenderCamera(camera);
    object->SetActive(true);
    EXPECT_EQ(manager->get_FixedWidth(), row.expected);
  }
}

TEST(dfGUIManager, PixelPerfectCameraShowsOneDesignPixelPerScreenPixel) {
  UiScene scene;
  engine::Screen::SetResolution(2048, 1536);
  scene.manager->set_FixedHeight(768);
  scene.manager->refreshViewSetup();
  EXPECT_FLOAT_EQ(scene.camera->orthographicSize(), 2.0f);
  EXPECT_FLOAT_EQ(scene.camera->fieldOfView(), 120.0f);
  EXPECT_FLOAT_EQ(scene.manager->PixelsToUnits(), 2.0f / 768.0f);
  // An orthographic camera gets a near plane behind the GUI plane.
  EXPECT_LE(scene.camera->nearClipPlane(), -1.0f);
}

TEST(dfGUIManager, MovesRootsToTheFrontAndBack) {
  UiScene scene;
  QuadControl* a = scene.Add(0, 0, 10, 10);
  QuadControl* b = scene.Add(0, 0, 10, 10);
  QuadControl* c = scene.Add(0, 0, 10, 10);
  a->set_ZOrder(0);
  b->set_ZOrder(1);
  c->set_ZOrder(2);
  QuadControl* child = scene.Add(0, 0, 5, 5, a->transform());
  // A child moves its root container.
  scene.manager->MoveToFront(child);
  EXPECT_EQ(a->get_ZOrder(), 2);
  EXPECT_EQ(b->get_ZOrder(), 0);
  EXPECT_EQ(c->get_ZOrder(), 1);
  scene.manager->MoveToBack(a);
  EXPECT_EQ(a->get_ZOrder(), 0);
  EXPECT_EQ(b->get_ZOrder(), 1);
  EXPECT_EQ(c->get_ZOrder(), 2);
}

TEST(dfGUIManager, ANewRootGoesInFrontOfPlacedRootsAndIgnoresOnesNotPlacedYet) {
  UiScene scene;
  QuadControl* placed = scene.Add(0, 0, 10, 10);
  placed->set_ZOrder(4);
  scene.Add(0, 0, 10, 10);  // created this frame: its z-order is still unset
  QuadControl* added = scene.manager->AddControl<QuadControl>();
  EXPECT_EQ(added->get_ZOrder(), 5);
}

TEST(dfGUIManager, RefreshAllInvalidatesEveryControlOfTheActiveTreeInTreeOrder) {
  UiScene scene;
  QuadControl* panel = scene.Add(0, 0, 100, 100);
  QuadControl* child = scene.Add(0, 0, 10, 10, panel->transform());
  // A plain object between two controls, a disabled control and an inactive branch.
  engine::GameObject* plain = engine::GameObject::Create("plain", panel->transform());
  QuadControl* nested = scene.Add(0, 0, 10, 10, plain->transform());
  QuadControl* off = scene.Add(20, 0, 10, 10);
  off->set_enabled(false);
  QuadControl* hidden = scene.Add(40, 0, 10, 10);
  QuadControl* underHidden = scene.Add(0, 0, 5, 5, hidden->transform());
  hidden->gameObject()->SetActive(false);
  scene.Frame();
  const std::vector<dfControl*> tree = scene.manager->gameObject()->GetComponentsInChildren<dfControl>();
  ASSERT_EQ(tree.size(), 4u);
  const int hiddenVersion = hidden->get_Version();
  const int underHiddenVersion = underHidden->get_Version();
  const int before = panel->get_Version();
  for (dfControl* control : {static_cast<dfControl*>(child), static_cast<dfControl*>(nested), static_cast<dfControl*>(off)}) {
    EXPECT_NE(std::find(tree.begin(), tree.end(), control), tree.end());
  }

  dfGUIManager::RefreshAll();
  // Each control of the active tree got a new version, in the order of the tree.
  int previous = before;
  for (dfControl* control : tree) {
    EXPECT_GT(control->get_Version(), previous);
    previous = control->get_Version();
  }
  EXPECT_EQ(hidden->get_Version(), hiddenVersion);
  EXPECT_EQ(underHidden->get_Version(), underHiddenVersion);
  EXPECT_TRUE(scene.manager->isDirty());
}

// A refresh after another reuses what the first one found while the tree stands: each
// change to the tree between the two must still reach exactly the controls a search of
// the tree finds, in its order.
TEST(dfGUIManager, ARepeatedRefreshFollowsEveryChangeToTheTree) {
  struct Tree {
    QuadControl* panel;
    QuadControl* first;
    QuadControl* second;
    QuadControl* hidden;
    engine::GameObject* outside;
  };
  struct Row {
    const char* name;
    std::function<void(UiScene&, Tree&)> change;
  };
  const Row rows[] = {
      {"nothing", [](UiScene&, Tree&) {}},
      {"a control added", [](UiScene& scene, Tree& t) { scene.Add(0, 0, 5, 5, t.panel->transform()); }},
      {"a second control on an object", [](UiScene&, Tree& t) { t.first->gameObject()->AddComponent<QuadControl>(); }},
      {"a branch deactivated", [](UiScene&, Tree& t) { t.panel->gameObject()->SetActive(false); }},
      {"a branch activated", [](UiScene&, Tree& t) { t.hidden->gameObject()->SetActive(true); }},
      {"a control moved out of the tree", [](UiScene&, Tree& t) { t.first->transform()->SetParent(t.outside->transform()); }},
      {"a control moved into the tree", [](UiScene& scene, Tree& t) {
         QuadControl* moved = scene.Add(0, 0, 5, 5, t.outside->transform());
         moved->transform()->SetParent(t.panel->transform());
       }},
      {"siblings reordered", [](UiScene&, Tree& t) { t.second->transform()->SetAsFirstSibling(); }},
      {"a control destroyed", [](UiScene&, Tree& t) { engine::Object::DestroyImmediate(t.first->gameObject()); }},
      {"a control component destroyed", [](UiScene&, Tree& t) { engine::Object::DestroyImmediate(t.second); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UiScene scene;
    Tree t{};
    t.panel = scene.Add(0, 0, 100, 100);
    t.first = scene.Add(0, 0, 10, 10, t.panel->transform());
    t.second = scene.Add(20, 0, 10, 10, t.panel->transform());
    t.hidden = scene.Add(40, 0, 10, 10);
    scene.Add(0, 0, 5, 5, t.hidden->transform());
    t.hidden->gameObject()->SetActive(false);
    t.outside = engine::GameObject::Create("outside");
    scene.Frame();
    dfGUIManager::RefreshAll();
    scene.Frame();

    row.change(scene, t);
    const std::vector<dfControl*> tree = scene.manager->gameObject()->GetComponentsInChildren<dfControl>();
    // Every control there is, with its version before the refresh.
    std::vector<std::pair<dfControl*, int>> all;
    for (dfControl* control : scene.manager->gameObject()->GetComponentsInChildren<dfControl>(true)) {
      all.emplace_back(control, control->get_Version());
    }
    for (dfControl* control : t.outside->GetComponentsInChildren<dfControl>(true)) all.emplace_back(control, control->get_Version());
    const int before = std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->second;

    dfGUIManager::RefreshAll();
    int previous = before;
    for (dfControl* control : tree) {
      EXPECT_GT(control->get_Version(), previous);
      previous = control->get_Version();
    }
    for (const auto& [control, version] : all) {
      if (std::find(tree.begin(), tree.end(), control) == tree.end()) {
        EXPECT_EQ(control->get_Version(), version);
      }
    }
  }
}

TEST(dfGUIManager, AHeightChangeTellsEveryControlOnceAndStopsAfterShutdown) {
  UiScene scene;
  ResolutionProbe* probe = scene.Add<ResolutionProbe>(0, 0, 10, 10);
  const float a = scene.camera->aspect();
  scene.manager->set_FixedHeight(360);
  ASSERT_EQ(probe->changes.size(), 1u);
  EXPECT_FLOAT_EQ(probe->changes[0].first.y, 300.0f);
  EXPECT_FLOAT_EQ(probe->changes[0].first.x, a * 300.0f);
  EXPECT_FLOAT_EQ(probe->changes[0].second.y, 360.0f);
  EXPECT_FLOAT_EQ(probe->changes[0].second.x, a * 360.0f);
  // Setting the same scale again changes nothing.
  scene.manager->set_ScaleFactor(1.0f + 1e-8f);
  EXPECT_EQ(probe->changes.size(), 1u);
  scene.manager->markShuttingDown();
  scene.manager->set_FixedHeight(480);
  EXPECT_EQ(probe->changes.size(), 1u);
}

TEST(dfGUIManager, OrdersManagersByQueueThenCameraDepth) {
  UiScene scene;
  engine::GameObject* other = engine::GameObject::Create("Other UI");
  other->SetActive(false);
  dfGUIManager* second = other->AddComponent<dfGUIManager>();
  engine::Camera* camera = engine::GameObject::Create("Other Camera")->AddComponent<engine::Camera>();
  second->set_RenderCamera(camera);
  other->SetActive(true);
  camera->set_depth(-1.0f);
  EXPECT_GT(scene.manager->CompareTo(second), 0);
  second->set_FirstRenderQueue(4000);
  EXPECT_LT(scene.manager->CompareTo(second), 0);
  second->set_FirstRenderQueue(3000);
  second->set_RenderCamera(nullptr);
  EXPECT_EQ(scene.manager->CompareTo(second), 0);
}

// Batching: draw calls per material run, skipped subtrees and lazy rebuilds.
class dfGUIManagerRender : public testing::Test {
 protected:
  UiScene scene;
};

TEST_F(dfGUIManagerRender, SiblingsWithOneMaterialShareOneDrawCall) {
  engine::Material* atlas = scene.NewMaterial();
  engine::Material* other = scene.NewMaterial();
  QuadControl* first = scene.Add(10, 10, 20, 20);
  QuadControl* second = scene.Add(50, 10, 20, 20);
  first->material = second->material = atlas;
  scene.Frame();
  EXPECT_EQ(scene.manager->get_TotalDrawCalls(), 1);
  EXPECT_EQ(scene.manager->get_TotalTriangles(), 4);

  QuadControl* between = scene.Add(30, 40, 10, 10);
  between->material = other;
  between->set_ZOrder(1);
  first->set_ZOrder(0);
  second->set_ZOrder(2);
  scene.Frame();
  EXPECT_EQ(scene.manager->get_TotalDrawCalls(), 3);

  scene.manager->set_ShareBuffersPerMaterial(true);
  scene.Frame();
  EXPECT_EQ(scene.manager->get_TotalDrawCalls(), 2);
  ASSERT_NE(scene.manager->get_CurrentMesh(), nullptr);
  EXPECT_EQ(scene.manager->get_CurrentMesh()->subMeshCount(), 2);
}

TEST_F(dfGUIManagerRender, InvisibleAndTransparentSubtreesAreSkipped) {
  engine::Material* material = scene.NewMaterial();
  QuadControl* hiddenParent = scene.Add(0, 0, 100, 100);
  QuadControl* clearParent = scene.Add(100, 0, 100, 100);
  QuadControl* faint = scene.Add(200, 0, 50, 50);
  for (QuadControl* c : {hiddenParent, clearParent, faint}) c->material = material;
  QuadControl* under1 = scene.Add(10, 10, 10, 10, hiddenParent->transform());
  QuadControl* under2 = scene.Add(10, 10, 10, 10, clearParent->transform());
  under1->material = under2->material = material;
  hiddenParent->Hide();
  clearParent->set_Opacity(0.0f);
  // 0.001 of opacity is still too faint to draw.
  faint->set_Opacity(0.001f);
  scene.Frame();
  EXPECT_EQ(scene.manager->get_TotalDrawCalls(), 0);
  EXPECT_EQ(scene.manager->get_ControlsRenderedCount(), 0);

  faint->set_Opacity(0.5f);
  scene.Frame();
  EXPECT_EQ(scene.manager->get_TotalDrawCalls(), 1);
  EXPECT_EQ(scene.manager->get_ControlsRenderedCount(), 1);
}

TEST_F(dfGUIManagerRender, NothingIsRebuiltInAFrameWithoutChanges) {
  engine::Material* material = scene.NewMaterial();
  QuadControl* a = scene.Add(0, 0, 20, 20);
  QuadControl* b = scene.Add(40, 0, 20, 20);
  a->material = b->material = material;
  scene.Frame();
  const int frames = scene.manager->get_FramesRendered();
  const int rebuildsA = a->rebuilds;
  scene.Frame(3);
  EXPECT_EQ(scene.manager->get_FramesRendered(), frames);
  EXPECT_FALSE(scene.manager->isDirty());
  EXPECT_EQ(a->rebuilds, rebuildsA);

  // Moving keeps the geometry: the manager renders, the control does not rebuild.
  a->set_RelativePosition(Vector3(5.0f, 0.0f, 0.0f));
  scene.Frame();
  EXPECT_EQ(scene.manager->get_FramesRendered(), frames + 1);
  EXPECT_EQ(a->rebuilds, rebuildsA);
  // A colour change rebuilds only the changed control.
  const int rebuildsB = b->rebuilds;
  a->set_Color(engine::Color32(255, 0, 0, 255));
  scene.Frame();
  EXPECT_EQ(a->rebuilds, rebuildsA + 1);
  EXPECT_EQ(b->rebuilds, rebuildsB);
}

// Cancels the render the first time it is collected.
class CancellingControl : public QuadControl {
 public:
  int cancels = 1;
  void OnRebuildRenderData() override {
    QuadControl::OnRebuildRenderData();
    if (cancels-- > 0) GetManager()->CancelRender();
  }
};

TEST_F(dfGUIManagerRender, ACancelledRenderRendersAgainNextFrame) {
  engine::Material* material = scene.NewMaterial();
  CancellingControl* cancelling = scene.Add<CancellingControl>(0, 0, 20, 20);
  QuadControl* later = scene.Add(40, 0, 20, 20);
  cancelling->material = later->material = material;
  cancelling->set_ZOrder(0);
  later->set_ZOrder(1);
  scene.Frame();
  EXPECT_TRUE(scene.manager->isDirty());
  EXPECT_EQ(later->rebuilds, 0);
  scene.Frame();
  EXPECT_FALSE(scene.manager->isDirty());
  EXPECT_EQ(scene.manager->get_TotalDrawCalls(), 1);
  EXPECT_EQ(scene.manager->get_ControlsRenderedCount(), 2);
}

TEST_F(dfGUIManagerRender, AControlsOwnShaderNeverChangesTheSharedMaterial) {
  engine::Material* atlas = scene.NewMaterial();
  engine::Shader* const original = atlas->shader();
  engine::Shader* text = engine::Shader::Find(engine::Shader::kUnlitTextName);
  ASSERT_NE(text, original);
  QuadControl* plain = scene.Add(0, 0, 20, 20);
  QuadControl* shaded = scene.Add(40, 0, 20, 20);
  plain->material = shaded->material = atlas;
  shaded->shader = text;
  plain->set_ZOrder(0);
  shaded->set_ZOrder(1);
  scene.Frame(2);
  EXPECT_EQ(atlas->shader(), original);
  EXPECT_EQ(scene.manager->get_TotalDrawCalls(), 2);
  auto* renderer = scene.manager->GetComponent<engine::MeshRenderer>();
  ASSERT_EQ(renderer->materialCount(), 2);
  EXPECT_EQ(renderer->MaterialForSubMesh(0)->shader(), original);
  EXPECT_EQ(renderer->MaterialForSubMesh(1)->shader(), text);
  EXPECT_NE(renderer->MaterialForSubMesh(1), atlas);
}

// Sprites of one atlas material around a control of another material; the last one
// names a shader of its own.
class dfGUIManagerShaders : public dfGUIManagerRender {
 protected:
  void SetUp() override {
    atlas = scene.NewMaterial();
    original = atlas->shader();
    text = engine::Shader::Find(engine::Shader::kUnlitTextName);
    ASSERT_NE(text, original);
    plain = Add(atlas, 0);
    between = Add(scene.NewMaterial(), 1);
    shaded = Add(atlas, 2);
    shaded->shader = text;
  }
  QuadControl* Add(engine::Material* material, int z) {
    QuadControl* c = scene.Add(static_cast<float>(z) * 40.0f, 0, 20, 20);
    c->material = material;
    c->set_ZOrder(z);
    return c;
  }
  engine::Shader* ShaderOf(int subMesh) {
    return scene.manager->GetComponent<engine::MeshRenderer>()->MaterialForSubMesh(subMesh)->shader();
  }

  engine::Material* atlas = nullptr;
  engine::Shader* original = nullptr;
  engine::Shader* text = nullptr;
  QuadControl* plain = nullptr;
  QuadControl* between = nullptr;
  QuadControl* shaded = nullptr;
};

TEST_F(dfGUIManagerShaders, AMaterialCopyUsedAgainLosesTheShaderOfAnEarlierFrame) {
  scene.Frame(2);
  ASSERT_EQ(scene.manager->get_TotalDrawCalls(), 3);
  EXPECT_EQ(ShaderOf(2), text);
  // The third draw call gets the same copy of the atlas material again.
  shaded->shader = nullptr;
  shaded->Invalidate();
  scene.Frame();
  ASSERT_EQ(scene.manager->get_TotalDrawCalls(), 3);
  EXPECT_EQ(ShaderOf(0), original);
  EXPECT_EQ(ShaderOf(2), original);
}

TEST_F(dfGUIManagerShaders, SharedBuffersPerMaterialKeepEachShaderApart) {
  Add(atlas, 3);
  Add(atlas, 4)->shader = text;
  scene.manager->set_ShareBuffersPerMaterial(true);
  scene.Frame(2);
  // Plain sprites share the first buffer, sprites with the shader the third.
  ASSERT_EQ(scene.manager->get_TotalDrawCalls(), 3);
  EXPECT_EQ(scene.manager->DrawCallBufferAt(0)->Triangles.Count(), 12);
  EXPECT_EQ(scene.manager->DrawCallBufferAt(2)->Triangles.Count(), 12);
  EXPECT_EQ(ShaderOf(0), original);
  EXPECT_EQ(ShaderOf(2), text);
  EXPECT_EQ(atlas->shader(), original);
}

TEST_F(dfGUIManagerRender, AScreenshotShowsTheControlsWhereTheirGeometrySays) {
  engine::Material* material = scene.NewMaterial();
  QuadControl* red = scene.Add(20, 30, 60, 40);
  red->material = material;
  red->set_Color(engine::Color32(255, 0, 0, 255));
  QuadControl* blue = scene.Add(200, 150, 50, 50);
  blue->material = material;
  blue->set_Color(engine::Color32(0, 0, 255, 255));
  scene.Frame();

  engine::SoftwareRenderer renderer;
  engine::Image image;
  renderer.RenderFrame(image);
  ASSERT_EQ(image.width(), UiScene::kWidth);
  ASSERT_EQ(image.height(), UiScene::kHeight);
  struct Row {
    const char* name;
    int x, y;
    engine::Rgba8 expected;
  };
  const engine::Rgba8 black{0, 0, 0, 255};
  const Row rows[] = {
      {"red, top-left pixel", 20, 30, {255, 0, 0, 255}},
      {"red, bottom-right pixel", 79, 69, {255, 0, 0, 255}},
      {"left of red", 19, 40, black},
      {"below red", 40, 70, black},
      {"blue centre", 225, 175, {0, 0, 255, 255}},
      {"right of blue", 250, 175, black},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(image.at(row.x, row.y), row.expected);
  }
}

TEST(dfGUIManagerFocus, MovesFocusWithLeaveAndEnterAlongBothChains) {
  UiScene scene;
  QuadControl* root = scene.Add(0, 0, 300, 300, nullptr, "R");
  QuadControl* p = scene.Add(0, 0, 100, 100, root->transform(), "P");
  QuadControl* q = scene.Add(100, 0, 100, 100, root->transform(), "Q");
  QuadControl* a = scene.Add(0, 0, 10, 10, p->transform(), "A");
  QuadControl* b = scene.Add(20, 0, 10, 10, p->transform(), "B");
  QuadControl* c = scene.Add(0, 0, 10, 10, q->transform(), "C");
  std::vector<std::string> log;
  for (QuadControl* control : {root, p, q, a, b, c}) {
    control->set_CanFocus(true);
    const std::string name = control->gameObject()->name();
    control->EnterFocus.AddListener([&log, name](dfControl*, dfFocusEventArgs*) { log.push_back("enter " + name); });
    control->LeaveFocus.AddListener([&log, name](dfControl*, dfFocusEventArgs*) { log.push_back("leave " + name); });
    control->GotFocus.AddListener([&log, name](dfControl*, dfFocusEventArgs*) { log.push_back("got " + name); });
    control->LostFocus.AddListener([&log, name](dfControl*, dfFocusEventArgs*) { log.push_back("lost " + name); });
  }
  dfGUIManager::SetFocus(a);
  log.clear();
  dfGUIManager::SetFocus(b);
  // Got and lost bubble to the ancestors; enter and leave do not.
  EXPECT_EQ(log, (std::vector<std::string>{"leave A", "lost A", "lost P", "lost R", "enter B", "got B", "got P",
                                           "got R"}));
  log.clear();
  dfGUIManager::SetFocus(c);
  EXPECT_EQ(log, (std::vector<std::string>{"leave B", "leave P", "lost B", "lost P", "lost R", "enter C", "enter Q",
                                           "got C", "got Q", "got R"}));
  EXPECT_TRUE(dfGUIManager::ContainsFocus(root));
  EXPECT_TRUE(dfGUIManager::ContainsFocus(q));
  EXPECT_FALSE(dfGUIManager::ContainsFocus(p));
  EXPECT_FALSE(dfGUIManager::ContainsFocus(nullptr));
  log.clear();
  dfGUIManager::SetFocus(c);
  EXPECT_TRUE(log.empty());

  // A destroyed focused control reads as none.
  engine::Object::DestroyImmediate(c->gameObject());
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), nullptr);
  EXPECT_TRUE(dfGUIManager::ContainsFocus(nullptr));
}

TEST(dfGUIManagerModal, PopsInReverseAndADestroyedEntryReadsAsNone) {
  UiScene scene;
  QuadControl* first = scene.Add(0, 0, 10, 10);
  QuadControl* second = scene.Add(0, 0, 10, 10);
  std::vector<dfControl*> closed;
  dfGUIManager::PushModal(first);
  dfGUIManager::PushModalWithCallback(second, [&closed](dfControl* c) { closed.push_back(c); });
  EXPECT_EQ(dfGUIManager::GetModalControl(), second);
  dfGUIManager::PopModal();
  EXPECT_EQ(closed, std::vector<dfControl*>{second});
  EXPECT_EQ(dfGUIManager::GetModalControl(), first);
  EXPECT_THROW(dfGUIManager::PushModal(nullptr), std::invalid_argument);

  QuadControl* doomed = scene.Add(0, 0, 10, 10);
  dfGUIManager::PushModal(doomed);
  engine::GameObject* object = doomed->gameObject();
  // Destroying pops a control that is on top; one below the top stays until popped.
  dfGUIManager::PushModal(first);
  engine::Object::DestroyImmediate(object);
  dfGUIManager::PopModal();
  EXPECT_EQ(dfGUIManager::GetModalControl(), nullptr);
  EXPECT_EQ(dfGUIManager::ModalStackCount(), 2);
  dfGUIManager::PopModal();
  dfGUIManager::PopModal();
  EXPECT_THROW(dfGUIManager::PopModal(), std::logic_error);
}

}  // namespace

namespace {

// Everything a render hands on, as bits: the mesh and the lists of the hit test.
struct RenderRecord {
  std::vector<std::uint32_t> vertices, uv, normals, hits;
  std::vector<std::uint8_t> colors;
  std::vector<std::vector<int>> subMeshes;
  std::vector<dfControl*> controls;
  std::vector<int> drawCallIndices;
  int drawCalls = 0;
  int triangles = 0;

  template <class T>
  static void AppendBits(std::vector<std::uint32_t>& out, const T& value) {
    static_assert(sizeof(T) % 4 == 0);
    std::uint32_t words[sizeof(T) / 4];
    std::memcpy(words, &value, sizeof(T));
    out.insert(out.end(), std::begin(words), std::end(words));
  }

  static RenderRecord Of(dfGUIManager& manager) {
    RenderRecord r;
    r.drawCalls = manager.get_TotalDrawCalls();
    r.triangles = manager.get_TotalTriangles();
    if (const engine::Mesh* mesh = manager.get_CurrentMesh(); mesh != nullptr && r.drawCalls > 0) {
      for (const Vector3& v : mesh->vertices()) AppendBits(r.vertices, v);
      for (const Vector2& v : mesh->uv()) AppendBits(r.uv, v);
      for (const Vector3& v : mesh->normals()) AppendBits(r.normals, v);
      for (const engine::Vector4& v : mesh->tangents()) AppendBits(r.normals, v);
      for (const engine::Color32& c : mesh->colors32()) r.colors.insert(r.colors.end(), {c.r, c.g, c.b, c.a});
      for (int k = 0; k < mesh->subMeshCount(); ++k) {
        const auto triangles = mesh->GetTriangles(k);
        r.subMeshes.emplace_back(triangles.begin(), triangles.end());
      }
    }
    for (const engine::Rect& rect : manager.get_HitRects()) AppendBits(r.hits, rect);
    for (const auto& control : manager.get_ControlsRendered()) r.controls.push_back(control.get());
    for (int index : manager.get_DrawCallIndices()) r.drawCallIndices.push_back(index);
    return r;
  }

  bool operator==(const RenderRecord&) const = default;
};

// The manager's render as kept from frame to frame against one made from nothing; names
// the first part that differs.
testing::AssertionResult KeptRenderEqualsAFreshOne(dfGUIManager& manager) {
  const RenderRecord kept = RenderRecord::Of(manager);
  manager.ForgetRenderState();
  manager.Render();
  const RenderRecord fresh = RenderRecord::Of(manager);
  const std::pair<const char*, bool> parts[] = {
      {"draw calls", kept.drawCalls == fresh.drawCalls}, {"sub-meshes", kept.subMeshes == fresh.subMeshes},
      {"vertices", kept.vertices == fresh.vertices},     {"uv", kept.uv == fresh.uv},
      {"normals", kept.normals == fresh.normals},        {"colours", kept.colors == fresh.colors},
      {"hit rectangles", kept.hits == fresh.hits},       {"controls", kept.controls == fresh.controls},
      {"draw-call indices", kept.drawCallIndices == fresh.drawCallIndices},
  };
  for (const auto& [name, same] : parts) {
    if (!same) return testing::AssertionFailure() << "the " << name << " differ";
  }
  return testing::AssertionSuccess();
}

}  // namespace

TEST_F(dfGUIManagerRender, AnUnchangedFrameCollectsNothingAgainAndOneChangeOneSlot) {
  engine::Material* material = scene.NewMaterial();
  std::vector<QuadControl*> quads;
  for (int i = 0; i < 6; ++i) {
    QuadControl* panel = scene.Add(static_cast<float>(i * 60), 0, 50, 100);
    panel->material = material;
    for (int j = 0; j < 3; ++j) {
      QuadControl* quad = scene.Add(5, static_cast<float>(5 + j * 30), 20, 20, panel->transform());
      quad->material = material;
      quads.push_back(quad);
    }
  }
  scene.Frame(2);
  const int frames = scene.manager->get_FramesRendered();
  scene.Frame(3);
  EXPECT_EQ(scene.manager->get_FramesRendered(), frames);
  // Even a render asked for without a change finds every slot as it was.
  const RenderRecord before = RenderRecord::Of(*scene.manager);
  scene.manager->Render();
  EXPECT_EQ(scene.manager->get_ControlsRecollected(), 0);
  EXPECT_EQ(RenderRecord::Of(*scene.manager), before);

  quads[7]->set_Color(engine::Color32(10, 200, 30, 255));
  scene.Frame();
  EXPECT_EQ(scene.manager->get_ControlsRecollected(), 1);
  EXPECT_EQ(scene.manager->get_ControlsRenderedCount(), 24);
  // A moved panel takes its children along: four slots.
  quads[0]->get_Parent()->set_RelativePosition(Vector3(3.0f, 4.0f, 0.0f));
  scene.Frame();
  EXPECT_EQ(scene.manager->get_ControlsRecollected(), 4);
}

// A full refresh rebuilds every control. What it rebuilds to the bits it held is not
// copied on: neither alternating mesh is written. A control whose rebuild changed its
// values writes them, and the mesh is then the one a render from nothing gives.
TEST_F(dfGUIManagerRender, AFullRefreshCopiesOnOnlyTheGeometryThatChanged) {
  engine::Material* material = scene.NewMaterial();
  std::vector<QuadControl*> quads;
  for (int i = 0; i < 6; ++i) {
    quads.push_back(scene.Add(12.0f * static_cast<float>(i), 5.0f, 8.0f, 8.0f));
    quads.back()->material = material;
  }
  scene.Frame(3);
  auto refresh = [this] {
    dfGUIManager::RefreshAll();
    scene.Frame();
    const engine::Mesh* mesh = scene.manager->get_CurrentMesh();
    EXPECT_NE(mesh, nullptr);
    return mesh;
  };
  // Each mesh once more, so each holds what the buffers hold.
  std::map<const engine::Mesh*, decltype(quads[0]->GetManager()->get_CurrentMesh()->version())> versions;
  for (int i = 0; i < 2; ++i) {
    const engine::Mesh* mesh = refresh();
    versions[mesh] = mesh->version();
  }
  ASSERT_EQ(versions.size(), 2u) << "the meshes alternate";
  for (int i = 0; i < 4; ++i) {
    const int rebuilds = quads[2]->rebuilds;
    const engine::Mesh* mesh = refresh();
    EXPECT_EQ(quads[2]->rebuilds, rebuilds + 1) << "a full refresh rebuilds every control";
    EXPECT_EQ(mesh->version(), versions[mesh]) << "refresh " << i;
  }
  quads[3]->set_Color(engine::Color32(10, 200, 30, 255));
  const engine::Mesh* mesh = refresh();
  EXPECT_NE(mesh->version(), versions[mesh]);
  EXPECT_EQ(mesh->colors32()[12], engine::Color32(10, 200, 30, 255));
  EXPECT_TRUE(KeptRenderEqualsAFreshOne(*scene.manager));
}

// One triangle whose last texture coordinate and last colour can be set: three vertices,
// so each list's last values sit past its last whole 16 bytes.
class TriangleControl : public QuadControl {
 public:
  Vector2 lastUV{0.0f, 0.0f};
  engine::Color32 lastColor{255, 255, 255, 255};
  void OnRebuildRenderData() override {
    ++rebuilds;
    renderData_->Material = material;
    renderData_->Vertices.Add(Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(4, -4, 0));
    renderData_->UV.Add(Vector2(0, 1), Vector2(1, 1), lastUV);
    renderData_->Colors.Add(engine::Color32(255, 255, 255, 255), engine::Color32(255, 255, 255, 255), lastColor);
    renderData_->Triangles.Add(0, 1, 2);
  }
};

// A rebuild that changes only the last value of a list reaches the mesh: the segment write
// compares each list to its last word.
TEST_F(dfGUIManagerRender, AChangeOfAListsLastValueReachesTheMesh) {
  engine::Material* material = scene.NewMaterial();
  std::vector<TriangleControl*> triangles;
  for (int i = 0; i < 3; ++i) {
    triangles.push_back(scene.Add<TriangleControl>(10.0f * static_cast<float>(i), 0.0f, 4.0f, 4.0f));
    triangles.back()->material = material;
  }
  scene.Frame(3);
  struct Row {
    const char* name;
    std::function<void(TriangleControl&, int step)> change;
  };
  const std::vector<Row> rows = {
      {"the last texture coordinate's v", [](TriangleControl& c, int step) { c.lastUV.y = 0.25f * static_cast<float>(step); }},
      {"the last texture coordinate's u", [](TriangleControl& c, int step) { c.lastUV.x = 0.5f + static_cast<float>(step); }},
      {"the last colour's alpha",
       [](TriangleControl& c, int step) { c.lastColor.a = static_cast<std::uint8_t>(200 - step); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int step = 1; step <= 3; ++step) {
      // The middle one, so that values follow it in each list.
      row.change(*triangles[1], step);
      triangles[1]->Invalidate();
      scene.Frame();
      const engine::Mesh* mesh = scene.manager->get_CurrentMesh();
      ASSERT_NE(mesh, nullptr);
      ASSERT_EQ(mesh->uv().size(), 9u);
      EXPECT_EQ(std::memcmp(&mesh->uv()[5], &triangles[1]->lastUV, sizeof(Vector2)), 0) << "step " << step;
      EXPECT_EQ(mesh->colors32()[5], triangles[1]->lastColor) << "step " << step;
    }
    ASSERT_TRUE(KeptRenderEqualsAFreshOne(*scene.manager));
  }
}

// A rebuild written over the last render's lists in place gives, to the bit, the mesh a
// manager gives whose lists grow as it writes them for the first time: the same controls
// (quads and triangles, turned, scaled and coloured) reached through changes in one
// scene and made as they end up in another.
TEST(dfGUIManagerRewrite, AnInPlaceRewriteGivesTheMeshOfAFirstRender) {
  struct Look {
    float x, y, w, h, turn, scale;
    engine::Color32 color;
    bool triangle;
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> fraction(0.0f, 1.0f);
  auto unit = [&] { return fraction(random); };
  auto color = [&] {
    return engine::Color32(static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256),
                           static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(40 + random() % 216));
  };
  std::vector<Look> before, after;
  for (int i = 0; i < 24; ++i) {
    const Look look{300.0f * unit(), 200.0f * unit(), 5.0f + 30.0f * unit(), 5.0f + 30.0f * unit(),
                    i % 3 == 0 ? 90.0f * unit() : 0.0f, i % 4 == 0 ? 0.5f + unit() : 1.0f, color(), i % 5 == 1};
    before.push_back(look);
    Look changed = look;
    if (i % 2 == 0) changed.color = color();
    if (i % 3 == 1) changed.turn = 45.0f * unit();
    if (i % 4 == 2) changed.x += 7.25f, changed.w += 3.0f;
    after.push_back(changed);
  }
  // Controls under one panel, so the checksum and opacity they are given pass down too.
  auto build = [](UiScene& scene, const std::vector<Look>& looks) {
    engine::Material* material = scene.NewMaterial();
    QuadControl* panel = scene.Add(4, 4, 390, 290);
    panel->material = material;
    std::vector<QuadControl*> controls;
    for (const Look& look : looks) {
      QuadControl* c = look.triangle ? scene.Add<TriangleControl>(look.x, look.y, look.w, look.h, panel->transform())
                                     : scene.Add(look.x, look.y, look.w, look.h, panel->transform());
      c->material = material;
      controls.push_back(c);
    }
    return controls;
  };
  auto apply = [](const std::vector<QuadControl*>& controls, const std::vector<Look>& looks) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const Look& look = looks[i];
      controls[i]->set_Size(Vector2(look.w, look.h));
      controls[i]->set_RelativePosition(Vector3(look.x, look.y, 0.0f));
      controls[i]->transform()->set_localRotation(engine::Quaternion::Euler(0.0f, 0.0f, look.turn));
      controls[i]->transform()->set_localScale(Vector3(look.scale, look.scale, 1.0f));
      controls[i]->set_Color(look.color);
      controls[i]->set_Opacity(static_cast<float>(look.color.a) / 255.0f);
    }
  };
  RenderRecord rewritten;
  {
    UiScene scene;
    const std::vector<QuadControl*> controls = build(scene, before);
    apply(controls, before);
    scene.Frame(3);
    apply(controls, after);
    dfGUIManager::RefreshAll();
    scene.Frame();
    rewritten = RenderRecord::Of(*scene.manager);
  }
  RenderRecord first;
  {
    UiScene scene;
    apply(build(scene, after), after);
    scene.Frame();
    first = RenderRecord::Of(*scene.manager);
  }
  ASSERT_GT(first.vertices.size(), 0u);
  EXPECT_EQ(rewritten.drawCalls, first.drawCalls);
  EXPECT_EQ(rewritten.subMeshes, first.subMeshes);
  EXPECT_EQ(rewritten.vertices, first.vertices);
  EXPECT_EQ(rewritten.uv, first.uv);
  EXPECT_EQ(rewritten.colors, first.colors);
  EXPECT_EQ(rewritten.hits, first.hits);
  EXPECT_EQ(rewritten.drawCallIndices, first.drawCallIndices);
}

// A quad that may carry one vertex no triangle uses: its vertex count changes while its
// index count stays.
class VaryingQuad : public QuadControl {
 public:
  bool extraVertex = false;
  void OnRebuildRenderData() override {
    QuadControl::OnRebuildRenderData();
    if (!extraVertex || renderData_->Vertices.Count() == 0) return;
    renderData_->Vertices.Add(renderData_->Vertices[0]);
    renderData_->UV.Add(Vector2(0.5f, 0.5f));
    renderData_->Colors.Add(renderData_->Colors[0]);
  }
};

// A full refresh moves a quad's points again only where its points, its matrix or its place
// changed, or where its place was written by other geometry since: through a chain of
// refreshes, each step's mesh equals, to the bit, the first render of a scene made as that
// step left it.
TEST(dfGUIManagerRewrite, AQuadsVerticesFollowEveryChangeOfWhatTheyAreMadeFrom) {
  struct State {
    const char* name;
    float quadX = 50.0f;
    float quadWidth = 30.0f;
    bool extraVertexBefore = false;
    bool quadVisible = true;
  };
  // Each step changes the state the step before left.
  struct Step {
    const char* name;
    std::function<void(State&)> change;
  };
  const Step steps[] = {
      {"nothing changed", [](State&) {}},
      {"its matrix alone (moved)", [](State& s) { s.quadX += 0.25f; }},
      // More than a pixel: a size within a pixel of the last is no change.
      {"its points alone (resized)", [](State& s) { s.quadWidth += 4.0f; }},
      {"its place alone (a vertex more before it)", [](State& s) { s.extraVertexBefore = true; }},
      {"its place back", [](State& s) { s.extraVertexBefore = false; }},
      // A triangle (no quad) takes its index and place for one refresh.
      {"hidden", [](State& s) { s.quadVisible = false; }},
      {"shown again, all else as before", [](State& s) { s.quadVisible = true; }},
      {"nothing changed again", [](State&) {}},
  };
  std::vector<State> states = {State{"as made"}};
  for (const Step& step : steps) {
    State s = states.back();
    s.name = step.name;
    step.change(s);
    states.push_back(s);
  }

  struct Scene {
    UiScene ui;
    VaryingQuad* before = nullptr;
    QuadControl* quad = nullptr;
    explicit Scene(const State& state) {
      engine::Material* material = ui.NewMaterial();
      QuadControl* panel = ui.Add(4, 4, 390, 290);
      before = ui.Add<VaryingQuad>(10, 10, 30, 20, panel->transform());
      quad = ui.Add(state.quadX, 10, state.quadWidth, 20, panel->transform());
      QuadControl* triangle = ui.Add<TriangleControl>(90, 10, 4, 4, panel->transform());
      QuadControl* after = ui.Add(130, 10, 30, 20, panel->transform());
      for (QuadControl* c : {panel, static_cast<QuadControl*>(before), quad, triangle, after}) c->material = material;
      Apply(state);
    }
    void Apply(const State& state) {
      quad->set_RelativePosition(Vector3(state.quadX, 10, 0));
      quad->set_Size(Vector2(state.quadWidth, 20));
      before->extraVertex = state.extraVertexBefore;
      quad->set_IsVisible(state.quadVisible);
    }
  };
  std::vector<RenderRecord> refreshed;
  {
    Scene scene(states.front());
    scene.ui.Frame(3);
    for (const State& state : states) {
      scene.Apply(state);
      dfGUIManager::RefreshAll();
      scene.ui.Frame();
      refreshed.push_back(RenderRecord::Of(*scene.ui.manager));
    }
  }
  for (std::size_t i = 0; i < states.size(); ++i) {
    SCOPED_TRACE(states[i].name);
    Scene scene(states[i]);
    scene.ui.Frame();
    const RenderRecord first = RenderRecord::Of(*scene.ui.manager);
    ASSERT_GT(first.vertices.size(), 0u);
    EXPECT_EQ(refreshed[i].vertices, first.vertices);
    EXPECT_EQ(refreshed[i].subMeshes, first.subMeshes);
  }
}

// A quad whose geometry code may run a one-shot hook, as a control's render may change
// other controls.
class HookQuad : public VaryingQuad {
 public:
  std::function<void()> onRebuild;
  void OnRebuildRenderData() override {
    VaryingQuad::OnRebuildRenderData();
    if (!onRebuild) return;
    const std::function<void()> hook = std::move(onRebuild);
    onRebuild = nullptr;
    hook();
  }
};

// Random changes of every kind a control or its tree can see; after each burst the
// render kept from frame to frame must equal, bit for bit, one made from nothing.
TEST_F(dfGUIManagerRender, KeptRenderStateGivesTheSameMeshAsAFullRebuild) {
  std::mt19937 random(20261226);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<engine::Material*> materials = {scene.NewMaterial(), scene.NewMaterial(), scene.NewMaterial()};
  engine::Shader* ownShader = engine::Shader::Find(engine::Shader::kUnlitTransparentName);
  std::vector<engine::Ref<VaryingQuad>> controls;
  auto add = [&](engine::Transform* parent) {
    VaryingQuad* c = scene.Add<VaryingQuad>(static_cast<float>(pick(300)), static_cast<float>(pick(200)),
                               static_cast<float>(10 + pick(80)), static_cast<float>(10 + pick(80)), parent);
    c->material = materials[static_cast<std::size_t>(pick(3))];
    controls.emplace_back(c);
    return c;
  };
  for (int i = 0; i < 5; ++i) {
    VaryingQuad* root = add(nullptr);
    for (int j = 0; j < 4; ++j) {
      VaryingQuad* child = add(root->transform());
      if (j % 2 == 0) add(child->transform());
    }
  }
  controls.front()->set_ClipChildren(true);
  auto any = [&]() -> VaryingQuad* {
    for (int tries = 0; tries < 8; ++tries) {
      if (VaryingQuad* c = controls[static_cast<std::size_t>(pick(static_cast<int>(controls.size())))].get()) return c;
    }
    return nullptr;
  };
  scene.Frame();
  int compared = 0;
  for (int frame = 0; frame < 240; ++frame) {
    SCOPED_TRACE(frame);
    for (int op = 0, n = 1 + pick(3); op < n; ++op) {
      VaryingQuad* c = any();
      if (c == nullptr) continue;
      switch (pick(17)) {
        case 0: c->set_Color(engine::Color32(static_cast<std::uint8_t>(pick(256)), 80, 160, 255)); break;
        case 1: c->set_RelativePosition(Vector3(static_cast<float>(pick(300)), static_cast<float>(pick(200)), 0)); break;
        case 2: c->set_Size(Vector2(static_cast<float>(5 + pick(120)), static_cast<float>(5 + pick(120)))); break;
        case 3: c->get_IsVisible() ? c->Hide() : c->Show(); break;
        case 4:
          c->material = materials[static_cast<std::size_t>(pick(3))];
          c->shader = pick(4) == 0 ? ownShader : nullptr;
          c->Invalidate();
          break;
        case 5: c->set_ClipChildren(!c->get_ClipChildren()); break;
        case 6: c->set_ZOrder(pick(10)); break;
        case 7: add(pick(3) == 0 ? nullptr : c->transform()); break;
        case 8:
          // Now and then, so the tree keeps most of its controls.
          if (pick(3) == 0) engine::Object::DestroyImmediate(c->gameObject());
          break;
        case 9: {
          VaryingQuad* to = any();
          if (to != nullptr && to != c && !to->transform()->IsChildOf(c->transform())) to->AddChild(c);
          break;
        }
        case 10: scene.manager->set_ShareBuffersPerMaterial(!scene.manager->get_ShareBuffersPerMaterial()); break;
        case 11: c->set_Opacity(static_cast<float>(pick(11)) / 10.0f); break;
        case 12:
          if (pick(2) == 0) {
            c->set_IsInteractive(!c->get_IsInteractive());
          } else {
            c->set_HotZoneScale(Vector2(1.0f + static_cast<float>(pick(3)) * 0.5f, 1.0f));
          }
          break;
        case 13:
          c->extraVertex = !c->extraVertex;
          c->Invalidate();
          break;
        case 14:
          // Moved behind the toolkit's back: no Update reacts, no version changes.
          c->transform()->set_localPosition(c->transform()->localPosition() + Vector3(0.01f, 0.0f, 0.0f));
          c->transform()->set_hasChanged(false);
          break;
        case 15:
          if (pick(4) == 0) scene.manager->set_BuildNormals(!scene.manager->get_BuildNormals());
          break;
        default: c->transform()->set_localRotation(engine::Quaternion::Euler(0, 0, static_cast<float>(pick(4) * 15))); break;
      }
    }
    scene.Frame();
    if (frame % 3 != 2) continue;
    // Some changes (the interactive flag) do not ask for a render: both paths render the
    // same state here.
    scene.manager->Render();
    ASSERT_TRUE(KeptRenderEqualsAFreshOne(*scene.manager));
    compared += scene.manager->get_TotalDrawCalls() > 0 ? 1 : 0;
  }
  EXPECT_GT(compared, 60);
}

// Rebuilt quads are written over their last place while the layout before them in their
// draw call holds; one whose counts change moves every later piece of its draw call. Each
// step below changes the state the step before left, with a full refresh or with the
// changed controls' own rebuilds; after each, the kept render equals, bit for bit, one
// made from nothing.
TEST_F(dfGUIManagerRender, RebuiltQuadsFollowALayoutChangeEarlierInTheirDrawCall) {
  engine::Material* first = scene.NewMaterial();
  engine::Material* second = scene.NewMaterial();
  std::vector<VaryingQuad*> quads;
  // Two draw calls' worth of quads of one material, another material between them: with
  // shared buffers the draw call of the first material is taken a second time.
  for (int i = 0; i < 7; ++i) {
    VaryingQuad* quad = scene.Add<VaryingQuad>(12.0f * static_cast<float>(i), 10.0f, 10.0f, 10.0f);
    quad->material = i == 3 ? second : first;
    quads.push_back(quad);
  }
  struct Step {
    const char* name;
    bool fullRefresh;
    std::vector<int> extraVertexToggled;
    std::vector<int> recoloured;
    bool shareToggled = false;
  };
  const Step steps[] = {
      {"every quad rebuilt as it was", true, {}, {}},
      {"a vertex more on the second quad, all rebuilt", true, {1}, {}},
      {"all rebuilt after the move", true, {}, {}},
      {"the third quad recoloured as the second shrinks back", false, {1}, {2}},
      {"one grows as the next shrinks: the rest are in place again", true, {1}, {}},
      {"and back, with a recolour after them", true, {1, 2}, {5}},
      {"the buffers shared: the first material's draw call taken again", true, {}, {}, true},
      {"a vertex more before the second taking", true, {0}, {4}},
      {"the first quad alone changes back", false, {0}, {}},
      {"the buffers apart again", true, {}, {6}, true},
  };
  scene.Frame(2);
  std::uint8_t shade = 40;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    for (int i : step.extraVertexToggled) {
      quads[static_cast<std::size_t>(i)]->extraVertex = !quads[static_cast<std::size_t>(i)]->extraVertex;
      quads[static_cast<std::size_t>(i)]->Invalidate();
    }
    for (int i : step.recoloured) quads[static_cast<std::size_t>(i)]->set_Color(engine::Color32(shade += 30, 90, 200, 255));
    if (step.shareToggled) scene.manager->set_ShareBuffersPerMaterial(!scene.manager->get_ShareBuffersPerMaterial());
    if (step.fullRefresh) dfGUIManager::RefreshAll();
    scene.Frame();
    ASSERT_GT(scene.manager->get_TotalDrawCalls(), 0);
    // The fresh render is kept in turn: the next step starts from it.
    ASSERT_TRUE(KeptRenderEqualsAFreshOne(*scene.manager));
  }
}

// Each kind of change, made over several frames so that both meshes are patched from
// what they last held: the patched mesh and lists equal, bit for bit, a render made from
// nothing, and each change collects no more than its own slots again.
TEST_F(dfGUIManagerRender, APatchedMeshEqualsAFullRebuildAfterEachKindOfChange) {
  struct Tree {
    std::vector<HookQuad*> panels;
    std::vector<HookQuad*> quads;
    UiScene* scene = nullptr;
    engine::Material* material = nullptr;
  };
  struct Row {
    const char* name;
    std::function<void(Tree&, int step)> change;
    // Slots collected again by each step's render.
    int recollected;
    // Compared with a render from nothing after every step, not only after the last
    // (each comparison starts the kept state afresh, so the meshes are then filled
    // whole: the rows about patching compare once).
    bool eachStep = false;
  };
  const std::vector<Row> rows = {
      {"colour only", [](Tree& t, int step) { t.quads[4]->set_Color(engine::Color32(static_cast<std::uint8_t>(40 * step), 90, 10, 255)); }, 1},
      {"size of a slot",
       [](Tree& t, int step) { t.quads[7]->set_Size(Vector2(static_cast<float>(10 + step), 12.0f)); }, 1},
      {"vertex count of a slot",
       [](Tree& t, int) {
         t.quads[2]->extraVertex = !t.quads[2]->extraVertex;
         t.quads[2]->Invalidate();
       },
       1},
      {"hide and show",
       [](Tree& t, int) { t.quads[5]->get_IsVisible() ? t.quads[5]->Hide() : t.quads[5]->Show(); }, -1},
      {"z-order of siblings", [](Tree& t, int step) { t.quads[step % 3]->set_ZOrder(10 + step); }, -1},
      {"a clipping panel resized",
       [](Tree& t, int step) { t.panels[0]->set_Size(Vector2(static_cast<float>(40 - 4 * step), 60.0f)); }, 4},
      {"a moved panel", [](Tree& t, int step) { t.panels[2]->set_RelativePosition(Vector3(static_cast<float>(200 + step), 3.0f, 0.0f)); }, 4},
      // What the render's record of its last walk could get wrong: every change to the
      // tree, to what a control's visit reads without a new version, and changes made
      // by a control's own render to controls the walk has not reached yet.
      {"a panel moved behind the toolkit's back",
       [](Tree& t, int) {
         engine::Transform* placement = t.panels[2]->transform();
         placement->set_localPosition(placement->localPosition() + Vector3(0.01f, 0.0f, 0.0f));
         placement->set_hasChanged(false);
         t.panels[2]->GetManager()->Invalidate();
       },
       4, true},
      {"a slot made interactive and not",
       [](Tree& t, int step) {
         t.quads[6]->set_IsInteractive(step % 2 == 0);
         t.quads[6]->GetManager()->Invalidate();
       },
       1, true},
      {"a slot re-parented", [](Tree& t, int step) { t.panels[1 + step % 2]->AddChild(t.quads[4]); }, -1, true},
      {"a panel deactivated and activated", [](Tree& t, int step) { t.panels[1]->gameObject()->SetActive(step % 2 == 0); },
       -1, true},
      {"a slot disabled and enabled", [](Tree& t, int step) { t.quads[5]->set_enabled(step % 2 == 0); }, -1, true},
      {"a slot's object deactivated and activated",
       [](Tree& t, int step) { t.quads[7]->gameObject()->SetActive(step % 2 == 0); }, -1, true},
      {"a child added under a slot that had none",
       [](Tree& t, int step) {
         HookQuad* quad = t.scene->Add<HookQuad>(2, static_cast<float>(step), 4, 4, t.quads[4]->transform());
         quad->material = t.material;
       },
       -1, true},
      {"a child added",
       [](Tree& t, int step) {
         HookQuad* quad = t.scene->Add<HookQuad>(30, static_cast<float>(5 + step * 8), 6, 6, t.panels[1]->transform());
         quad->material = t.material;
       },
       // The parent is invalidated with its new child: its subtree is collected again.
       -1, true},
      {"a child removed",
       [](Tree& t, int step) {
         if (step <= 3) engine::Object::DestroyImmediate(t.quads[static_cast<std::size_t>(2 + step)]->gameObject());
       },
       -1, true},
      {"the z-order of two panels swapped",
       [](Tree& t, int step) {
         t.panels[1]->set_ZOrder(step % 2 == 0 ? 1 : 2);
         t.panels[2]->set_ZOrder(step % 2 == 0 ? 2 : 1);
       },
       -1, true},
      {"clipping turned on and off over kept slots", [](Tree& t, int step) { t.panels[2]->set_ClipChildren(step % 2 == 1); },
       -1, true},
      // A leaf that clips nothing ends its visit without the children's walk; one that
      // clips (with nothing to clip) takes that walk: both must draw as before.
      {"clipping turned on and off on a slot without children",
       [](Tree& t, int step) {
         t.quads[5]->set_ClipChildren(step % 2 == 1);
         if (step == 4) dfGUIManager::RefreshAll();
       },
       -1, true},
      {"a render that destroys a control the walk has not reached",
       [](Tree& t, int step) {
         HookQuad* victim = t.quads[static_cast<std::size_t>(3 + step)];
         t.quads[3]->onRebuild = [victim]() { engine::Object::DestroyImmediate(victim->gameObject()); };
         t.quads[3]->Invalidate();
       },
       -1, true},
      // After a full refresh the walk reads no record of the last one: a control the
      // render's hook destroys ahead of it must be left out all the same.
      {"a full refresh whose render destroys a control the walk has not reached",
       [](Tree& t, int step) {
         HookQuad* victim = t.quads[static_cast<std::size_t>(3 + step)];
         t.quads[3]->onRebuild = [victim]() { engine::Object::DestroyImmediate(victim->gameObject()); };
         dfGUIManager::RefreshAll();
       },
       -1, true},
      // The walk starts on its record and goes on without it from the refreshing slot.
      {"a render that refreshes every control midway",
       [](Tree& t, int) {
         t.quads[3]->onRebuild = []() { dfGUIManager::RefreshAll(); };
         t.quads[3]->Invalidate();
       },
       -1, true},
      {"a render that changes controls the walk has not reached",
       [](Tree& t, int step) {
         HookQuad* later = t.quads[8];
         HookQuad* moved = t.quads[7];
         t.quads[3]->onRebuild = [later, moved, step]() {
           later->set_Color(engine::Color32(static_cast<std::uint8_t>(30 * step), 20, 10, 255));
           moved->transform()->set_localPosition(moved->transform()->localPosition() + Vector3(0.02f, 0.0f, 0.0f));
           moved->transform()->set_hasChanged(false);
         };
         t.quads[3]->Invalidate();
       },
       -1, true},
      // A full refresh collects every slot again (three panels, nine quads) and must
      // give what a render from nothing gives, however the frames before it went.
      {"a full refresh", [](Tree&, int) { dfGUIManager::RefreshAll(); }, 12, true},
      {"a full refresh after a frame that changed one slot",
       [](Tree& t, int step) {
         if (step % 2 == 1) {
           t.quads[4]->set_Color(engine::Color32(static_cast<std::uint8_t>(40 * step), 90, 10, 255));
         } else {
           dfGUIManager::RefreshAll();
         }
       },
       -1, true},
      {"a full refresh forced at once after a slot changed",
       [](Tree& t, int step) {
         t.quads[6]->set_Color(engine::Color32(10, static_cast<std::uint8_t>(40 * step), 10, 255));
         dfGUIManager::RefreshAll(true);
       },
       -1, true},
      {"a child created, then a full refresh",
       [](Tree& t, int step) {
         HookQuad* quad = t.scene->Add<HookQuad>(30, static_cast<float>(5 + step * 8), 6, 6, t.panels[2]->transform());
         quad->material = t.material;
         dfGUIManager::RefreshAll();
       },
       -1, true},
      {"a child destroyed, then a full refresh",
       [](Tree& t, int step) {
         if (step <= 3) engine::Object::DestroyImmediate(t.quads[static_cast<std::size_t>(5 + step)]->gameObject());
         dfGUIManager::RefreshAll();
       },
       -1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UiScene s;
    engine::Material* material = s.NewMaterial();
    Tree tree;
    tree.scene = &s;
    tree.material = material;
    for (int i = 0; i < 3; ++i) {
      HookQuad* panel = s.Add<HookQuad>(static_cast<float>(i * 100), 0, 50, 100);
      panel->material = material;
      tree.panels.push_back(panel);
      for (int j = 0; j < 3; ++j) {
        HookQuad* quad = s.Add<HookQuad>(5, static_cast<float>(5 + j * 30), 20, 20, panel->transform());
        quad->material = material;
        tree.quads.push_back(quad);
      }
    }
    tree.panels[0]->set_ClipChildren(true);
    s.Frame(2);
    for (int step = 1; step <= 5; ++step) {
      SCOPED_TRACE(step);
      row.change(tree, step);
      s.Frame();
      if (row.recollected >= 0) {
        EXPECT_EQ(s.manager->get_ControlsRecollected(), row.recollected);
      }
      if (row.eachStep) {
        ASSERT_TRUE(KeptRenderEqualsAFreshOne(*s.manager));
      }
    }
    EXPECT_TRUE(KeptRenderEqualsAFreshOne(*s.manager));
    ASSERT_NE(s.manager->get_CurrentMesh(), nullptr);
    EXPECT_TRUE(s.manager->get_CurrentMesh()->IsDrawable());
  }
}

// A quad that may store a size of its own without the setter, as controls that size
// themselves to their content do.
class ShapeQuad : public HookQuad {
 public:
  void StoreSize(Vector2 value) { storeSizeUnchecked(value); }
};

// A panel drawn with a new material of the scene's, for controls of that material.
HookQuad* AddPanel(UiScene& s) {
  HookQuad* panel = s.Add<HookQuad>(10, 10, 200, 100);
  panel->material = s.NewMaterial();
  return panel;
}

// An unchanged control's visit compares one visit version instead of its version, its
// data's builds, its pivot, size, hot zone and pixel size: every write of any of them
// must make the next render look at the control again (its geometry may still be
// reused) and give the mesh and hit rectangle a render from nothing gives.
TEST_F(dfGUIManagerRender, EveryWriteAnUnchangedVisitComparesCollectsTheControlAgain) {
  struct Row {
    const char* name;
    std::function<void(ShapeQuad&)> change;
  };
  const std::vector<Row> rows = {
      {"invalidated", [](ShapeQuad& q) { q.Invalidate(); }},
      {"colour", [](ShapeQuad& q) { q.set_Color(engine::Color32(10, 200, 30, 255)); }},
      {"version alone", [](ShapeQuad& q) { q.UpdateVersion(); }},
      {"moved by the toolkit", [](ShapeQuad& q) { q.set_RelativePosition(Vector3(7.0f, 9.0f, 0.0f)); }},
      {"data rebuilt outside the walk",
       [](ShapeQuad& q) {
         q.Invalidate();
         q.Render();
       }},
      {"pivot", [](ShapeQuad& q) { q.set_Pivot(dfPivotPoint::MiddleCenter); }},
      {"size", [](ShapeQuad& q) { q.set_Size(Vector2(31.0f, 17.0f)); }},
      {"width", [](ShapeQuad& q) { q.set_Width(33.0f); }},
      {"height", [](ShapeQuad& q) { q.set_Height(29.0f); }},
      {"hot zone", [](ShapeQuad& q) { q.set_HotZoneScale(Vector2(2.0f, 0.5f)); }},
      {"size stored by the control itself", [](ShapeQuad& q) { q.StoreSize(Vector2(41.0f, 9.0f)); }},
      {"size made whole pixels",
       [](ShapeQuad& q) {
         q.StoreSize(Vector2(20.6f, 20.4f));
         q.MakePixelPerfect(false);
       }},
      {"pixel size forgotten by a resolution change",
       [](ShapeQuad& q) {
         const Vector2 screen(static_cast<float>(UiScene::kWidth), static_cast<float>(UiScene::kHeight));
         q.OnResolutionChanged(screen, screen);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UiScene s;
    HookQuad* panel = AddPanel(s);
    engine::Material* material = panel->material;
    std::vector<ShapeQuad*> quads;
    for (int i = 0; i < 3; ++i) {
      quads.push_back(s.Add<ShapeQuad>(static_cast<float>(5 + i * 40), 5, 20, 20, panel->transform()));
      quads.back()->material = material;
    }
    s.Frame(2);
    s.manager->Invalidate();
    s.Frame();
    // Nothing changed: nothing is collected again.
    EXPECT_EQ(s.manager->get_ControlsRecollected(), 0);
    const std::uint32_t visit = quads[1]->visitVersion();
    row.change(*quads[1]);
    EXPECT_NE(quads[1]->visitVersion(), visit);
    s.manager->Invalidate();
    s.Frame();
    EXPECT_TRUE(KeptRenderEqualsAFreshOne(*s.manager));
  }
}

// Interactivity of its own: a class that answers get_IsInteractive itself, from a flag
// no setter of the toolkit writes.
class OwnInteractiveQuad : public HookQuad {
 public:
  bool answer = true;
  bool get_IsInteractive() const override { return answer; }
};
// Keeps its base's answer.
class InheritedInteractiveQuad : public OwnInteractiveQuad {};

// An unchanged control's visit reads the interactive flag without the virtual call when
// the control's class keeps the base get_IsInteractive. A class that brings its own (or
// inherits one, or is a clone of such a control) is still asked: its changed answer
// gives the hit rectangle a render from nothing gives.
TEST_F(dfGUIManagerRender, AClassWithItsOwnInteractiveAnswerIsStillAskedByAnUnchangedVisit) {
  struct Row {
    const char* name;
    std::function<OwnInteractiveQuad*(UiScene&, HookQuad& panel)> make;
  };
  const std::vector<Row> rows = {
      {"its own answer",
       [](UiScene& s, HookQuad& panel) { return s.Add<OwnInteractiveQuad>(45, 5, 20, 20, panel.transform()); }},
      {"an answer of its base class",
       [](UiScene& s, HookQuad& panel) { return s.Add<InheritedInteractiveQuad>(45, 5, 20, 20, panel.transform()); }},
      {"a clone of a control with its own answer",
       [](UiScene& s, HookQuad& panel) {
         OwnInteractiveQuad* original = s.Add<OwnInteractiveQuad>(45, 5, 20, 20);
         engine::GameObject* copy = engine::Object::Instantiate(*original->gameObject(), panel.transform());
         engine::Object::DestroyImmediate(original->gameObject());
         return copy->GetComponent<OwnInteractiveQuad>();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UiScene s;
    HookQuad* panel = AddPanel(s);
    engine::Material* material = panel->material;
    s.Add<HookQuad>(5, 5, 20, 20, panel->transform())->material = material;
    OwnInteractiveQuad* quad = row.make(s, *panel);
    ASSERT_NE(quad, nullptr);
    quad->material = material;
    s.Add<HookQuad>(85, 5, 20, 20, panel->transform())->material = material;
    s.Frame(2);
    const auto hitOf = [&s, quad] {
      for (int i = 0; i < s.manager->get_ControlsRendered().Count(); ++i) {
        if (s.manager->get_ControlsRendered()[i].get() == quad) return s.manager->get_HitRects()[i];
      }
      ADD_FAILURE() << "the quad was not rendered";
      return engine::Rect();
    };
    EXPECT_GT(hitOf().width, 0.0f);
    for (const bool answer : {false, true, false}) {
      quad->answer = answer;
      s.manager->Invalidate();
      s.Frame();
      EXPECT_EQ(hitOf().width > 0.0f, answer);
      ASSERT_TRUE(KeptRenderEqualsAFreshOne(*s.manager));
    }
  }
}

// What an unchanged control's visit knows of its data without reading it (the material
// and that it names no shader of its own) is what a render from nothing finds: after a
// rebuild that changes either (and once the material before it is gone), and while a
// control with a shader of its own stays unchanged between two that have none (it
// draws apart from both).
TEST_F(dfGUIManagerRender, AnUnchangedVisitBatchesItsDataAsARenderFromNothing) {
  using Quads = std::vector<QuadControl*>;
  struct Row {
    const char* name;
    std::function<void(Quads&, UiScene&)> change;
    // Between the render that collects the change and the next one, which finds every
    // control unchanged.
    std::function<void(UiScene&)> between;
    int drawCalls;
  };
  const std::vector<Row> rows = {
      {"nothing but a render", [](Quads&, UiScene&) {}, nullptr, 3},
      {"a rebuild that takes another material",
       [](Quads& q, UiScene& s) {
         q[3]->material = s.NewMaterial();
         q[3]->Invalidate();
       },
       nullptr, 4},
      {"a rebuild that takes another material, the one before then destroyed",
       [](Quads& q, UiScene& s) {
         q[3]->material = s.NewMaterial();
         q[3]->Invalidate();
       },
       [](UiScene& s) { s.materials[0].reset(); }, 1},
      {"a rebuild that drops the shader",
       [](Quads& q, UiScene&) {
         q[2]->shader = nullptr;
         q[2]->Invalidate();
       },
       nullptr, 1},
      {"a rebuild that names a shader",
       [](Quads& q, UiScene&) {
         q[4]->shader = engine::Shader::Find(engine::Shader::kUnlitTextName);
         q[4]->Invalidate();
       },
       nullptr, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UiScene s;
    engine::Material* material = s.NewMaterial();
    Quads quads;
    for (int i = 0; i < 6; ++i) {
      quads.push_back(s.Add(static_cast<float>(i * 30), 0, 20, 20));
      quads.back()->material = material;
    }
    quads[2]->shader = engine::Shader::Find(engine::Shader::kUnlitTextName);
    s.Frame(2);
    ASSERT_EQ(s.manager->get_TotalDrawCalls(), 3);
    row.change(quads, s);
    s.Frame();
    if (row.between) row.between(s);
    s.manager->Invalidate();
    s.Frame();
    EXPECT_EQ(s.manager->get_ControlsRecollected(), 0);
    EXPECT_EQ(s.manager->get_TotalDrawCalls(), row.drawCalls);
    EXPECT_TRUE(KeptRenderEqualsAFreshOne(*s.manager));
  }
}

// A second manager beside the scene's, over the same camera, set up as the scene's is.
dfGUIManager* AddManager(UiScene& scene) {
  engine::GameObject* root = engine::GameObject::Create("Second UI Root");
  root->SetActive(false);
  dfGUIManager* manager = root->AddComponent<dfGUIManager>();
  manager->set_FixedHeight(UiScene::kHeight);
  manager->set_FixedWidth(UiScene::kWidth);
  manager->set_RenderCamera(scene.camera);
  root->SetActive(true);
  return manager;
}

// A full refresh reaches every manager's controls and no others: each manager collects
// all of its own slots again, and both renders equal, bit for bit, renders from nothing.
TEST_F(dfGUIManagerRender, AFullRefreshRebuildsEveryManagerAsARenderFromNothing) {
  engine::Material* material = scene.NewMaterial();
  dfGUIManager* second = AddManager(scene);
  std::vector<QuadControl*> firsts;
  std::vector<QuadControl*> seconds;
  for (int i = 0; i < 3; ++i) {
    QuadControl* panel = scene.Add(static_cast<float>(i * 60), 0, 50, 100);
    panel->material = material;
    firsts.push_back(panel);
    QuadControl* child = scene.Add(5, 5, 20, 20, panel->transform());
    child->material = material;
    firsts.push_back(child);
    engine::GameObject* object = engine::GameObject::Create("second", second->transform());
    QuadControl* other = object->AddComponent<QuadControl>();
    other->set_Size(Vector2(30, 30));
    other->set_RelativePosition(Vector3(static_cast<float>(i * 40), 150, 0));
    other->material = material;
    seconds.push_back(other);
  }
  scene.Frame(3);
  // Each frame before a refresh differs: nothing changed, one slot changed, the tree changed.
  const std::function<void()> before[] = {
      [] {},
      [&] { firsts[3]->set_Color(engine::Color32(9, 99, 199, 255)); },
      [&] {
        QuadControl* added = scene.Add(100, 200, 10, 10);
        added->material = material;
        firsts.push_back(added);
      },
  };
  for (std::size_t row = 0; row < std::size(before); ++row) {
    SCOPED_TRACE(row);
    before[row]();
    scene.Frame();
    const int firstVersion = firsts[0]->get_Version();
    const int secondVersion = seconds[0]->get_Version();
    dfGUIManager::RefreshAll();
    EXPECT_GT(firsts[0]->get_Version(), firstVersion);
    EXPECT_GT(seconds[0]->get_Version(), secondVersion);
    scene.Frame();
    EXPECT_EQ(scene.manager->get_ControlsRecollected(), static_cast<int>(firsts.size()));
    EXPECT_EQ(second->get_ControlsRecollected(), static_cast<int>(seconds.size()));
    EXPECT_TRUE(KeptRenderEqualsAFreshOne(*scene.manager));
    EXPECT_TRUE(KeptRenderEqualsAFreshOne(*second));
  }
}

// A forced refresh renders each manager in turn; a handler of one render that destroys
// a manager not yet reached leaves that one out instead of refreshing freed memory.
TEST_F(dfGUIManagerRender, AForcedRefreshSkipsAManagerDestroyedByAnEarlierRender) {
  engine::Material* material = scene.NewMaterial();
  dfGUIManager* second = AddManager(scene);
  scene.Add(0, 0, 40, 40)->material = material;
  engine::GameObject* object = engine::GameObject::Create("second", second->transform());
  object->AddComponent<QuadControl>()->material = material;
  scene.Frame(2);
  const engine::Ref<engine::GameObject> victim(second->gameObject());
  int renders = 0;
  const auto starting = dfGUIManager::RenderStarting.AddListener([&](dfGUIManager*) {
    ++renders;
    if (victim) engine::Object::DestroyImmediate(victim.get());
  });
  dfGUIManager::RefreshAll(true);
  dfGUIManager::RenderStarting.RemoveListener(starting);
  EXPECT_FALSE(victim);
  EXPECT_EQ(renders, 1);
  EXPECT_GT(scene.manager->get_ControlsRenderedCount(), 0);
}

// A control unchanged since the last render whose material is gone draws nothing, as a
// render from nothing finds; the controls after it go on in the draw call before it.
TEST_F(dfGUIManagerRender, AnUnchangedControlWhoseMaterialIsGoneDrawsNothing) {
  engine::Material* shared = scene.NewMaterial();
  engine::Material* own = scene.NewMaterial();
  std::vector<QuadControl*> quads;
  for (int i = 0; i < 5; ++i) {
    quads.push_back(scene.Add(static_cast<float>(i * 30), 0, 20, 20));
    quads.back()->material = i == 2 ? own : shared;
  }
  scene.Frame(3);
  ASSERT_EQ(scene.manager->get_TotalDrawCalls(), 3);
  scene.materials[1].reset();
  scene.manager->Invalidate();
  scene.Frame();
  EXPECT_EQ(scene.manager->get_ControlsRecollected(), 0);
  EXPECT_EQ(scene.manager->get_TotalDrawCalls(), 1);
  EXPECT_EQ(scene.manager->get_TotalTriangles(), 8);
  EXPECT_EQ(scene.manager->get_ControlsRenderedCount(), 5);
  EXPECT_TRUE(KeptRenderEqualsAFreshOne(*scene.manager));
}

// A mesh changed behind the manager's back is filled whole again, not patched.
TEST_F(dfGUIManagerRender, AMeshChangedElsewhereIsFilledAgainWhole) {
  engine::Material* material = scene.NewMaterial();
  std::vector<QuadControl*> quads;
  for (int i = 0; i < 4; ++i) {
    quads.push_back(scene.Add(static_cast<float>(i * 30), 0, 20, 20));
    quads.back()->material = material;
  }
  scene.Frame(3);
  // The mesh the next render fills is the one not shown now.
  quads[0]->set_Color(engine::Color32(1, 2, 3, 255));
  scene.Frame();
  engine::Mesh* next = scene.manager->get_CurrentMesh();
  quads[0]->set_Color(engine::Color32(4, 5, 6, 255));
  scene.Frame();
  ASSERT_NE(scene.manager->get_CurrentMesh(), next);
  std::vector<Vector3> scrambled(next->vertices().size(), Vector3(9.0f, 9.0f, 9.0f));
  next->SetVertices(scrambled);
  quads[1]->set_Color(engine::Color32(7, 8, 9, 255));
  scene.Frame();
  ASSERT_EQ(scene.manager->get_CurrentMesh(), next);
  EXPECT_TRUE(KeptRenderEqualsAFreshOne(*scene.manager));
}

TEST_F(dfGUIManagerRender, ARepeatedPickAtOnePointFollowsEveryChangeItWouldSee) {
  engine::Material* material = scene.NewMaterial();
  QuadControl* below = scene.Add(10, 10, 100, 100);
  QuadControl* above = scene.Add(20, 20, 50, 50);
  QuadControl* elsewhere = scene.Add(200, 10, 50, 50);
  for (QuadControl* c : {below, above, elsewhere}) c->material = material;
  below->set_ZOrder(0);
  above->set_ZOrder(1);
  elsewhere->set_ZOrder(2);
  scene.Frame();
  const Vector2 p = scene.ScreenOf(30, 30);
  EXPECT_EQ(scene.manager->PickControl(p.x, p.y), above);
  EXPECT_EQ(scene.manager->PickControl(p.x, p.y), above);
  // Changes that need no render are seen at once.
  above->set_IsInteractive(false);
  EXPECT_EQ(scene.manager->PickControl(p.x, p.y), below);
  above->set_IsInteractive(true);
  dfGUIManager::PushModal(elsewhere);
  EXPECT_EQ(scene.manager->PickControl(p.x, p.y), nullptr);
  dfGUIManager::PopModal();
  EXPECT_EQ(scene.manager->PickControl(p.x, p.y), above);
  // A control moved under the point is found once rendered there.
  elsewhere->set_RelativePosition(Vector3(25, 25, 0));
  scene.Frame();
  EXPECT_EQ(scene.manager->PickControl(p.x, p.y), elsewhere);
  engine::Object::DestroyImmediate(elsewhere->gameObject());
  EXPECT_EQ(scene.manager->PickControl(p.x, p.y), above);
}

// Destroys itself at once from its own geometry code: its object, or only itself.
class SelfDestroyingQuad : public QuadControl {
 public:
  bool componentOnly = false;
  void OnRebuildRenderData() override {
    QuadControl::OnRebuildRenderData();
    if (componentOnly) {
      engine::Object::DestroyImmediate(this);
    } else {
      engine::Object::DestroyImmediate(gameObject());
    }
  }
};

TEST_F(dfGUIManagerRender, AControlDestroyedByItsOwnRenderIsLeftOutAndTheRenderGoesOn) {
  engine::Material* material = scene.NewMaterial();
  // Between live quads: one destroys its object, one only its own component.
  QuadControl* first = scene.Add(0, 0, 20, 20);
  SelfDestroyingQuad* doomedObject = scene.Add<SelfDestroyingQuad>(30, 0, 20, 20);
  QuadControl* middle = scene.Add(60, 0, 20, 20);
  SelfDestroyingQuad* doomedComponent = scene.Add<SelfDestroyingQuad>(90, 0, 20, 20);
  QuadControl* last = scene.Add(120, 0, 20, 20);
  doomedComponent->componentOnly = true;
  int order = 0;
  for (QuadControl* c : std::initializer_list<QuadControl*>{first, doomedObject, middle, doomedComponent, last}) {
    c->material = material;
    c->set_ZOrder(order++);
  }
  const engine::Ref<dfControl> watchedObject(doomedObject);
  const engine::Ref<dfControl> watchedComponent(doomedComponent);
  scene.Frame();
  EXPECT_FALSE(watchedObject);
  EXPECT_FALSE(watchedComponent);
  EXPECT_EQ(scene.manager->get_ControlsRenderedCount(), 3);
  EXPECT_EQ(scene.manager->get_TotalTriangles(), 6);
}

// The render keeps the roots and render orders it found until the hierarchy changes.
// Each row makes one kind of structural change after a render and checks that the next
// render walks what a search from nothing finds: the controls in render order, numbered
// as the manager numbers them afresh.
TEST_F(dfGUIManagerRender, EveryKindOfStructuralChangeIsSeenByTheNextRender) {
  struct Tree {
    std::vector<QuadControl*> roots;
    std::vector<QuadControl*> children;  // two per root
  };
  struct Row {
    const char* name;
    void (*change)(UiScene&, Tree&);
  };
  const Row rows[] = {
      {"a root's z-order", [](UiScene&, Tree& t) { t.roots[0]->set_ZOrder(10); }},
      {"a child's z-order", [](UiScene&, Tree& t) { t.children[0]->set_ZOrder(5); }},
      {"a root sent to the back", [](UiScene&, Tree& t) { t.roots[2]->SendToBack(); }},
      {"a child moved to another parent",
       [](UiScene&, Tree& t) { t.roots[2]->AddChild(t.children[0]); }},
      {"a child's transform moved to another parent",
       [](UiScene& s, Tree& t) {
         t.children[1]->transform()->SetParent(t.roots[2]->transform(), false);
         s.Frame();
       }},
      {"a child removed from its parent's list", [](UiScene&, Tree& t) { t.roots[1]->RemoveControl(t.children[2]); }},
      {"a child become a root",
       [](UiScene& s, Tree& t) {
         t.children[3]->transform()->SetParent(s.manager->transform(), false);
         s.Frame();
       }},
      {"a root moved to another manager",
       [](UiScene& s, Tree& t) {
         engine::GameObject* other = engine::GameObject::Create("Other UI");
         other->SetActive(false);
         dfGUIManager* second = other->AddComponent<dfGUIManager>();
         second->set_RenderCamera(s.camera);
         other->SetActive(true);
         t.roots[1]->transform()->SetParent(other->transform(), false);
         s.Frame();
       }},
      {"a root destroyed", [](UiScene&, Tree& t) { engine::Object::DestroyImmediate(t.roots[0]->gameObject()); }},
      {"a child destroyed", [](UiScene&, Tree& t) { engine::Object::DestroyImmediate(t.children[4]->gameObject()); }},
      {"a root disabled and enabled again, now last in the active list",
       [](UiScene& s, Tree& t) {
         t.roots[0]->gameObject()->SetActive(false);
         s.Frame();
         t.roots[0]->gameObject()->SetActive(true);
       }},
      {"a control added under a child",
       [](UiScene& s, Tree& t) {
         QuadControl* added = s.Add(1, 1, 4, 4, t.children[5]->transform());
         added->material = t.roots[0]->material;
       }},
      // A refresh numbers the controls as it finds them after such a change.
      {"a root's z-order, then a full refresh",
       [](UiScene&, Tree& t) {
         t.roots[1]->set_ZOrder(12);
         dfGUIManager::RefreshAll();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UiScene s;
    engine::Material* material = s.NewMaterial();
    Tree tree;
    for (int i = 0; i < 3; ++i) {
      QuadControl* root = s.Add(static_cast<float>(i * 100), 0, 90, 90);
      root->set_ZOrder(i);
      root->material = material;
      tree.roots.push_back(root);
      for (int j = 0; j < 2; ++j) {
        QuadControl* child = s.Add(5, static_cast<float>(5 + j * 40), 30, 30, root->transform());
        child->material = material;
        tree.children.push_back(child);
      }
    }
    s.Frame(2);
    s.manager->Render();
    ASSERT_EQ(s.manager->get_ControlsRenderedCount(), 9);

    row.change(s, tree);
    s.Frame();
    s.manager->Render();
    std::vector<dfControl*> walked;
    std::vector<std::pair<dfControl*, int>> numbered;
    for (const auto& control : s.manager->get_ControlsRendered()) {
      walked.push_back(control.get());
      numbered.emplace_back(control.get(), control->get_RenderOrder());
    }

    // The same controls numbered from nothing, and the order that numbering gives.
    s.manager->RenumberControls();
    std::vector<std::pair<dfControl*, int>> fresh;
    for (dfControl* control : walked) fresh.emplace_back(control, control->get_RenderOrder());
    EXPECT_EQ(numbered, fresh);
    // The tree as it stands: the active top-level controls by z-order (ties in the
    // order they became active), each followed by its children's subtrees.
    std::vector<dfControl*> roots;
    for (dfControl* control : dfControl::ActiveInstances()) {
      if (control->IsTopLevelOf(s.manager)) roots.push_back(control);
    }
    std::stable_sort(roots.begin(), roots.end(), [](dfControl* a, dfControl* b) { return a->CompareTo(b) < 0; });
    std::vector<dfControl*> expected;
    auto visit = [&expected](auto& self, dfControl* control) -> void {
      expected.push_back(control);
      for (dfControl* child : control->get_Controls()) self(self, child);
    };
    for (dfControl* root : roots) visit(visit, root);
    EXPECT_EQ(walked, expected);
  }
}
