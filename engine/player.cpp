// The frame loop. See player.h for the order of a frame.
#include "engine/player.h"

#include "engine/application.h"
#include "engine/behaviour.h"
#include "engine/behaviour_registry.h"
#include "engine/coroutine_scheduler.h"
#include "engine/debug.h"
#include "engine/destroy_queue.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/scene_store.h"
#include "engine/time.h"

namespace engine {

namespace {
Player* gCurrent = nullptr;
}  // namespace

Player::Player(PlayerOptions options) : options_(options) {
  if (gCurrent != nullptr) Debug::LogError("A second Player was created while one runs; the first one is replaced");
  gCurrent = this;
  if (!(options_.frameStep > 0.0)) options_.frameStep = 1.0 / 60.0;
  Time::Reset();
  Application::ClearQuitRequest();
}

Player::~Player() {
  TearDown();
  if (gCurrent == this) gCurrent = nullptr;
}

Player* Player::current() { return gCurrent; }

void Player::Step() {
  if (shutDown_) return;
  // Loads asked for between frames happen before the frame, as a first scene does.
  SceneStore::ProcessLoads(false);
  inFrame_ = true;
  Time::BeginFrame(options_.frameStep);

  RunHooks(FramePhase::Input);

  BehaviourRegistry::RunStarts();
  Time::RunFixedSteps([this] {
    BehaviourRegistry::RunFixedUpdate();
    RunHooks(FramePhase::FixedUpdate);
  });

  BehaviourRegistry::RunStarts();
  BehaviourRegistry::RunUpdate();
  RunHooks(FramePhase::Update);

  CoroutineScheduler::RunFramePhase();

  BehaviourRegistry::RunLateUpdate();
  RunHooks(FramePhase::LateUpdate);

  RunHooks(FramePhase::Render);

  CoroutineScheduler::RunEndOfFrame();
  RunHooks(FramePhase::EndOfFrame);

  // Last: everything above still saw the objects destroyed this frame.
  DestroyQueue::Flush();
  SceneStore::ProcessLoads(true);
  inFrame_ = false;
}

int Player::RunFrames(int frames) {
  Application::ClearQuitRequest();
  int run = 0;
  while (run < frames && !shutDown_) {
    Step();
    ++run;
    if (Application::isQuitRequested()) break;
  }
  return run;
}

void Player::Shutdown() {
  if (shutDown_) return;
  BehaviourRegistry::Broadcast([](Behaviour& behaviour, bool) { behaviour.OnApplicationQuit(); }, false);
  PlayerPrefs::Save();
  TearDown();
  shutDown_ = true;
}

void Player::TearDown() {
  SceneStore::DestroyAll();
  DestroyQueue::Clear();
  CoroutineScheduler::Clear();
  BehaviourRegistry::Clear();
  SceneManager::sceneLoaded.Clear();
  SceneManager::sceneUnloaded.Clear();
  SceneManager::activeSceneChanged.Clear();
  hooks_.clear();
  Time::Reset();
  // Assets are shared across scenes, not owned by one; a new run loads them afresh.
  Resources::UnloadAll();
}

Player::HookId Player::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  const HookId id = nextHookId_++;
  hooks_.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(hook)}));
  return id;
}

void Player::RemoveFrameHook(HookId id) {
  for (auto& hook : hooks_) {
    if (hook && hook->id == id) {
      // Marked rather than erased: a hook may remove itself or others while it runs.
      hook->id = 0;
    }
  }
}

void Player::RunHooks(FramePhase phase) {
  if (hooks_.empty()) return;
  const std::size_t count = hooks_.size();
  bool removed = false;
  for (std::size_t i = 0; i < count; ++i) {
    Hook* hook = hooks_[i].get();
    if (hook->id == 0) {
      removed = true;
      continue;
    }
    if (hook->phase == phase) hook->run();
  }
  if (removed) std::erase_if(hooks_, [](const std::unique_ptr<Hook>& hook) { return hook->id == 0; });
}

void Player::SendApplicationPause(bool paused) {
  BehaviourRegistry::Broadcast([](Behaviour& behaviour, bool value) { behaviour.OnApplicationPause(value); }, paused);
}

void Player::SendApplicationFocus(bool focused) {
  BehaviourRegistry::Broadcast([](Behaviour& behaviour, bool value) { behaviour.OnApplicationFocus(value); }, focused);
}

}  // namespace engine
