/*
 * Draws frame timing through the immediate-mode GUI. In HUDFPS, Update adds up per-frame rates, a
 * coroutine averages them into a text and a colour at a fixed interval, and OnGUI draws the latest
 * result, so the number stays readable between readings. FrameTimeLabel has no such interval: it
 * smooths continuously and rebuilds its text at each draw. KeepAlive only marks its object as
 * persistent.
 */
#include "framework/hud_fps.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/text/format.h"
#include "engine/text/number_text.h"
#include "engine/time.h"

namespace {

const engine::Color kGood{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kFair{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const engine::Color kPoor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr std::u16string_view kFpsSuffix = u" FPS";
constexpr std::u16string_view kFrameTimeFormat = u"{0:F1} ms ({1:F0} fps)  {2:F1} ms ({3:F0} fps)";

}  // namespace

void HUDFPS::Start() {
  // Half of the 75 pixel width, rounded down, centres the window: a screen 800 wide puts its left
  // edge at 363.
  windowRect_ = engine::Rect(static_cast<float>(engine::Screen::width() / 2 - 37), 10.0f, 75.0f, 50.0f);
  StartCoroutine(FpsRoutine());
}

void HUDFPS::Update() {
  // A paused game has frames of no game time: they count as a rate of 0, not 0 / 0.
  const float delta = engine::Time::deltaTime();
  // Game time is stretched by the time scale, so dividing the scale by it gives the real rate: at
  // scale 0.5, a delta of 0.01 means 50 frames a second.
  accumulated_ += delta > 0.0f ? engine::Time::timeScale() / delta : 0.0f;
  ++frames_;
}

void HUDFPS::TakeReading() {
  // Before the first frame nothing was counted: the reading is 0.
  const float rate = frames_ > 0 ? accumulated_ / static_cast<float>(frames_) : 0.0f;
  // The count goes into the format string, so it is limited first; 1 decimal builds {0:F1}.
  const int decimals = std::clamp(decimals_, 0, 10);
  const std::u16string format = u"{0:F" + std::u16string(engine::ToText16(decimals)) + u"}";
  text_ = engine::FormatOrRaw(format, rate);
  colour_ = ColourFor(rate);
  // Sum and count must be cleared together, or the next average would mix two intervals.
  accumulated_ = 0.0f;
  frames_ = 0;
}

engine::Color HUDFPS::ColourFor(float rate) { return rate >= 30.0f ? kGood : (rate > 10.0f ? kFair : kPoor); }

engine::Routine HUDFPS::FpsRoutine() {
  while (true) {
    // Reading before the wait gives the window a text and a colour from the start, with a rate of
    // 0 if no frame was counted yet.
    TakeReading();
    co_await engine::WaitForSeconds(frequency_);
  }
}

void HUDFPS::OnGUI() {
  if (!styleMade_) {
    styleMade_ = true;
    style_.textColor = {1.0f, 1.0f, 1.0f, 1.0f};
    style_.alignment = engine::TextAnchor::MiddleCenter;
  }
  engine::GUI::color = updateColour_ ? colour_ : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
  // The returned rectangle carries any drag, so it has to be stored for the window to stay where
  // it was moved.
  windowRect_ = engine::GUI::Window(0, windowRect_, [this](int id) { DrawWindow(id); }, u"");
}

void HUDFPS::DrawWindow(int /*id*/) {
  engine::GUI::Label(engine::Rect(0.0f, 0.0f, windowRect_.width, windowRect_.height), text_ + std::u16string(kFpsSuffix),
                     &style_);
  if (allowDrag_) {
    engine::GUI::DragWindow(
        engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())));
  }
}

// Each update closes a tenth of the gap to the newest frame time. From 0 with steady frames of
// 0.02 s it goes 0.002, 0.0038 and on towards 0.02, so early figures read too fast.
void FrameTimeLabel::Update() { smoothedA_ += (engine::Time::unscaledDeltaTime() - smoothedA_) * 0.1f; }

void FrameTimeLabel::OnGUI() {
  // This average moves once per OnGUI call and the other once per Update, so the two part when
  // those calls differ in number.
  smoothedB_ += (engine::Time::unscaledDeltaTime() - smoothedB_) * 0.1f;
  // Two percent of the screen height in whole pixels: 1080 gives 21.
  textHeight_ = engine::Screen::height() * 2 / 100;
  engine::GuiStyle style;
  style.alignment = engine::TextAnchor::UpperLeft;
  style.fontSize = textHeight_;
  style.textColor = {0.0f, 0.0f, 0.5f, 1.0f};
  text_ = engine::FormatOrRaw(kFrameTimeFormat, smoothedA_ * 1000.0f, 1.0f / smoothedA_, smoothedB_ * 1000.0f,
                              1.0f / smoothedB_);
  engine::GUI::Label(engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(textHeight_)),
                     text_, &style);
}

void KeepAlive::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }
