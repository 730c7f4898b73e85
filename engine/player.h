#pragma once
// engine::Player runs frames. One frame, in order:
//   0. Finished file writes   (results of the writer thread, engine/file_write_queue.h)
//   1. Input hooks            (input backends poll devices)
//   2. Fixed updates          (FixedUpdate per due fixed step), then FixedUpdate hooks
//   3. Update                 (Start first for behaviours that have not started), hooks
//   4. Coroutines             (next-frame, timed and condition waits)
//   5. LateUpdate, hooks
//   6. Render hooks           (UI and render layers draw), then the frame's draw list
//                             is recorded and drawn where wanted (FrameRenderer)
//   7. End-of-frame coroutines, EndOfFrame hooks
//   8. Deferred destroys      (last, so everything above saw a stable world)
//   9. Scene switches
// Headless runs use a fixed frame step, so a run is deterministic. A run on a window
// (headless false) lasts real time: each frame advances by the wall-clock time since the
// last one, capped at maximumDeltaTime, and fixed updates catch up at most
// maxFixedStepsPerFrame steps a frame. Only one Player exists at a time; destroying it
// destroys every scene, the persistent one included, and resets every static the
// engine keeps (and, through StaticReset, the toolkit's and the game's), so a second
// player in the same process starts from nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// FixedUpdate hooks run after each fixed step (none, one or several a frame);
// AfterFixedUpdate hooks once a frame, after the frame's fixed steps and before Update.
enum class FramePhase { Input, FixedUpdate, AfterFixedUpdate, Update, LateUpdate, Render, EndOfFrame };

struct PlayerOptions {
  // Real (unscaled) seconds each headless frame lasts; a window paces its frames to it.
  double frameStep = 1.0 / 60.0;
  bool headless = true;
  // A windowed frame that took longer (a stall, a debugger) counts as this long, so game
  // time never jumps by more in one frame.
  double maximumDeltaTime = 1.0 / 3.0;
  // Fixed updates run per windowed frame at most; a backlog beyond it is dropped.
  int maxFixedStepsPerFrame = 8;
  // Seconds of a monotonic wall clock (null: std::chrono::steady_clock). Tests drive it.
  std::function<double()> clock;
};

class Player {
 public:
  using HookId = std::uint64_t;

  explicit Player(PlayerOptions options = {});
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // The running player, or null.
  static Player* current();

  // Runs one frame.
  void Step();
  // Runs up to `frames` frames, stopping after the frame in which Application::Quit was
  // asked for. Returns the number of frames run.
  int RunFrames(int frames);
  // Ends the run as the application does at quit: OnApplicationQuit to every
  // behaviour, player preferences saved, writes still running in the background waited
  // for (engine::BackgroundWork) and the finished file writes reported, every scene
  // destroyed. Idempotent. Destroying the player also waits for the writes.
  void Shutdown();

  // Hooks run in the order added within their phase. A hook may add or remove hooks:
  // a removed hook never runs again, an added one runs from its phase's next turn.
  HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(HookId id);

  // Tells every live behaviour, as the platform does when the app is sent to the
  // background or loses focus.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  const PlayerOptions& options() const { return options_; }

 private:
  struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> run;
  };
  void RunHooks(FramePhase phase);
  void BeginFrameClocks();
  double WallClock() const;
  void TearDown();

  PlayerOptions options_;
  // Boxed so a hook that adds hooks while it runs does not move itself.
  std::vector<std::unique_ptr<Hook>> hooks_;
  HookId nextHookId_ = 1;
  bool inFrame_ = false;
  bool shutDown_ = false;
  // Wall-clock seconds when the player started and when the last frame began.
  double startedAt_ = 0.0;
  double lastFrameAt_ = 0.0;
};

}  // namespace engine
