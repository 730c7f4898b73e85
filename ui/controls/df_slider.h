#pragma once
// dfSlider: picks a number from a range by dragging or clicking along a horizontal or
// vertical track, by arrow keys or by the wheel. Draws its track as an atlas sprite
// (plain or nine-slice) and places two optional child controls: a thumb at the value
// and a progress control over the filled part of the track.
#include <array>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/controls/df_class_description_attribute.h"
#include "ui/controls/df_value_range.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"
#include "ui/core/df_event_handlers.h"

class dfGUIManager;

enum class dfOrientation : int { Horizontal = 0, Vertical = 1 };
enum class dfFillMode : int { Stretch = 0, Fill = 1 };

class dfSlider : public dfControl, public dfValueRange {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfslider"};
  static inline const dfClassDescriptionAttribute kDescription{"Allows the user to select any value from a specified range by moving an indicator along a horizontal or vertical track"};

  dfPropertyChangedEvent<float> ValueChanged;

  // Own atlas, else the GUI manager's default atlas (taken on first use and kept).
  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  const std::string& get_BackgroundSprite() const { return backgroundSprite_; }
  void set_BackgroundSprite(std::string value);
  dfOrientation get_Orientation() const { return orientation_; }
  void set_Orientation(dfOrientation value);
  float get_Value() const { return rawValue_; }
  // Rounded to the nearest step (halves up, on a grid anchored at 0), then clamped to
  // the range; a change raises ValueChanged.
  void set_Value(float value);
  void set_MinValue(float value);
  void set_MaxValue(float value);
  // Negative steps store 0; the value is floored onto the new step.
  void set_StepSize(float value);
  float get_KeyIncrement() const { return keyIncrement_; }
  void set_KeyIncrement(float value);
  dfControl* get_Thumb() const { return thumb_.get(); }
  void set_Thumb(dfControl* value);
  dfControl* get_Progress() const { return progress_.get(); }
  void set_Progress(dfControl* value);
  dfFillMode get_FillMode() const { return fillMode_; }
  void set_FillMode(dfFillMode value);
  const engine::RectOffset& get_ProgressInset() const { return progressInset_; }
  void set_ProgressInset(const engine::RectOffset& value);
  engine::Vector2 get_ThumbOffset() const { return thumbOffset_; }
  void set_ThumbOffset(engine::Vector2 value);
  bool get_RightToLeft() const { return rightToLeft_; }
  void set_RightToLeft(bool value);

  bool get_CanFocus() const override;

  void Start() override;
  void OnEnable() override;
  void OnSizeChanged() override;
  // A resolution change scales every control's local position, the thumb's too, while
  // the track keeps its pixels: the thumb goes back to the value's place afterwards,
  // whichever of the two the manager tells first.
  void OnResolutionChanged(engine::Vector2 previous, engine::Vector2 current) override;
  void OnKeyDown(dfKeyEventArgs* args) override;
  void OnMouseWheel(dfMouseEventArgs* args) override;
  void OnMouseMove(dfMouseEventArgs* args) override;
  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnRebuildRenderData() override;

  // The track's two ends along the middle: local pixels from the pivot (y up), or world.
  std::array<engine::Vector3, 2> trackEndPoints(bool convertToWorld = false);
  // The value under the pointer; the current value when the ray misses the slider's plane.
  float valueAtPointer(const dfMouseEventArgs& args);
  static engine::Vector3 nearestPointOnTrack(const engine::Vector3& start, const engine::Vector3& end,
                                             const engine::Vector3& test, bool clamp);

  // Invalidates, places the indicators, signals up the hierarchy, raises ValueChanged.
  // Public so that the owner of a bound value can notify its bindings after setting a
  // value that did not change; subclasses extend it.
  virtual void OnValueChanged();

 protected:
  virtual void drawTrackSprite();

 private:
  void placeIndicators(float value);
  // Assigns the value, marks the event used, signals and raises only `event`.
  void TakePointerInput(std::string_view message, dfMouseEvent& event, dfMouseEventArgs* args, float value);

  engine::Ref<dfAtlas> atlas_;
  std::string backgroundSprite_;
  dfOrientation orientation_ = dfOrientation::Horizontal;
  float rawValue_ = 10.0f;
  float keyIncrement_ = 1.0f;
  engine::Ref<dfControl> thumb_;
  engine::Ref<dfControl> progress_;
  dfFillMode fillMode_ = dfFillMode::Fill;
  engine::RectOffset progressInset_{};
  engine::Vector2 thumbOffset_{};
  bool rightToLeft_ = false;
  engine::Event<dfGUIManager*>::Token placeBeforeRender_ = 0;
};
