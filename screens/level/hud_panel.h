#pragma once
// The collection phase's clock: a dial with a hand and a radial fill, two cues played at
// fixed ticks and a slide tween that brings the panel on screen. StartSequence runs the
// countdown: one tick a second (tick animation and sound), the game manager's collection
// start after the lead ticks, the elapsed collection time stored when the time is up or
// the objective is reached, then the panel shakes and the game manager's end sequence
// starts. Turning the device moves the panel clear of the display cut-out.
#include "engine/behaviour.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/platform/device.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/tweens/df_playable_base.h"
#include "ui/tweens/df_tween_component.h"

class GameManager;

class HudPanel : public engine::Behaviour {
 public:
  static constexpr float kLandscapeRightShift = 50.0f;

  // Starts the countdown and returns it; while one runs, returns that one instead of
  // starting a second (which would tick twice and end the phase twice).
  engine::Coroutine StartSequence();
  void ResetFill();
  // Deactivates and stops the second cue, then stops the first when there is one; both
  // are reset.
  void StopTweens();
  void OnOrientationChanged(engine::DeviceOrientation orientation);

  engine::Object* get_InfoPanel() const { return infoPanel_.get(); }
  int get_Counter() const { return counter_; }
  // The scripted director's tests stand in for the countdown with it.
  void set_Counter(int value) { counter_ = value; }
  bool get_KeepRunning() const { return keepRunning_; }
  void set_KeepRunning(bool value) { keepRunning_ = value; }
  int get_LeadTicks() const { return leadTicks_; }
  void set_LeadTicks(int value) { leadTicks_ = value; }
  int get_MainTicks() const { return mainTicks_; }
  void set_MainTicks(int value) { mainTicks_ = value; }
  int get_FirstCueTick() const { return firstCueTick_; }
  void set_FirstCueTick(int value) { firstCueTick_ = value; }
  int get_SecondCueTick() const { return secondCueTick_; }
  void set_SecondCueTick(int value) { secondCueTick_ = value; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Scene data.
  void set_DegreesPerTick(float value) { degreesPerTick_ = value; }
  void set_ClockHand(engine::Transform* value) { clockHand_ = value; }
  void set_FillImage(engine::ui::Image* value) { fillImage_ = value; }
  void set_TickAnimation(dfPlayableBase* value) { tickAnimation_ = value; }
  void set_FirstCue(dfPlayableBase* value) { firstCue_ = value; }
  void set_SecondCue(dfPlayableBase* value) { secondCue_ = value; }
  void set_SlideTween(dfTweenComponent<engine::Vector2>* value) { slideTween_ = value; }
  void set_InfoPanel(engine::Object* value) { infoPanel_ = value; }
  void set_PanelRect(engine::ui::RectTransform* value) { panelRect_ = value; }

 private:
  engine::Routine Countdown();
  engine::Routine Fill(int leadTicks, int totalTicks);
  GameManager* Manager();

  int leadTicks_ = 15;
  int mainTicks_ = 60;
  int firstCueTick_ = 20;
  int secondCueTick_ = 40;
  float degreesPerTick_ = 6.0f;
  engine::Ref<engine::Transform> clockHand_;
  engine::Ref<engine::ui::Image> fillImage_;
  engine::Ref<dfPlayableBase> tickAnimation_;
  engine::Ref<dfPlayableBase> firstCue_;
  engine::Ref<dfPlayableBase> secondCue_;
  engine::Ref<dfTweenComponent<engine::Vector2>> slideTween_;
  engine::Ref<engine::Object> infoPanel_;
  engine::Ref<GameManager> gameManager_;
  engine::Ref<engine::ui::RectTransform> panelRect_;
  int counter_ = 0;
  engine::Vector2 shownPlace_{0.0f, 0.0f};
  engine::Vector2 hiddenPlace_{0.0f, 0.0f};
  bool keepRunning_ = false;
  engine::Coroutine countdown_;
};
