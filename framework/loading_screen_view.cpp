/*
 * Shows one random loading screen with a spinning indicator, fading in at the start and out once
 * the loader reports ready. Start subscribes to that report, and the handler unsubscribes itself
 * so that closing happens a single time.
 */
#include "framework/loading_screen_view.h"

#include "engine/random.h"
#include "engine/render/mesh_renderer.h"
#include "framework/scene_fade_controller.h"
#include "framework/scene_loading_manager.h"

namespace {
constexpr float kFadeInDuration = 0.45f;
constexpr float kFadeOutDuration = 0.35f;
constexpr float kSpinStep = 0.5f;
constexpr float kSpinWait = 0.01f;
}  // namespace

void LoadingScreenView::Start() {
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
    loader->Ready.AddListener(this, &LoadingScreenView::OnLoadReady);
  }
  ShowRandomScreen();
  StartCoroutine(SceneFadeController::FadeRoutine(true, false, true, nullptr, false, nullptr, kFadeInDuration, 0.0f));
}

void LoadingScreenView::ShowRandomScreen() {
  // Without screens the indicator is neither tinted nor spun, as both steps follow this return.
  if (screens_.empty()) return;
  // The upper bound is excluded, so three screens give an index from 0 to 2.
  const int index = engine::Random::Range(0, static_cast<int>(screens_.size()));
  const SLoadingScreen& screen = screens_[static_cast<std::size_t>(index)];
  screen.SetActive(true);
  engine::Transform* indicator = indicator_.get();
  if (indicator == nullptr) return;
  if (auto* renderer = indicator->gameObject()->GetComponent<engine::MeshRenderer>()) {
    // The colour is written to the shared material, so other renderers using it change too.
    if (engine::Material* material = renderer->sharedMaterial()) material->color = screen.get_Colour();
  }
  StartCoroutine(SpinRoutine());
}

engine::Routine LoadingScreenView::SpinRoutine() {
  while (true) {
    // The reference is checked on each pass because the indicator may be gone by then. The step is
    // not scaled by time, so the speed depends on how often the wait returns.
    if (engine::Transform* indicator = indicator_.get()) indicator->Rotate(engine::Vector3(0.0f, 0.0f, kSpinStep));
    co_await engine::WaitForSeconds(kSpinWait);
  }
}

void LoadingScreenView::OnLoadReady(const std::string& /*sceneName*/, float /*progress*/, bool /*flag*/) {
  // Listeners hear of the closing before the fade-out coroutine is started.
  Closing.Invoke();
  // The second report (load complete) must not reach the view.
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
    loader->Ready.RemoveListener(this, &LoadingScreenView::OnLoadReady);
  }
  StartCoroutine(SceneFadeController::FadeRoutine(false, false, true, nullptr, false, nullptr, kFadeOutDuration, 0.0f));
}
