// The frame loop. See player.h for the order of a frame.
#include "engine/player.h"

#include "engine/application.h"
#include "engine/background_work.h"
#include "engine/behaviour.h"
#include "engine/behaviour_registry.h"
#include "engine/coroutine_scheduler.h"
#include "engine/debug.h"
#include "engine/destroy_queue.h"
#include "engine/file_write_queue.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/clipboard.h"
#include "engine/platform/device.h"
#include "engine/platform/social_platform.h"
#include "engine/platform/system_info.h"
#include "engine/player_prefs.h"
#include "engine/render/frame_renderer.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/scene_store.h"
#include "engine/screen.h"
#include "engine/static_reset.h"
#include "engine/time.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace engine {

namespace {
// The running player: Application::isPlaying reads it inline.
Player*& gCurrent = detail::gCurrentPlayer;
}  // namespace

Player::Player(PlayerOptions options) : options_(options) {
  if (gCurrent != nullptr) Debug::LogError("A second Player was created while one runs; the first one is replaced");
  gCurrent = this;
  if (!(options_.frameStep > 0.0)) options_.frameStep = 1.0 / 60.0;
  if (!(options_.maximumDeltaTime > 0.0)) options_.maximumDeltaTime = 1.0 / 3.0;
  options_.maxFixedStepsPerFrame = std::max(1, options_.maxFixedStepsPerFrame);
  Time::Reset();
  Application::ClearQuitRequest();
  startedAt_ = WallClock();
  lastFrameAt_ = startedAt_;
}

double Player::WallClock() const {
  if (options_.clock) return options_.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Player::BeginFrameClocks() {
  if (options_.headless) {
    Time::BeginFrame(options_.frameStep);
    return;
  }
  const double now = WallClock();
  const double elapsed = std::clamp(now - lastFrameAt_, 0.0, options_.maximumDeltaTime);
  lastFrameAt_ = now;
  Time::BeginFrame(elapsed, now - startedAt_);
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
  BeginFrameClocks();
  // Files the writer thread finished since the last frame are reported first.
  FileWriteQueue::DeliverCompletions();

  RunHooks(FramePhase::Input);

  BehaviourRegistry::RunStarts();
  // Headless frames are short and fixed: every due step runs, so runs repeat exactly, up
  // to a bound no real run reaches (a frame must return whatever the step settings).
  const int maxFixedSteps = options_.headless ? Time::kMaxFixedStepsPerFrame : options_.maxFixedStepsPerFrame;
  Time::RunFixedSteps(
      [this] {
        BehaviourRegistry::RunFixedUpdate();
        RunHooks(FramePhase::FixedUpdate);
      },
      maxFixedSteps);
  RunHooks(FramePhase::AfterFixedUpdate);

  BehaviourRegistry::RunStarts();
  BehaviourRegistry::RunUpdate();
  RunHooks(FramePhase::Update);

  CoroutineScheduler::RunFramePhase();

  BehaviourRegistry::RunLateUpdate();
  RunHooks(FramePhase::LateUpdate);

  RunHooks(FramePhase::Render);
  FrameRenderer::RenderFrame();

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
  BehaviourRegistry::Broadcast([](Behaviour& behaviour, bool) { behaviour.OnApplicationQuit(); }, false,
                                 "OnApplicationQuit");
  PlayerPrefs::Save();
  // A quitting run waits here: a save still being written finishes before the process
  // may end, and while the game is still whole its owner hears of it.
  BackgroundWork::WaitForAll();
  FileWriteQueue::DeliverCompletions();
  TearDown();
  shutDown_ = true;
}

void Player::TearDown() {
  // A run that ends without Shutdown waits for its file writes too: one in flight lands
  // before anything goes. Its owner is gone by the time its result is delivered, so
  // nobody is told of it.
  FileWriteQueue::WaitAll();
  SceneStore::DestroyAll();
  DestroyQueue::Clear();
  CoroutineScheduler::Clear();
  BehaviourRegistry::Clear();
  SceneManager::sceneLoaded.Clear();
  SceneManager::sceneUnloaded.Clear();
  SceneManager::activeSceneChanged.Clear();
  Screen::resolutionChanged().Clear();
  hooks_.clear();
  FrameRenderer::Reset();
  Time::Reset();
  // Assets are shared across scenes, not owned by one; a new run loads them afresh.
  Resources::UnloadAll();
  FileWriteQueue::DeliverCompletions();
  FileWriteQueue::Stop();
  // Everything else a run leaves in statics goes too, so the next player starts as a
  // freshly started program does: the screen, input, the platform stand-ins' records,
  // the preferences in memory (Shutdown saved them), then the toolkit's and the game's.
  Screen::Reset();
  Input::Reset();
  Social::Reset();
  Analytics::ClearSentEvents();
  SystemInfo::ClearSystemLanguage();
  Device::ClearGeneration();
  Clipboard::SetBackend({}, {});
  PlayerPrefs::Unload();
  Application::ClearQuitRequest();
  GUI::Reset();
  StaticReset::RunAll();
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
  BehaviourRegistry::Broadcast([](Behaviour& behaviour, bool value) { behaviour.OnApplicationPause(value); }, paused,
                                 "OnApplicationPause");
}

void Player::SendApplicationFocus(bool focused) {
  BehaviourRegistry::Broadcast([](Behaviour& behaviour, bool value) { behaviour.OnApplicationFocus(value); }, focused,
                                 "OnApplicationFocus");
}

}  // namespace engine
