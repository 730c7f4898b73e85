#pragma once
// Development overlays: HUDFPS shows the frame rate in a small draggable window coloured
// by how good it is; FrameTimeLabel shows two smoothed frame times and their rates in
// the top-left corner. KeepAlive keeps its object alive across scene loads.
#include <string>

#include "engine/behaviour.h"
#include "engine/gui/gui.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/routine.h"

class HUDFPS : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;
  void OnGUI() override;
  engine::Routine FpsRoutine();
  void DrawWindow(int id);

  // Green from 30 frames a second, yellow above 10, red otherwise.
  static engine::Color ColourFor(float rate);
  // One reading from what was counted since the last one.
  void TakeReading();

  void set_Decimals(int value) { decimals_ = value; }
  void set_AllowDrag(bool value) { allowDrag_ = value; }
  const std::u16string& get_Text() const { return text_; }
  engine::Color get_Colour() const { return colour_; }
  engine::Rect get_WindowRect() const { return windowRect_; }

 private:
  engine::Rect windowRect_;
  bool updateColour_ = true;
  bool allowDrag_ = true;
  float frequency_ = 0.5f;
  int decimals_ = 1;
  float accumulated_ = 0.0f;
  int frames_ = 0;
  engine::Color colour_{1.0f, 1.0f, 1.0f, 1.0f};
  std::u16string text_;
  bool styleMade_ = false;
  engine::GuiStyle style_;
};

class FrameTimeLabel : public engine::Behaviour {
 public:
  void Update() override;
  void OnGUI() override;
  float get_SmoothedA() const { return smoothedA_; }
  float get_SmoothedB() const { return smoothedB_; }
  // The line as drawn, and the height of its text.
  const std::u16string& get_Text() const { return text_; }
  int get_TextHeight() const { return textHeight_; }

 private:
  float smoothedA_ = 0.0f;
  float smoothedB_ = 0.0f;
  std::u16string text_;
  int textHeight_ = 0;
};

class KeepAlive : public engine::Behaviour {
 public:
  void Awake() override;
};
