#pragma once
// Fades the whole screen between the scene and black through the scene's ScreenFader,
// and flashes a full-screen colour through a FadeImageHolder's graphic. Both are
// routines that the caller starts on one of its own components. While a fade runs the
// screen-transition flag is set, so screen input handlers ignore input.
#include <cstdint>
#include <functional>

#include "engine/math/color32.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/static_reset.h"

class FadeImageHolder;
class ScreenFader;

class SceneFadeController {
 public:
  using Callback = std::function<void(bool)>;
  using Action = std::function<void()>;

  // fadeIn goes from black to the scene, else from the scene to black. destroyFader
  // destroys the fader's object at the end; `unused` is not read. At the end the
  // completion action runs, then the callback with its argument.
  static engine::Routine FadeRoutine(bool fadeIn, bool destroyFader, bool unused, Callback callback,
                                     bool callbackArgument, Action completion, float duration, float delay);
  // Fades the flash panel's colour from one colour to the other on a cubic ease-in.
  static engine::Routine FlashRoutine(engine::Color32 from, engine::Color32 to, float duration);
  // Makes sure the flash panel is known and shown.
  static void ShowFlashOverlay();
  // The mean frame time seen by running fades since the class was first used.
  static float GetAverageFrameTime();

  static FadeImageHolder* get_FlashOverlay();
  static void set_FlashOverlay(FadeImageHolder* overlay);
  static ScreenFader* get_Fader();

  // Forgets the frame times and the cached panels (a new run, or a test).
  static void Reset();

 private:
  static ScreenFader* FindFader();
  static void EnsureFrameTimes();

  inline static engine::Ref<FadeImageHolder> flashOverlay_;
  inline static engine::Ref<ScreenFader> fader_;
  inline static bool frameTimesSet_ = false;
  inline static float frameTimeSum_ = 0.0f;
  inline static std::int64_t frameTimeCount_ = 1;
};

// No fade outlives its run: a player's teardown forgets the faders and the running fades.
inline const bool kSceneFadeControllerResetRegistered = (engine::StaticReset::Register(&SceneFadeController::Reset), true);
