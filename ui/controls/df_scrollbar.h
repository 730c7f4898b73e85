#pragma once
// dfScrollbar: a value inside a range, moved by a draggable thumb, clicks on the track,
// two step buttons, the wheel and the arrow keys. It draws nothing itself: the track, the
// thumb and the buttons are child controls it sizes and places. The largest reachable
// value is MaxValue - ScrollSize (the page), rounded down to a step.
#include "engine/event.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/controls/df_value_range.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/core/df_control.h"

class dfAtlas;

enum class dfControlOrientation : int { Horizontal = 0, Vertical = 1 };

class dfScrollbar : public dfControl, public dfValueRange {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfscrollbar"};
  static constexpr int kKeyUp = 273, kKeyDown = 274, kKeyRight = 275, kKeyLeft = 276;
  static constexpr float kRepeatInterval = 0.3f;
  static constexpr float kThumbRayLength = 1000.0f;

  dfScrollbar() = default;
  // A clone for templates (the drop-down copies one for its popup): the settings and
  // parts, without handlers, subscriptions or the state of a drag or repeat.
  dfScrollbar(const dfScrollbar& other)
      : dfControl(other),
        dfValueRange(other),
        atlas_(other.atlas_),
        orientation_(other.orientation_),
        value_(other.value_),
        scrollSize_(other.scrollSize_),
        increment_(other.increment_),
        thumb_(other.thumb_),
        track_(other.track_),
        incButton_(other.incButton_),
        decButton_(other.decButton_),
        thumbPadding_(other.thumbPadding_),
        autoHide_(other.autoHide_) {}
  dfScrollbar& operator=(const dfScrollbar&) = delete;

  dfPropertyChangedEvent<float> ValueChanged;

  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  dfControlOrientation get_Orientation() const { return orientation_; }
  void set_Orientation(dfControlOrientation value);
  void set_MinValue(float value);
  void set_MaxValue(float value);
  void set_StepSize(float value);
  float get_ScrollSize() const { return scrollSize_; }
  void set_ScrollSize(float value);
  float get_IncrementAmount() const { return increment_; }
  void set_IncrementAmount(float value);
  float get_Value() const { return value_; }
  void set_Value(float value);
  dfControl* get_Thumb() const { return thumb_.get(); }
  void set_Thumb(dfControl* value);
  dfControl* get_Track() const { return track_.get(); }
  void set_Track(dfControl* value);
  dfControl* get_IncButton() const { return incButton_.get(); }
  void set_IncButton(dfControl* value);
  dfControl* get_DecButton() const { return decButton_.get(); }
  void set_DecButton(dfControl* value);
  engine::RectOffset& get_ThumbPadding() { return thumbPadding_; }
  // Clears the sides of `value` across the axis (in the passed object), then takes it.
  void set_ThumbPadding(engine::RectOffset& value);
  bool get_AutoHide() const { return autoHide_; }
  void set_AutoHide(bool value);

  bool get_CanFocus() const override;
  void OnMouseMove(dfMouseEventArgs* args) override;
  void OnMouseHover(dfMouseEventArgs* args) override;
  void OnMouseWheel(dfMouseEventArgs* args) override;
  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnKeyDown(dfKeyEventArgs* args) override;
  engine::Vector2 CalculateMinimumSize() override;
  void OnRebuildRenderData() override;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  virtual void OnValueChanged();
  void OnSizeChanged() override;

 private:
  float adjustValue(float value) const;
  void updateAutoHide();
  void updateThumb(float value);
  float getValueFromMouseEvent(dfMouseEventArgs* args);
  void updateFromTrackClick(dfMouseEventArgs* args);
  // Marks the arguments used and sends the base control's message for them.
  void handled(std::string_view message, dfMouseEventArgs* args);
  bool isStepButton(const dfControl* control) const;

  // The step buttons' handlers follow the scrollbar's enabled state, one subscription
  // per button at most.
  void subscribeButtons();
  void unsubscribeButtons();
  void subscribe(dfControl* button);
  void unsubscribe(dfControl* button);
  void incPressed(dfControl* control, dfMouseEventArgs* args);
  void decPressed(dfControl* control, dfMouseEventArgs* args);
  void incHeld(dfControl* control, dfMouseEventArgs* args);
  void decHeld(dfControl* control, dfMouseEventArgs* args);
  void step(dfMouseEventArgs* args, float direction);

  engine::Ref<dfAtlas> atlas_;
  dfControlOrientation orientation_ = dfControlOrientation::Horizontal;
  float value_ = 1.0f;
  float scrollSize_ = 1.0f;
  float increment_ = 1.0f;
  engine::Ref<dfControl> thumb_;
  engine::Ref<dfControl> track_;
  engine::Ref<dfControl> incButton_;
  engine::Ref<dfControl> decButton_;
  engine::RectOffset thumbPadding_{};
  bool autoHide_ = false;
  engine::Vector3 thumbMouseOffset_{};
  float repeatTimer_ = 0.0f;
  float repeatInterval_ = kRepeatInterval;
  // The buttons whose events the handlers are subscribed to now.
  engine::Ref<dfControl> subscribedInc_;
  engine::Ref<dfControl> subscribedDec_;
};
