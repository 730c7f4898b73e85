#pragma once
// dfProgressBar: a value between a minimum and a maximum shown as a background sprite
// with a progress sprite over it, stretched or cut to the value. As a slider, the
// pointer, the wheel and the left and right arrows set the value.
#include <array>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"
#include "ui/core/df_event_handlers.h"

enum class dfProgressFillMode : int { Stretch = 0, Fill = 1 };

class dfProgressBar : public dfControl {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfprogressbar"};
  static constexpr std::string_view kValueChangedMessage = "OnValueChanged";
  // One wheel notch or arrow press moves the value by this share of the range.
  static constexpr float kStepFraction = 0.1f;

  // Own atlas, else the GUI manager's default atlas (taken on first use and kept).
  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  const std::string& get_BackgroundSprite() const { return backgroundSprite_; }
  // Gives a control of size (0, 0) the sprite's size.
  void set_BackgroundSprite(std::string value);
  const std::string& get_ProgressSprite() const { return progressSprite_; }
  void set_ProgressSprite(std::string value);
  engine::Color32 get_ProgressColor() const { return progressColor_; }
  void set_ProgressColor(engine::Color32 value);
  float get_Value() const { return value_; }
  // Clamped to MinValue..MaxValue; approximately the stored value changes nothing.
  void set_Value(float value);
  float get_MinValue() const { return minValue_; }
  // Drags the value up to a minimum above it.
  void set_MinValue(float value);
  float get_MaxValue() const { return maxValue_; }
  // Drags the value down to a maximum below it.
  void set_MaxValue(float value);
  dfProgressFillMode get_FillMode() const { return fillMode_; }
  void set_FillMode(dfProgressFillMode value);
  const engine::RectOffset& get_Padding() const { return padding_; }
  void set_Padding(engine::RectOffset value);
  bool get_ActAsSlider() const { return actAsSlider_; }
  void set_ActAsSlider(bool value) { actAsSlider_ = value; }

  dfPropertyChangedEvent<float> ValueChanged;

  void OnMouseWheel(dfMouseEventArgs* args) override;
  void OnMouseMove(dfMouseEventArgs* args) override;
  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnKeyDown(dfKeyEventArgs* args) override;
  void OnRebuildRenderData() override;

  // The pointer track along the vertical middle: local pixels from the pivot (y up), or
  // world coordinates.
  std::array<engine::Vector3, 2> getEndPoints(bool convertToWorld = false);

 protected:
  // Invalidates, sends the value-changed message up the hierarchy, raises ValueChanged.
  virtual void OnValueChanged();

 private:
  float getValueFromPointer(const dfMouseEventArgs& args);
  // Appends one sprite (plain or nine-slice by its border).
  void renderSprite(dfAtlas* atlas, const dfAtlasItem* sprite, engine::Color32 color, engine::Vector2 size,
                    engine::Vector3 offset, float fillAmount);

  engine::Ref<dfAtlas> atlas_;
  std::string backgroundSprite_;
  std::string progressSprite_;
  engine::Color32 progressColor_{255, 255, 255, 255};
  float value_ = 0.25f;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  dfProgressFillMode fillMode_ = dfProgressFillMode::Stretch;
  engine::RectOffset padding_{};
  bool actAsSlider_ = false;
};
