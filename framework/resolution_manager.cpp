/*
 * Matches the display to a table of aspect entries and applies the match to the camera and to
 * pointer mapping. Awake prepares the target aspect and the supported sizes; after that, each
 * scene load looks up the cameras first and then fits the orthographic one, because cameras differ
 * between scenes. The chosen entry and pointer offset stay stored, and the aspect and pointer
 * queries read them later.
 */
#include "framework/resolution_manager.h"

#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/screen.h"
#include "framework/framework_names.h"
#include "framework/settings_manager.h"

const ResolutionEntry ResolutionEntry::None{};

bool ResolutionEntry::Contains(float width, float height) const {
  for (const engine::Vector2& size : sizes) {
    if (engine::Mathf::Approximately(size.x, width) && engine::Mathf::Approximately(size.y, height)) return true;
  }
  return false;
}

void ResolutionManager::Awake() {
  engine::Object::DontDestroyOnLoad(gameObject());
  targetAspect_ = targetWidth_ / targetHeight_;
  BuildSupportedResolutions();
}

void ResolutionManager::OnEnable() {
  engine::SceneManager::sceneLoaded.AddListener(this, &ResolutionManager::OnSceneLoaded);
}

void ResolutionManager::OnDisable() {
  engine::SceneManager::sceneLoaded.RemoveListener(this, &ResolutionManager::OnSceneLoaded);
}

void ResolutionManager::OnSceneLoaded(engine::Scene /*scene*/, engine::LoadSceneMode /*mode*/) {
  FindCameras();
  FitCamera();
}

void ResolutionManager::BuildSupportedResolutions() {
  // The engine lists one resolution: the surface the game draws on.
  supportedResolutions_.clear();
  const Resolution current{engine::Screen::width(), engine::Screen::height()};
  // Needs a listed size, not just a near shape: a display whose size is in no enabled entry leaves
  // the list empty, though PickEntry can still choose an entry for it.
  if (HasEntryFor(static_cast<float>(current.width), static_cast<float>(current.height))) {
    supportedResolutions_.push_back(current);
  }
}

bool ResolutionManager::HasEntryFor(float width, float height) const {
  for (const ResolutionEntry& entry : entries_) {
    if (entry.enabled && entry.Contains(width, height)) return true;
  }
  return false;
}

void ResolutionManager::FindCameras() {
  // Both references are dropped first so that nothing from the previous scene survives when the
  // new one lacks such a camera.
  orthographicCamera_.reset();
  perspectiveCamera_.reset();
  engine::Camera* main = engine::Camera::main();
  if (main != nullptr && main->orthographic()) {
    orthographicCamera_ = main;
    return;
  }
  // The main camera is not orthographic here, or there is none, so the orthographic one is looked
  // up by tag.
  perspectiveCamera_ = main;
  if (engine::GameObject* tagged = engine::GameObject::FindWithTag(framework_names::kOrthographicCameraTag)) {
    orthographicCamera_ = tagged->GetComponent<engine::Camera>();
  }
}

bool ResolutionManager::PickEntry(ResolutionEntry& entry, float width, float height) const {
  entry = ResolutionEntry::None;
  bool picked = false;
  float best = std::numeric_limits<float>::max();
  // A zero height gives aspect 0 instead of a division by zero, which makes the enabled entry with
  // the smallest positive aspect the nearest.
  const float aspect = height != 0.0f ? width / height : 0.0f;
  for (const ResolutionEntry& candidate : entries_) {
    if (!candidate.enabled) continue;
    const float distance = std::fabs(candidate.aspect - aspect);
    // The strict comparison keeps the earlier entry on a tie. For 1366 x 768 the aspect is about
    // 1.779, so a 1.778 entry beats a 1.6 one, 0.001 against 0.179.
    if (best > distance) {
      best = distance;
      entry = candidate;
      picked = true;
    }
  }
  return picked;
}

void ResolutionManager::FitCamera() {
  const float width = static_cast<float>(SettingsManager::get_SystemWidth());
  const float height = static_cast<float>(SettingsManager::get_SystemHeight());
  PickEntry(currentEntry_, width, height);
  engine::Camera* camera = orthographicCamera_.get();
  if (camera == nullptr || !camera->orthographic()) {
    camera = nullptr;
    if (engine::GameObject* tagged = engine::GameObject::FindWithTag(framework_names::kOrthographicCameraTag)) {
      camera = tagged->GetComponent<engine::Camera>();
    }
  }
  // The entry has already been updated by now, while the pointer offset keeps its last value.
  if (camera == nullptr) return;
  camera->set_orthographicSize(currentEntry_.orthographicSize);
  // The height beyond a 16:9 frame of the same width.
  const float extra = height - width / targetWidth_ * targetHeight_;
  // For 1024 x 768 the 16:9 height is 576, so extra is 192; factors of 1 and 1 would give an
  // offset of (-192, -96).
  pointerOffset_ = engine::Vector2{currentEntry_.offsetFactor.x * -extra, currentEntry_.offsetFactor.y * -0.5f * extra};
}

// A 4:3 entry gives 1.333 / 1.778 = 0.75; before an entry is picked the result is 0.
float ResolutionManager::get_AspectScale() const { return currentEntry_.aspect / targetAspect_; }

engine::Vector2 ResolutionManager::GetPointerInFrame() const {
  const engine::Vector3 pointer = engine::Input::mousePosition();
  const engine::Camera* camera = orthographicCamera_.get();
  const float size = camera != nullptr ? camera->orthographicSize() : 1.0f;
  return engine::Vector2(pointer.x * size - pointerOffset_.x, pointer.y * size - pointerOffset_.y);
}
