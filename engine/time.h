#pragma once
// Time as the frame loop sees it. Game time is scaled by timeScale; unscaled and real
// time are not. Headless, real time advances by the frame step too, so runs repeat
// exactly. In a window, frames last the real time between them (capped by the player)
// and the real-time clock is the wall clock. Values are fixed for the length of a frame
// phase.
namespace engine {

class Time {
 public:
  // Game time at the start of this frame (fixedTime inside FixedUpdate).
  static float time();
  // Game time since the last frame (fixedDeltaTime inside FixedUpdate).
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float timeScale();
  // Negative and non-finite scales are refused (logged; the old one stays); 0 freezes
  // game time and fixed updates.
  static void set_timeScale(float scale);
  static float fixedDeltaTime();
  // Non-finite steps and steps below kMinFixedDeltaTime are refused (logged; the old one
  // stays).
  static void set_fixedDeltaTime(float step);
  static constexpr float kMinFixedDeltaTime = 1e-4f;
  // A headless frame runs at most this many fixed steps (a windowed one its player's
  // maxFixedStepsPerFrame); the rest of the backlog is dropped and fixed time catches
  // up with game time. Headless, deltaTime itself is not capped.
  static constexpr int kMaxFixedStepsPerFrame = 1000;
  // Game time of the current or last fixed update.
  static float fixedTime();
  // Frames begun since the player started; 1 during the first frame.
  static int frameCount();
  static float realtimeSinceStartup();
  // Game time since the last scene load finished.
  static float timeSinceLevelLoad();
  static bool inFixedTimeStep();

  // The same clocks at full precision, for schedulers that compare them.
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static double realtimeAsDouble();

  // The scene loader marks the end of a load (timeSinceLevelLoad counts from it).
  static void MarkLevelLoaded();

 private:
  friend class Player;
  static void Reset();
  // A headless frame: every clock moves on by the step.
  static void BeginFrame(double unscaledStep);
  // A windowed frame: the frame clocks move on by the (capped) step, the real-time clock
  // is set to the wall clock's seconds since start-up.
  static void BeginFrame(double unscaledStep, double realtimeNow);
  // Runs `fixedUpdate` once per fixed step due by this frame's game time, at most
  // `maxSteps` times; steps still due after that are dropped, so a slow frame does not
  // make the next one slower still.
  template <class F>
  static void RunFixedSteps(F&& fixedUpdate, int maxSteps);
  static bool BeginFixedStep();
  static void DropFixedBacklog();
  static void EndFixedSteps();
};

template <class F>
void Time::RunFixedSteps(F&& fixedUpdate, int maxSteps) {
  int run = 0;
  while (run < maxSteps && BeginFixedStep()) {
    fixedUpdate();
    ++run;
  }
  if (run >= maxSteps) DropFixedBacklog();
  EndFixedSteps();
}

}  // namespace engine
