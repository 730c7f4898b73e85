#pragma once
// The collection phase's on-screen clock: a dial with a hand and a radial fill and two
// cues at fixed ticks. Started by the game manager, the countdown ticks once a second,
// hands the level to the manager's active phase after the lead ticks and, when the time
// is up (or the objective is reached), stores the elapsed time and tells the manager to
// begin the end sequence.
//
// FIXME: first share, the countdown and the fill the game manager drives; the slide
// tween and the orientation handling come with the HUD itself, and the counts are the
// panel's own until the progress store carries them per difficulty.
#include <string_view>

#include "engine/behaviour.h"
#include "engine/math/quaternion.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "ui/tweens/df_playable_base.h"
#include "ui/tweens/df_tween_event_binding.h"

class GameManager;

class HudPanel : public engine::Behaviour {
 public:
  static constexpr float kDegreesPerTick = 6.0f;
  static constexpr float kFirstWaitSeconds = 1.5f;
  static constexpr float kTickSeconds = 1.0f;
  static constexpr std::u16string_view kTickSound = u"hud_tick";
  static constexpr std::u16string_view kEndSound = u"hud_time_up";

  void OnEnable() override;

  // Starts the countdown on this panel.
  engine::Coroutine StartSequence();
  void ResetFill();
  void StopTweens();

  dfTweenEventBinding* get_InfoPanel() const { return infoPanel_.get(); }
  int get_Counter() const { return counter_; }
  bool get_KeepRunning() const { return keepRunning_; }
  void set_KeepRunning(bool value) { keepRunning_ = value; }
  void set_Counter(int ticks) { counter_ = ticks; }
  int get_LeadTicks() const { return leadTicks_; }
  void set_LeadTicks(int value) { leadTicks_ = value; }
  int get_MainTicks() const { return mainTicks_; }
  void set_MainTicks(int value) { mainTicks_ = value; }
  int get_FirstCueTick() const { return firstCueTick_; }
  void set_FirstCueTick(int value) { firstCueTick_ = value; }
  int get_SecondCueTick() const { return secondCueTick_; }
  void set_SecondCueTick(int value) { secondCueTick_ = value; }

  // Scene data.
  void set_ClockHand(engine::Transform* hand) { clockHand_ = hand; }
  void set_FillImage(engine::ui::Image* image) { fillImage_ = image; }
  engine::ui::Image* get_FillImage() const { return fillImage_.get(); }
  void set_Cues(dfPlayableBase* tick, dfPlayableBase* first, dfPlayableBase* second);
  void set_InfoPanel(dfTweenEventBinding* binding) { infoPanel_ = binding; }

 private:
  engine::Routine Countdown();
  engine::Routine Fill(int lead, int total);
  GameManager* Manager();
  static int ModeType();

  int leadTicks_ = 15;
  int mainTicks_ = 60;
  int firstCueTick_ = 20;
  int secondCueTick_ = 40;
  engine::Ref<engine::Transform> clockHand_;
  engine::Ref<engine::ui::Image> fillImage_;
  engine::Ref<dfPlayableBase> tickAnimation_;
  engine::Ref<dfPlayableBase> firstCue_;
  engine::Ref<dfPlayableBase> secondCue_;
  engine::Ref<dfTweenEventBinding> infoPanel_;
  engine::Ref<GameManager> gameManager_;
  int counter_ = 0;
  bool keepRunning_ = false;
};
