#pragma once
// A small UI world for toolkit tests: a player with scripted input, an orthographic
// camera over a 400 x 300 screen, and a GUI manager whose design height is the screen
// height (one design pixel is one screen pixel). QuadControl draws a plain coloured
// rectangle with the material it is given.
#include <memory>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_input_manager.h"

namespace uitest {

class QuadControl : public dfControl {
 public:
  engine::Material* material = nullptr;
  engine::Shader* shader = nullptr;
  int rebuilds = 0;

  void OnRebuildRenderData() override {
    ++rebuilds;
    if (material == nullptr) return;
    renderData_->Material = material;
    renderData_->Shader = shader;
    const float p = PixelsToUnits();
    const engine::Vector3 ul = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size()) * p;
    const float w = get_Size().x * p;
    const float h = get_Size().y * p;
    const engine::Color32 c = ApplyOpacity(get_Color());
    renderData_->Vertices.Add(ul, ul + engine::Vector3(w, 0.0f, 0.0f), ul + engine::Vector3(w, -h, 0.0f));
    renderData_->Vertices.Add(ul + engine::Vector3(0.0f, -h, 0.0f));
    for (int i = 0; i < 4; ++i) renderData_->Colors.Add(c);
    renderData_->UV.Add(engine::Vector2(0, 1), engine::Vector2(1, 1), engine::Vector2(1, 0));
    renderData_->UV.Add(engine::Vector2(0, 0));
    renderData_->Triangles.Add(0, 1, 2);
    renderData_->Triangles.Add(0, 2, 3);
  }
};

// Records the resolution changes it is told about.
class ResolutionProbe : public QuadControl {
 public:
  std::vector<std::pair<engine::Vector2, engine::Vector2>> changes;
  void OnResolutionChanged(engine::Vector2 previous, engine::Vector2 current) override {
    QuadControl::OnResolutionChanged(previous, current);
    changes.emplace_back(previous, current);
  }
};

class UiScene {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  explicit UiScene(double frameStep = 1.0 / 60.0) : player(MakeOptions(frameStep)) {
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::Input::Reset();
    auto backend = std::make_unique<engine::ScriptedInputBackend>();
    input = backend.get();
    engine::Input::SetBackend(std::move(backend));
    engine::Input::InstallPollHook(player);

    engine::GameObject* cameraObject = engine::GameObject::Create("UI Camera");
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    camera->transform()->set_position(engine::Vector3(0.0f, 0.0f, -5.0f));

    // Set up while inactive, so the manager wakes with its camera in place.
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->SetActive(false);
    manager = root->AddComponent<dfGUIManager>();
    manager->set_FixedHeight(kHeight);
    manager->set_FixedWidth(kWidth);
    manager->set_RenderCamera(camera);
    root->SetActive(true);
  }
  ~UiScene() {
    engine::Input::Reset();
    engine::Screen::SetResolution(1024, 768);
  }

  engine::Material* NewMaterial() {
    materials.push_back(std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kUnlitTransparentName)));
    return materials.back().get();
  }

  // A control at (x, y) pixels from the GUI area's top-left corner, w x h pixels.
  template <class T = QuadControl>
  T* Add(float x, float y, float w, float h, engine::Transform* parent = nullptr, const char* name = "control") {
    engine::GameObject* object = engine::GameObject::Create(name, parent != nullptr ? parent : manager->transform());
    T* control = object->AddComponent<T>();
    control->set_Size(engine::Vector2(w, h));
    control->set_RelativePosition(engine::Vector3(x, y, 0.0f));
    return control;
  }

  // Lays the GUI out for a design frame of its own on a screen of another size, the way
  // the game's screens do: no pixel-perfect snapping, the design height mapped onto the
  // screen's height. Controls added afterwards are in design pixels.
  void UseDesignFrame(int screenWidth, int screenHeight, int designWidth, int designHeight) {
    engine::Screen::SetResolution(screenWidth, screenHeight);
    manager->set_FixedWidth(designWidth);
    manager->set_FixedHeight(designHeight);
    manager->set_PixelPerfectMode(false);
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) player.Step();
  }

  // Screen point (origin bottom-left) of a GUI pixel (origin top-left).
  engine::Vector2 ScreenOf(float guiX, float guiY) const {
    return engine::Vector2(guiX, static_cast<float>(kHeight) - guiY);
  }

  engine::Player player;
  engine::ScriptedInputBackend* input = nullptr;
  engine::Camera* camera = nullptr;
  dfGUIManager* manager = nullptr;
  std::vector<std::unique_ptr<engine::Material>> materials;

 private:
  static engine::PlayerOptions MakeOptions(double frameStep) {
    engine::PlayerOptions options;
    options.frameStep = frameStep;
    return options;
  }
};

}  // namespace uitest
