/*
 * Averages the frame rates of an interval and writes the result, coloured, to the label. Update
 * adds up rates and frames until the time left runs out, then shows the average and starts the
 * next interval from zero.
 */
#include "ui/controls/examples/df_frame_rate_display.h"

#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/text/format.h"
#include "engine/time.h"
#include "ui/text/controls/df_label.h"

namespace {

constexpr char kNoLabel[] = "dfFrameRateDisplay needs a dfLabel on its object: ";
constexpr char16_t kReadout[] = u"{0:F0} FPS";

}  // namespace

void dfFrameRateDisplay::Start() {
  label_ = engine::Ref<dfLabel>(GetComponent<dfLabel>());
  if (!label_) {
    engine::Debug::LogError(std::string(kNoLabel) + gameObject()->name());
    return;
  }
  timeLeft_ = UpdateInterval;
  label_->set_Text(u"");
}

void dfFrameRateDisplay::Update() {
  // Start leaves the component enabled when there is no label, so each frame has to stop here.
  if (!label_) return;
  const float step = engine::Time::deltaTime();
  const float scale = engine::Time::timeScale();
  if (scale > 0.0f && step != 0.0f) {
    timeLeft_ -= step;
    // Dividing the time scale by the scaled step cancels the scaling: 0.5 / 0.01 gives 50.
    accumulatedRate_ += scale / step;
  } else {
    // Paused: game time stands still, so the interval runs on unscaled time and the
    // frame adds a rate of 0.
    timeLeft_ -= engine::Time::unscaledDeltaTime();
  }
  // Counted before the division below, so the divisor is at least 1.
  ++frameCount_;
  if (timeLeft_ > 0.0f) return;

  const float rate = accumulatedRate_ / static_cast<float>(frameCount_);
  label_->set_Text(engine::FormatOrRaw(kReadout, rate));
  const engine::Color colour = rate < 10.0f ? engine::Color::red : rate < 30.0f ? engine::Color::yellow : engine::Color::green;
  label_->set_Color(engine::Color32(colour));
  timeLeft_ = UpdateInterval;
  accumulatedRate_ = 0.0f;
  frameCount_ = 0;
}
