#include "screens/level/pause_screen.h"

#include <algorithm>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "screens/level/pause_menu.h"
#include "screens/level/pause_panel.h"
#include "simulation/shelter_scene_journal.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_atlas_loader.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/fonts/owned_font.h"

namespace {

constexpr const char* kAtlasPath = "atlases/journal";
constexpr int kTextSize = 26;
// Over the house's camera (depth 0), under nothing of the level's.
constexpr float kCameraDepth = 1.0f;

}  // namespace

void PauseScreen::set_Menu(PauseMenu* menu) { menu_ = menu; }

void PauseScreen::Awake() {
  PauseMenu* menu = menu_.get();
  if (menu == nullptr || manager_) return;
  engine::GameObject* cameraObject = engine::GameObject::Create("PauseUICamera", transform());
  cameraObject->set_layer(kLayer);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // The house shows through: the camera clears depth only and draws the toolkit's layer.
  // The manager would clear to black and place the camera itself, so it is told not to.
  camera->set_orthographic(true);
  camera->set_orthographicSize(1.0f);
  camera->set_nearClipPlane(-1.0f);
  camera->set_farClipPlane(1.0f);
  camera->set_clearFlags(engine::CameraClearFlags::Depth);
  camera->set_cullingMask(1 << kLayer);
  camera->set_depth(kCameraDepth);

  engine::GameObject* ui = engine::GameObject::Create("PauseUI", transform());
  ui->set_layer(kLayer);
  ui->SetActive(false);
  dfGUIManager* manager = ui->AddComponent<dfGUIManager>();
  manager->set_FixedWidth(kDesignWidth);
  const int height = ScreenDesignHeight(engine::Screen::width(), engine::Screen::height());
  manager->set_FixedHeight(height);
  manager->set_OverrideCamera(true);
  manager->set_RenderCamera(camera);
  manager->set_PixelPerfectMode(false);
  // Woken now, so the panel's controls can be placed under it.
  ui->SetActive(true);
  manager_ = manager;

  auto* atlas = engine::GameObject::Create("PauseAtlas", transform())->AddComponent<dfAtlas>();
  if (!dfAtlasLoader::Load(kAtlasPath, *atlas)) engine::Debug::LogError("PauseScreen: the pause panel's atlas is missing");
  manager->set_DefaultAtlas(atlas);
  std::string error;
  dfDynamicFont* font = OwnedFont::Create(transform(), "PauseFont", kTextSize, &error);
  if (font == nullptr) {
    engine::Debug::LogError("PauseScreen: the pause panel's font is missing: " + error);
  } else {
    manager->set_DefaultFont(font);
  }
  // In the middle of the screen, the feedback page over it.
  const float left = (static_cast<float>(kDesignWidth) - kPausePanelWidth) / 2.0f;
  const float top = (static_cast<float>(height) - kPausePanelHeight) / 2.0f;
  BuildPausePanel(*menu, manager, {atlas, font, nullptr, {left, top}, {left - 20.0f, top - 20.0f}});
}
