// Frame clocks. Kept in double so long runs do not drift; handed out as float, as game
// code expects.
#include "engine/time.h"

#include <cmath>
#include <string>

#include "engine/debug.h"
#include "engine/routine.h"

namespace engine {

namespace {

struct Clock {
  double time = 0.0;
  double deltaTime = 0.0;
  double unscaledTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double realtime = 0.0;
  double fixedTime = 0.0;
  double levelLoadTime = 0.0;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  int frameCount = 0;
  bool inFixedStep = false;
};

Clock gClock;

// Fixed steps due within this much of the frame's time still run, so that a frame step
// that is a multiple of the fixed step does not lose a step to rounding.
constexpr double kFixedStepSlack = 1e-9;

}  // namespace

float Time::time() { return static_cast<float>(gClock.inFixedStep ? gClock.fixedTime : gClock.time); }
float Time::deltaTime() {
  return gClock.inFixedStep ? gClock.fixedDeltaTime : static_cast<float>(gClock.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(gClock.unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(gClock.unscaledDeltaTime); }
float Time::timeScale() { return gClock.timeScale; }

void Time::set_timeScale(float scale) {
  // An infinite scale would make the next frame's fixed steps endless.
  if (!std::isfinite(scale) || scale < 0.0f) {
    Debug::LogError("Time scale must be a finite number of 0 or more, not " + std::to_string(scale));
    return;
  }
  gClock.timeScale = scale;
}

float Time::fixedDeltaTime() { return gClock.fixedDeltaTime; }

void Time::set_fixedDeltaTime(float step) {
  // A step too small to advance fixed time would make the fixed steps endless.
  if (!std::isfinite(step) || step < kMinFixedDeltaTime) {
    Debug::LogError("Fixed time step must be a finite number of at least 0.0001 s, not " + std::to_string(step));
    return;
  }
  gClock.fixedDeltaTime = step;
}

float Time::fixedTime() { return static_cast<float>(gClock.fixedTime); }
int Time::frameCount() { return gClock.frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(gClock.realtime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(gClock.time - gClock.levelLoadTime); }
bool Time::inFixedTimeStep() { return gClock.inFixedStep; }

double Time::timeAsDouble() { return gClock.time; }
double Time::unscaledTimeAsDouble() { return gClock.unscaledTime; }
double Time::realtimeAsDouble() { return gClock.realtime; }

void Time::Reset() {
  gClock = Clock{};
  detail::SetFrameCount(0);
}

void Time::BeginFrame(double unscaledStep) {
  ++gClock.frameCount;
  detail::SetFrameCount(gClock.frameCount);
  gClock.unscaledDeltaTime = unscaledStep;
  gClock.deltaTime = unscaledStep * gClock.timeScale;
  gClock.unscaledTime += unscaledStep;
  gClock.realtime += unscaledStep;
  gClock.time += gClock.deltaTime;
}

void Time::BeginFrame(double unscaledStep, double realtimeNow) {
  BeginFrame(unscaledStep);
  gClock.realtime = realtimeNow;
}

void Time::DropFixedBacklog() {
  const double step = gClock.fixedDeltaTime;
  const double behind = gClock.time + kFixedStepSlack - gClock.fixedTime;
  if (behind >= step) gClock.fixedTime += std::floor(behind / step) * step;
}

bool Time::BeginFixedStep() {
  const double step = gClock.fixedDeltaTime;
  if (gClock.fixedTime + step > gClock.time + kFixedStepSlack) return false;
  gClock.fixedTime += step;
  gClock.inFixedStep = true;
  return true;
}

void Time::EndFixedSteps() { gClock.inFixedStep = false; }

void Time::MarkLevelLoaded() { gClock.levelLoadTime = gClock.time; }

}  // namespace engine
