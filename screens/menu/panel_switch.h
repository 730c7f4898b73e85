#pragma once
// The base of every menu page (PanelSwitch: opens and closes its panel and names the page
// Escape leads to) and the page's panel (TweenPanel: shows and hides by playing a tween,
// keeping the input gate closed while the tween plays).
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "ui/tweens/df_playable_base.h"

class TweenPanel;

class PanelSwitch : public engine::Behaviour {
 public:
  void Open();
  void Close();
  TweenPanel* get_Panel() const { return panel_.get(); }
  void set_Panel(TweenPanel* panel) { panel_ = panel; }
  // The page index Escape or a back control leads to; 0 on the main page means quit.
  virtual int get_LinkedPage() const { return 1; }

 protected:
  PanelSwitch() = default;
  PanelSwitch(const PanelSwitch&) = default;

 private:
  engine::Ref<TweenPanel> panel_;
};

class TweenPanel : public engine::Behaviour {
 public:
  void Start() override;

  virtual void Show();
  virtual void Hide();
  // Resets the tween played last.
  virtual void Skip();

  engine::Behaviour* get_InputGate() const { return inputGate_.get(); }
  void set_InputGate(engine::Behaviour* gate) { inputGate_ = gate; }
  dfPlayableBase* get_ShowTween() const { return showTween_.get(); }
  void set_ShowTween(dfPlayableBase* tween) { showTween_ = tween; }
  dfPlayableBase* get_HideTween() const { return hideTween_.get(); }
  void set_HideTween(dfPlayableBase* tween) { hideTween_ = tween; }
  bool get_ShowOnStart() const { return showOnStart_; }
  void set_ShowOnStart(bool value) { showOnStart_ = value; }
  bool get_BlockInput() const { return blockInput_; }
  void set_BlockInput(bool value) { blockInput_ = value; }
  bool get_TouchSkips() const { return touchSkips_; }
  void set_TouchSkips(bool value) { touchSkips_ = value; }
  dfPlayableBase* get_CurrentTween() const { return currentTween_.get(); }

 private:
  void PlayTween(dfPlayableBase* tween);
  engine::Routine BlockWhilePlaying(engine::Ref<dfPlayableBase> tween);

  engine::Ref<engine::Behaviour> inputGate_;
  engine::Ref<dfPlayableBase> showTween_;
  engine::Ref<dfPlayableBase> hideTween_;
  bool showOnStart_ = false;
  bool blockInput_ = true;
  bool touchSkips_ = false;
  engine::Ref<dfPlayableBase> currentTween_;
  int lastTouchCount_ = 1;
};
